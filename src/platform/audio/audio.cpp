/*
 * Plays, pauses and stops sounds through one backend at a time, SDL_mixer or a recorder, and logs
 * each change. All calls share one process-wide state: the backend, a table of known voices and
 * the event log. Playing a clip picks a backend if there is none, enters the voice in the table
 * and logs it; later calls look the voice up there and do nothing if it is missing. Switching
 * backends empties the table but leaves the log alone.
 */
#include "platform/audio/audio.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace platform {
namespace {

struct VoiceTag {
  std::string clip;
  bool loop = false;
  bool silent = false;
};

struct AudioState {
  std::unique_ptr<AudioBackend> backend;
  // Points into the object that backend owns, so the two are replaced together.
  AudioRecorder* recorder = nullptr; // the backend, when it is the recorder
  bool mixer = false;
  bool mixerOnFirstSound = false; // no backend yet: the first play opens the mixer
  VoiceId nextVoice = 1;
  std::map<VoiceId, VoiceTag> voices; // what the log needs to name a voice later
  std::deque<AudioEvent> events;
  std::size_t dropped = 0;
  bool keepLog = true;
};

AudioState& state() {
  static AudioState s;
  return s;
}

// Creates the backend on demand. Playing a clip comes through here; pausing, stopping and querying
// do not, so they never open a device.
AudioBackend& backend() {
  AudioState& s = state();
  // The flag is cleared before the attempt, so a device that fails to open is tried once, not
  // again at each sound; control then falls through to the recorder.
  if (!s.backend && std::exchange(s.mixerOnFirstSound, false)) {
    std::string error;
    s.backend = openMixerBackend(error);
    s.mixer = s.backend != nullptr;
    if (!s.backend) Log::error("no sound: ", error);
  }
  if (!s.backend) {
    auto recorder = std::make_unique<AudioRecorder>();
    s.recorder = recorder.get();
    s.backend = std::move(recorder);
    s.mixer = false;
  }
  return *s.backend;
}

void record(AudioEvent::Kind kind, VoiceId voice, const VoiceTag& tag) {
  AudioState& s = state();
  if (!s.keepLog) return;
  s.events.push_back({Time::frameCount(), Time::time(), kind, tag.clip, voice, tag.loop, tag.silent});
  // At 100000 kept events, the next push makes 100001, so the oldest goes and dropped rises by
  // one.
  if (s.events.size() > Audio::kMaxEvents) {
    s.events.pop_front();
    ++s.dropped;
  }
}

/// Runs a state change on a known voice and logs it if it changed anything.
template <class Change> void change(VoiceId voice, AudioEvent::Kind kind, Change&& apply) {
  AudioState& s = state();
  if (voice == kNoVoice || !s.backend) return;
  auto it = s.voices.find(voice);
  if (it == s.voices.end()) return;
  // The backend's answer decides: a call it reports as having no effect leaves no event.
  if (apply(*s.backend)) record(kind, voice, it->second);
}

// Voices belong to the backend that started them, so the table is emptied with it and older
// handles become inert.
void replaceBackend(std::unique_ptr<AudioBackend> next, AudioRecorder* recorder, bool mixer) {
  AudioState& s = state();
  if (s.backend) s.backend->stopAll();
  s.backend.reset(); // the old device closes before a new one opens
  s.backend = std::move(next);
  s.recorder = recorder;
  s.mixer = mixer;
  s.mixerOnFirstSound = false;
  s.voices.clear();
}

} // namespace

const char* toString(AudioEvent::Kind kind) {
  switch (kind) {
  case AudioEvent::Kind::Play: return "play";
  case AudioEvent::Kind::Pause: return "pause";
  case AudioEvent::Kind::Resume: return "resume";
  case AudioEvent::Kind::Stop: return "stop";
  }
  return "?";
}

AudioRecorder& Audio::useRecorder() {
  auto recorder = std::make_unique<AudioRecorder>();
  // Moving the unique_ptr leaves the object where it is, so this reference holds until the backend
  // is next replaced.
  AudioRecorder& r = *recorder;
  replaceBackend(std::move(recorder), &r, false);
  clearEvents();
  return r;
}

bool Audio::startMixer() {
  // Cleared first, so that the fallback below yields a recorder instead of trying the mixer a
  // second time.
  state().mixerOnFirstSound = false;
  std::string error;
  auto mixer = openMixerBackend(error);
  if (!mixer) {
    Log::error("no sound: ", error);
    backend(); // the recorder stands in
    return false;
  }
  replaceBackend(std::move(mixer), nullptr, true);
  return true;
}

void Audio::startMixerOnFirstSound() {
  replaceBackend(nullptr, nullptr, false);
  // Set after replaceBackend, which clears this flag.
  state().mixerOnFirstSound = true;
}

AudioRecorder* Audio::recorder() { return state().recorder; }
bool Audio::usingMixer() { return state().mixer; }

void Audio::shutdown() { replaceBackend(nullptr, nullptr, false); }

void Audio::shutdownForExit() {
  AudioState& s = state();
  // Has to come before replaceBackend, which stops and destroys the backend.
  if (s.backend) s.backend->releaseForExit();
  replaceBackend(nullptr, nullptr, false);
}

VoiceId Audio::play(const AudioClipPtr& clip, bool loop, float volume) {
  if (!clip) return kNoVoice;
  AudioBackend& b = backend();
  AudioState& s = state();
  // Forget voices that ended by themselves, so the table stays as small as what sounds.
  std::erase_if(s.voices, [&](const auto& entry) { return !b.isPlaying(entry.first) && !b.isPaused(entry.first); });
  // Numbering continues across backend changes, so a handle from before a switch does not match a
  // voice started after it.
  const VoiceId id = s.nextVoice++;
  const VoiceTag& tag = s.voices[id] = {clip->name(), loop, clip->isSilent()};
  b.play(id, clip, loop, volume);
  record(AudioEvent::Kind::Play, id, tag);
  return id;
}

void Audio::pause(VoiceId voice) {
  change(voice, AudioEvent::Kind::Pause, [&](AudioBackend& b) { return b.pause(voice); });
}

void Audio::resume(VoiceId voice) {
  change(voice, AudioEvent::Kind::Resume, [&](AudioBackend& b) { return b.resume(voice); });
}

void Audio::stop(VoiceId voice) {
  change(voice, AudioEvent::Kind::Stop, [&](AudioBackend& b) { return b.stop(voice); });
  // Erased after the change, which needs the tag for its log entry, and even when the backend had
  // nothing to stop.
  state().voices.erase(voice);
}

void Audio::setVolume(VoiceId voice, float volume) {
  AudioState& s = state();
  if (s.backend && s.voices.count(voice)) s.backend->setVolume(voice, volume);
}

bool Audio::isPlaying(VoiceId voice) {
  AudioState& s = state();
  return s.backend && s.voices.count(voice) && s.backend->isPlaying(voice);
}

bool Audio::isPaused(VoiceId voice) {
  AudioState& s = state();
  return s.backend && s.voices.count(voice) && s.backend->isPaused(voice);
}

const std::deque<AudioEvent>& Audio::events() { return state().events; }

void Audio::clearEvents() {
  state().events.clear();
  state().dropped = 0;
}

void Audio::keepLog(bool keep) {
  AudioState& s = state();
  s.keepLog = keep;
  if (!keep) s.events.clear();
}

std::string Audio::describe(const AudioEvent& e) {
  char head[64];
  std::snprintf(head, sizeof head, "frame %d t=%.3f %s ", e.frame, e.time, toString(e.kind));
  // The clip name is appended outside the fixed buffer, so a long path is not cut.
  std::string line = head + e.clip;
  if (e.loop) line += " loop";
  if (e.silent) line += " silent";
  return line + " (voice " + std::to_string(e.voice) + ")";
}

bool Audio::writeLog(const std::filesystem::path& file) {
  std::ofstream out(file, std::ios::out | std::ios::trunc);
  if (!out) return false;
  if (state().dropped) out << "(" << state().dropped << " earlier events were dropped)\n";
  for (const AudioEvent& e : state().events) out << describe(e) << '\n';
  // Pushes buffered text out now, so a failed write shows in the result.
  out.flush();
  return static_cast<bool>(out);
}

} // namespace platform

/*
 * Imitates playback by arithmetic on the game clock: nothing ticks, and whether a voice has ended
 * is worked out each time someone asks. A voice banks its seconds in played when it is paused and
 * counts on from since while it runs. Lookups go through live, which hides ended voices that are
 * still in the list; play and stop are what sweep those out.
 */
#include "platform/audio/audio_recorder.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"

namespace platform {

double AudioRecorder::now() { return Time::time(); }

double AudioRecorder::elapsed(const Voice& v) const {
  if (v.info.paused) return v.played;
  // A new runtime restarts the game clock; a voice from before never runs backwards.
  return v.played + std::max(0.0, now() - v.since);
}

bool AudioRecorder::ended(const Voice& v) const { return !v.info.loop && elapsed(v) >= v.length; }

VoiceInfo AudioRecorder::describe(const Voice& v) const {
  VoiceInfo out = v.info;
  const double t = elapsed(v);
  // Length 0 is handled first because fmod by zero gives NaN. At 5 seconds into a 2-second clip, a
  // loop is at 1 and a one-shot is held at 2.
  out.position = v.length <= 0 ? 0 : v.info.loop ? std::fmod(t, v.length) : std::min(t, v.length);
  return out;
}

const AudioRecorder::Voice* AudioRecorder::live(VoiceId id) const {
  for (const Voice& v : voices_)
    if (v.info.id == id) return ended(v) ? nullptr : &v;
  return nullptr;
}

AudioRecorder::Voice* AudioRecorder::live(VoiceId id) {
  return const_cast<Voice*>(static_cast<const AudioRecorder*>(this)->live(id));
}

std::vector<VoiceInfo> AudioRecorder::playing() const {
  std::vector<VoiceInfo> out;
  for (const Voice& v : voices_)
    if (!ended(v)) out.push_back(describe(v));
  return out;
}

std::vector<VoiceInfo> AudioRecorder::playing(std::string_view clip) const {
  std::vector<VoiceInfo> out = playing();
  std::erase_if(out, [&](const VoiceInfo& v) { return v.clip != clip; });
  return out;
}

std::optional<VoiceInfo> AudioRecorder::voice(VoiceId id) const {
  if (const Voice* v = live(id)) return describe(*v);
  return std::nullopt;
}

void AudioRecorder::play(VoiceId id, const AudioClipPtr& clip, bool loop, float volume) {
  std::erase_if(voices_, [&](const Voice& v) { return ended(v); });
  Voice v;
  v.info.id = id;
  v.info.clip = clip ? clip->name() : "";
  v.info.loop = loop;
  v.info.silent = !clip || clip->isSilent();
  v.info.volume = volume;
  v.length = clip ? clip->length() : 0;
  v.since = now();
  voices_.push_back(std::move(v));
}

bool AudioRecorder::pause(VoiceId id) {
  Voice* v = live(id);
  if (!v || v->info.paused) return false;
  // Must come before the flag is set: once paused is true, elapsed returns played, and the time
  // since the last start would be lost.
  v->played = elapsed(*v);
  v->info.paused = true;
  return true;
}

bool AudioRecorder::resume(VoiceId id) {
  Voice* v = live(id);
  if (!v || !v->info.paused) return false;
  v->info.paused = false;
  // Restarting the count here leaves the time spent paused out of the position.
  v->since = now();
  return true;
}

bool AudioRecorder::stop(VoiceId id) {
  // Asked before the erase, so that a one-shot already at its end reports false even though its
  // entry is removed.
  const bool wasLive = live(id) != nullptr;
  std::erase_if(voices_, [&](const Voice& v) { return v.info.id == id || ended(v); });
  return wasLive;
}

void AudioRecorder::setVolume(VoiceId id, float volume) {
  if (Voice* v = live(id)) v->info.volume = volume;
}

bool AudioRecorder::isPlaying(VoiceId id) const {
  const Voice* v = live(id);
  return v && !v->info.paused;
}

bool AudioRecorder::isPaused(VoiceId id) const {
  const Voice* v = live(id);
  return v && v->info.paused;
}

} // namespace platform

#pragma once
#include <cstddef>
#include <deque>
#include <filesystem>
#include <string>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_recorder.h"

namespace platform {

/// One audible change, as the audio log keeps it.
struct AudioEvent {
  enum class Kind { Play, Pause, Resume, Stop };
  int frame = 0;           // Time::frameCount() when it happened
  double time = 0;         // seconds of game time
  Kind kind = Kind::Play;
  std::string clip;        // resource path
  VoiceId voice = kNoVoice;
  bool loop = false;
  bool silent = false;
};

/// The process's sound output: which backend plays, the voices, and the log of what was
/// played, paused, resumed and stopped (kept for both backends). Until a backend is chosen the
/// recorder is used, so tests and tools need no set-up.
class Audio {
public:
  /// Plays through a fresh recorder from now on (headless, --mute, tests); the log is cleared.
  static AudioRecorder& useRecorder();
  /// Opens the audio device through SDL_mixer. False, with one logged line, if there is none;
  /// the recorder then stays in use.
  static bool startMixer();
  /// As startMixer, but the device opens with the first sound played rather than now: a game
  /// whose first screen is silent does not wait for the device (and SDL_mixer) to start. If it
  /// cannot open then, the recorder plays instead, with one logged line.
  static void startMixerOnFirstSound();
  /// The recorder while it is the backend; null while the mixer plays or waits for its first sound.
  static AudioRecorder* recorder();
  static bool usingMixer();
  /// Stops every voice and closes the device; the next play uses a fresh recorder.
  static void shutdown();
  /// As shutdown, for a process about to end: every voice stops and the decoded sounds are
  /// freed, but the device is left for the process's end to close. Closing it waits for the
  /// device to drain (two buffers in SDL itself, longer in some drivers), and nothing needs that
  /// wait once the game is closing.
  static void shutdownForExit();

  // Voices, as AudioSource uses them. Calls on a voice that has ended do nothing.
  /// Starts `clip` from its beginning; `volume` is 0..1. A null clip plays nothing.
  static VoiceId play(const AudioClipPtr& clip, bool loop, float volume);
  static void pause(VoiceId voice);
  static void resume(VoiceId voice);
  static void stop(VoiceId voice);
  static void setVolume(VoiceId voice, float volume);
  static bool isPlaying(VoiceId voice);
  static bool isPaused(VoiceId voice);

  // The log. The oldest events are dropped past kMaxEvents, so a long session stays small.
  static constexpr std::size_t kMaxEvents = 100000;
  static const std::deque<AudioEvent>& events();
  static void clearEvents();
  /// Whether plays, pauses and stops are logged at all (on unless turned off): a session that
  /// will never write or read the log keeps nothing, however long it runs.
  static void keepLog(bool keep);
  /// "frame 61 t=1.017 play Sounds/menu loop (voice 3)" — one line of the written log.
  static std::string describe(const AudioEvent& event);
  /// Writes the log as text, one line per event. False if the file cannot be written.
  static bool writeLog(const std::filesystem::path& file);
};

const char* toString(AudioEvent::Kind kind);

} // namespace platform

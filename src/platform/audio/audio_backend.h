#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/audio/audio_clip.h"

namespace platform {

/// One playing of a clip. Ids are never reused, so a stale id simply reads as ended.
using VoiceId = std::uint64_t;
inline constexpr VoiceId kNoVoice = 0;

/// What makes the sound: SDL_mixer on a device, or the recorder when there is none. Every
/// call names a voice the caller got from Audio::play; unknown or ended voices are ignored.
class AudioBackend {
public:
  virtual ~AudioBackend() = default;

  /// Starts `clip` from its beginning as voice `id`; `volume` is 0..1.
  virtual void play(VoiceId id, const AudioClipPtr& clip, bool loop, float volume) = 0;
  /// Returns true if the voice was sounding (and is now paused at its position).
  virtual bool pause(VoiceId id) = 0;
  /// Returns true if the voice was paused (and now continues where it was).
  virtual bool resume(VoiceId id) = 0;
  /// Returns true if the voice was sounding or paused.
  virtual bool stop(VoiceId id) = 0;
  virtual void setVolume(VoiceId id, float volume) = 0;
  /// Sounding now: started, not paused, not stopped, not at its end.
  virtual bool isPlaying(VoiceId id) const = 0;
  virtual bool isPaused(VoiceId id) const = 0;
  virtual void stopAll() = 0;
  /// Stops everything; the process ends soon after, so a device need not be closed and waited for.
  virtual void releaseForExit() { stopAll(); }
};

/// Opens the default audio device through SDL_mixer. Null, with `error` set, if there is none.
std::unique_ptr<AudioBackend> openMixerBackend(std::string& error);

} // namespace platform

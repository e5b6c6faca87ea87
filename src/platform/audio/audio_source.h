#pragma once
#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace platform {

/// Plays a clip from its object: one voice at a time. Stops when the component is disabled or
/// destroyed, so a sound never outlives the object that made it.
class AudioSource : public Component {
public:
  AudioClipPtr clip;
  bool loop = false;
  float volume = 1; // 0..1; a change applies to the playing voice from the next frame

  /// Starts the clip from its beginning, cutting what this source was playing. A paused source
  /// continues where it was paused instead (unless its clip was changed meanwhile).
  void Play();
  /// Holds the voice at its position; nothing if it is not playing.
  void Pause();
  /// Continues a paused voice where it was; nothing otherwise.
  void UnPause();
  void Stop();
  /// True while the clip sounds: false when paused, stopped or at its end.
  bool isPlaying() const;
  bool isPaused() const;
  /// The voice last started (for the audio log); kNoVoice before the first Play.
  VoiceId voice() const { return voice_; }

protected:
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  VoiceId voice_ = kNoVoice;
  AudioClipPtr voiceClip_; // the clip `voice_` plays
  float voiceVolume_ = 1;
};

} // namespace platform

#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace platform {

/// A voice as the recorder sees it.
struct VoiceInfo {
  VoiceId id = kNoVoice;
  std::string clip;        // resource path of the clip
  bool loop = false;
  bool paused = false;
  bool silent = false;     // the clip could not be loaded and plays nothing
  float volume = 1;        // 0..1
  double position = 0;     // seconds into the clip
};

/// The backend of headless runs and --mute: plays nothing, keeps time by the game clock
/// (Time::time()), and answers what is playing. A clip that is not looped ends after its
/// length; a silent clip has length 0, so it ends at once unless looped.
class AudioRecorder final : public AudioBackend {
public:
  /// Voices sounding or paused now, oldest first.
  std::vector<VoiceInfo> playing() const;
  /// Voices of `clip` sounding or paused now.
  std::vector<VoiceInfo> playing(std::string_view clip) const;
  /// The voice while it is sounding or paused; nullopt once it ended or was stopped.
  std::optional<VoiceInfo> voice(VoiceId id) const;

  void play(VoiceId id, const AudioClipPtr& clip, bool loop, float volume) override;
  bool pause(VoiceId id) override;
  bool resume(VoiceId id) override;
  bool stop(VoiceId id) override;
  void setVolume(VoiceId id, float volume) override;
  bool isPlaying(VoiceId id) const override;
  bool isPaused(VoiceId id) const override;
  void stopAll() override { voices_.clear(); }

private:
  struct Voice {
    VoiceInfo info;
    double length = 0;      // seconds
    double played = 0;      // seconds played before `since`
    double since = 0;       // game time at which it last started or resumed
  };
  static double now();
  double elapsed(const Voice& v) const;
  bool ended(const Voice& v) const;
  VoiceInfo describe(const Voice& v) const;
  Voice* live(VoiceId id);
  const Voice* live(VoiceId id) const;

  std::vector<Voice> voices_; // oldest first; ended voices are dropped when the list is next changed
};

} // namespace platform

/*
 * Gives a game object one voice, played through Audio. Play records the voice, its clip and the
 * volume it was given; Update compares that volume with the public field and passes on changes.
 * Disabling or destroying the component ends in Stop, which forgets the voice.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace platform {

CD_REGISTER_COMPONENT(AudioSource, "AudioSource",
                      .field("clip", &AudioSource::clip)
                      .field("loop", &AudioSource::loop)
                      .field("volume", &AudioSource::volume));

void AudioSource::Play() {
  if (!isActiveAndEnabled()) {
    // It would be stopped again at once by OnDisable's rule; say so instead of playing nothing.
    Log::warning("AudioSource on ", quotedForLog(gameObject().path(), kLogPathChars),
                 " cannot play while it is inactive or disabled");
    return;
  }
  if (!clip) return;
  // Compares with the clip the voice was started with, not just the pause state, so a clip changed
  // during a pause starts afresh.
  if (voiceClip_ == clip && Audio::isPaused(voice_)) {
    Audio::resume(voice_);
    return;
  }
  // Must come before voice_ is overwritten; otherwise the old voice would play on with its id lost
  // to this source.
  Audio::stop(voice_);
  voiceVolume_ = std::clamp(volume, 0.0f, 1.0f);
  voiceClip_ = clip;
  voice_ = Audio::play(clip, loop, voiceVolume_);
}

void AudioSource::Pause() { Audio::pause(voice_); }

void AudioSource::UnPause() { Audio::resume(voice_); }

void AudioSource::Stop() {
  Audio::stop(voice_);
  voice_ = kNoVoice;
  voiceClip_.reset();
}

bool AudioSource::isPlaying() const { return Audio::isPlaying(voice_); }
bool AudioSource::isPaused() const { return Audio::isPaused(voice_); }

void AudioSource::Update() {
  // Clamped before the comparison: moving volume from 1 to 1.5 still gives 1, and no call is made.
  const float v = std::clamp(volume, 0.0f, 1.0f);
  if (voice_ != kNoVoice && v != voiceVolume_) {
    voiceVolume_ = v;
    Audio::setVolume(voice_, v);
  }
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

} // namespace platform

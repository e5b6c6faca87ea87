#include "core/sound_manager.h"

#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

using platform::AudioClip;
using platform::AudioSource;
using platform::GameObject;
using platform::Ref;
using platform::Runtime;

namespace {

constexpr float kShortSoundSeconds = 1.0f;

/// A new object at the root of the loaded scene with a player holding `fileName`.
AudioSource* makePlayer(const char* objectName, const std::string& fileName) {
  Runtime* runtime = Runtime::current();
  if (!runtime) {
    platform::Log::errorOnce("SoundManager:runtime", "SoundManager: no runtime to play sounds in");
    return nullptr;
  }
  GameObject* object = runtime->createObject(objectName);
  auto* player = object->AddComponent<AudioSource>();
  player->clip = AudioClip::loadOrSilent(fileName);
  return player;
}

AudioSource* playerOf(const Ref<GameObject>& object) { return object ? object->GetComponent<AudioSource>() : nullptr; }

void effect(const std::string& fileName, float destroyAfter, bool destroyed) {
  if (!SoundManager::isSound) return;
  AudioSource* player = makePlayer("Sound", fileName);
  if (!player) return;
  player->Play();
  if (destroyed) platform::Destroy(&player->gameObject(), destroyAfter);
}

} // namespace

void SoundManager::LoadBgMusic(const std::string& fileName, bool isChangeMusic) {
  if (!isMusic) return;
  if (isChangeMusic && bgMusic) stopMusic();
  if (bgMusic) return;
  AudioSource* player = makePlayer("BgMusic", fileName);
  if (!player) return;
  player->loop = true;
  player->Play();
  platform::DontDestroyOnLoad(&player->gameObject());
  bgMusic = &player->gameObject();
}

void SoundManager::stopMusic() {
  if (!bgMusic) return;
  // Silenced now, not when the object is freed at the end of the frame: a new track started in
  // the same frame must not play over the old one.
  if (AudioSource* player = playerOf(bgMusic)) player->Stop();
  platform::Destroy(bgMusic.get());
  bgMusic.reset();
}

void SoundManager::PauseMusic() {
  if (!isMusic) return;
  if (AudioSource* player = playerOf(bgMusic)) player->Pause();
}

void SoundManager::ResumeMusic(const std::string& fileName) {
  if (!isMusic) return;
  if (!bgMusic) {
    LoadBgMusic(fileName, true);
    return;
  }
  // Continues a paused track; a track that is already playing is left alone, not restarted.
  if (AudioSource* player = playerOf(bgMusic); player && !player->isPlaying()) player->Play();
}

void SoundManager::playSound(const std::string& fileName) { effect(fileName, kShortSoundSeconds, true); }

void SoundManager::playSoundLong(const std::string& fileName, float duration) { effect(fileName, duration, true); }

void SoundManager::playSoundLong(const std::string& fileName) { effect(fileName, 0, false); }

void SoundManager::playButtonSound() {
  if (!isSound) return;
  AudioSource* player = playerOf(btSound);
  if (!player) {
    player = makePlayer("BtSound", Sounds::CLICK);
    if (!player) return;
    btSound = &player->gameObject();
  }
  player->Play();
}

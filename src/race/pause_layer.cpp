/*
 * Connects the pause button and the pause layer's buttons to the race screen, the scene loader and
 * the sound settings. Both listeners act only while InputController::Name holds their own mode, so
 * one name decides which set of buttons responds. A press gives a look and a sound, OnCheckUp puts
 * the look back, and OnTouchUp carries out the action. The sound flags live in SoundManager, and
 * PauseLayer only mirrors them as pictures.
 */
#include "race/pause_layer.h"

#include "core/scenes.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/render/sprite_renderer.h"
#include "race/game_screen.h"
#include "race/overlay_button.h"

CD_REGISTER_COMPONENT(GamePlay::PauseLayer, "GamePlay.PauseLayer",
                      .field("musicSprite", &GamePlay::PauseLayer::musicSprite)
                      .field("soundSprite", &GamePlay::PauseLayer::soundSprite)
                      .field("onSprites", &GamePlay::PauseLayer::onSprites)
                      .field("offSprites", &GamePlay::PauseLayer::offSprites));
CD_REGISTER_COMPONENT(GamePlay::PauseLayerClickListener, "GamePlay.PauseLayerClickListener",
                      .field("buttonIndex", &GamePlay::PauseLayerClickListener::buttonIndex)
                      .field("gameScreen", &GamePlay::PauseLayerClickListener::gameScreen)
                      .field("pauseLayer", &GamePlay::PauseLayerClickListener::pauseLayer));
CD_REGISTER_COMPONENT(GamePlay::PauseButtonClickListener, "GamePlay.PauseButtonClickListener",
                      .field("gameScreen", &GamePlay::PauseButtonClickListener::gameScreen));

namespace GamePlay {
namespace {
bool modeIs(std::string_view mode) { return InputController::Name == mode; }
constexpr float kPressedGrey = 0.5f;
constexpr float kPressedScale = 0.9f;
} // namespace

// Takes the pictures from the shared flags, so that the layer opens showing settings that were
// changed elsewhere.
void PauseLayer::Start() {
  changeSprite(MUSIC, SoundManager::isMusic);
  changeSprite(SOUND, SoundManager::isSound);
}

// The item doubles as the index into both sprite arrays, so the range test must come before the
// casts: -1 would turn into a huge index. A missing target or renderer skips the update and leaves
// the flag as it is.
void PauseLayer::changeSprite(int item, bool isOn) {
  if (item != MUSIC && item != SOUND) return;
  platform::GameObject* target = (item == MUSIC ? musicSprite : soundSprite).get();
  if (!target) return;
  if (auto* renderer = target->GetComponent<platform::SpriteRenderer>())
    renderer->sprite = isOn ? onSprites[std::size_t(item)] : offSprites[std::size_t(item)];
}

bool PauseLayerClickListener::reachable() const { return modeIs(InputNames::DIALOG); }

void PauseLayerClickListener::OnTouchDown() {
  if (!modeIs(InputNames::DIALOG)) return;
  OverlayButton::scale(gameObject(), kPressedScale);
  SoundManager::playButtonSound();
}

void PauseLayerClickListener::OnCheckUp() {
  if (!modeIs(InputNames::DIALOG)) return;
  // Returns to exactly 1, not to a remembered scale, so these buttons must rest at x and y scale
  // 1.
  OverlayButton::scale(gameObject(), 1);
}

void PauseLayerClickListener::OnTouchUp() {
  if (!modeIs(InputNames::DIALOG)) return;
  GameScreen* screen = gameScreen.get();
  PauseLayer* layer = pauseLayer.get();
  switch (buttonIndex) {
  case MUSIC:
    // The flag flips first and the picture follows its new value: true becomes false, and the off
    // sprite is shown. Without a layer the setting still changes.
    SoundManager::isMusic = !SoundManager::isMusic;
    if (layer) layer->changeSprite(PauseLayer::MUSIC, SoundManager::isMusic);
    break;
  case SOUND:
    SoundManager::isSound = !SoundManager::isSound;
    if (layer) layer->changeSprite(PauseLayer::SOUND, SoundManager::isSound);
    break;
  case GUIDE:
    if (layer) layer->gameObject().SetActive(false);
    if (screen) screen->guideGame();
    break;
  case RESUME:
    if (screen) screen->resumeGame();
    break;
  case RESTART:
    // Restart and quit go through static calls, so they work even when the screen and layer
    // references are empty.
    Scenes::Load(Scenes::GAME);
    break;
  case QUIT:
    Scenes::Load(Scenes::MAP);
    SoundManager::LoadBgMusic(Sounds::MENU, true);
    break;
  default:
    break;
  }
}

bool PauseButtonClickListener::reachable() const { return modeIs(InputNames::GAMESCREEN); }

void PauseButtonClickListener::OnTouchDown() {
  if (!modeIs(InputNames::GAMESCREEN)) return;
  OverlayButton::tint(gameObject(), kPressedGrey);
  SoundManager::playButtonSound();
}

void PauseButtonClickListener::OnCheckUp() {
  if (!modeIs(InputNames::GAMESCREEN)) return;
  // Grey 1 undoes the pressed 0.5, leaving the sprite white and opaque.
  OverlayButton::tint(gameObject(), 1);
}

void PauseButtonClickListener::OnTouchUp() {
  if (!modeIs(InputNames::GAMESCREEN)) return;
  if (GameScreen* screen = gameScreen.get()) screen->pauseGame();
}

} // namespace GamePlay

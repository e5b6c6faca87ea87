/*
 * Runs the three buttons of the result overlay, choosing the action by the name of the object it
 * sits on. Each handler first asks `live()`, which holds only in the dialog input mode and once
 * the button has a size. Press and release only change the look and the sound; the scene change
 * waits for `OnTouchUp`.
 */
#include "race/result_click_listener.h"

#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"

CD_REGISTER_COMPONENT(GamePlay::ResultClickListener, "GamePlay.ResultClickListener");

namespace GamePlay {

namespace {
constexpr float kPressedScale = 0.9f;
}

bool ResultClickListener::live() const {
  // Until it pops in the button is invisible, yet its hit area is already there.
  return InputController::Name == InputNames::DIALOG && transform().localScale().x > 0;
}

// Keeps z as it is, so only the visible x and y shrink.
void ResultClickListener::scale(float s) {
  const platform::Vector3 now = transform().localScale();
  transform().setLocalScale({s, s, now.z});
}

bool ResultClickListener::reachable() const { return live(); }

void ResultClickListener::OnTouchDown() {
  if (!live()) return;
  scale(kPressedScale);
  SoundManager::playButtonSound();
}

void ResultClickListener::OnCheckUp() {
  if (!live()) return;
  scale(1);
}

void ResultClickListener::OnTouchUp() {
  if (!live()) return;
  const std::string& name = gameObject().name();
  if (name == MENU) {
    Scenes::Load(Scenes::MAP);
    SoundManager::LoadBgMusic(Sounds::MENU, true);
  } else if (name == REPLAY) {
    Scenes::Load(Scenes::GAME);
  } else if (name == NEXT) {
    // Level indices start at 0: with 15 levels to a world, index 14 is the last, and index 13
    // moves on to 14.
    if (Attr::currentLevel >= Data::LEVELS_PER_WORLD - 1) {
      Scenes::Load(Scenes::MAP); // the world's last level: its map, music unchanged
    } else {
      Attr::currentLevel += 1;
      Scenes::Load(Scenes::SHOP);
      SoundManager::LoadBgMusic(Sounds::MENU, true);
    }
  }
}

} // namespace GamePlay

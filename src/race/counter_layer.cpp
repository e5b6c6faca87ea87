/*
 * Steps through the countdown pictures on a clock and then hands control to the race. Start plays
 * the counting sound; Update adds up frame time, swaps the sprite at each full step, and after the
 * last one waits briefly, resumes the game screen and destroys its own object.
 */
#include "race/counter_layer.h"

#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/render/sprite_renderer.h"
#include "race/game_screen.h"

CD_REGISTER_COMPONENT(GamePlay::CounterLayer, "GamePlay.CounterLayer",
                      .field("stateTime", &GamePlay::CounterLayer::stateTime)
                      .field("numbers", &GamePlay::CounterLayer::numbers)
                      .field("numberObject", &GamePlay::CounterLayer::numberObject)
                      .field("number", &GamePlay::CounterLayer::number)
                      .field("isFinish", &GamePlay::CounterLayer::isFinish)
                      .field("gameScreen", &GamePlay::CounterLayer::gameScreen));

namespace GamePlay {
namespace {
// Sixty frame times of 1/60 s add up to a hair under one second in float.
constexpr float kSlack = 1e-4f;
} // namespace

void CounterLayer::Start() {
  number = 0;
  SoundManager::playSoundLong(Sounds::COUNTING, SOUND_SECONDS);
}

void CounterLayer::Update() {
  stateTime += platform::Time::deltaTime();
  if (!isFinish) {
    if (stateTime + kSlack < STEP_SECONDS) return;
    // The clock restarts from zero, so a late frame's overshoot is dropped. Sprites come at about
    // 1, 2 and 3 seconds, and the race resumes at about 3.1.
    stateTime = 0;
    if (number >= 0 && number < int(numbers.size()))
      if (platform::GameObject* shown = numberObject.get())
        if (auto* renderer = shown->GetComponent<platform::SpriteRenderer>()) renderer->sprite = numbers[std::size_t(number)];
    ++number;
    if (number >= int(numbers.size())) isFinish = true;
    return;
  }
  if (stateTime + kSlack < LAST_SECONDS) return;
  if (GameScreen* screen = gameScreen.get()) screen->resumeGame();
  // Set here as well as by resumeGame, so the input mode changes even with no game screen linked.
  InputController::Name = std::string(InputNames::GAMESCREEN);
  platform::Destroy(&gameObject());
  SoundManager::LoadBgMusic(Sounds::BG1, true);
}

} // namespace GamePlay

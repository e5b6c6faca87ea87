#pragma once
#include <array>
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

namespace GamePlay {

class GameScreen;

/// The countdown overlay. It waits inactive in the race scene until the race controller shows
/// it, then runs once: its first picture for a second, each of the three sprites a second after
/// the other, and the race a tenth of a second after the last. Then it goes.
class CounterLayer : public platform::Component {
public:
  static constexpr float STEP_SECONDS = 1;
  static constexpr float LAST_SECONDS = 0.1f;
  static constexpr float SOUND_SECONDS = 4;

  float stateTime = 0;                       // seconds since the last step
  std::array<platform::SpritePtr, 3> numbers; // shown one after another
  platform::Ref<platform::GameObject> numberObject;
  std::int32_t number = 0; // the next sprite
  bool isFinish = false;   // the last sprite is up
  platform::Ref<GameScreen> gameScreen;

protected:
  void Start() override;
  void Update() override;
};

} // namespace GamePlay

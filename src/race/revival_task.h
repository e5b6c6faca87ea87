#pragma once
#include <array>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "race/skill_random.h"

namespace GamePlay {

/// The player's waiting bar: while the player's animal is stunned or waits to revive, an
/// emotion icon and a bar that shrinks to nothing over the waiting time. Hidden otherwise.
class RevivalTask : public platform::Component {
public:
  std::array<platform::SpritePtr, 5> icons; // by EmotionType
  platform::Ref<platform::GameObject> Icon; // shows the current icon
  platform::Ref<platform::GameObject> Task; // the bar; its x scale is the time left
  bool isVisible = false; // counting down
  float duration = 0;     // seconds, of the current countdown
  float stateTime = 0;    // seconds left
  float scaleX = 0;       // stateTime / duration
  bool isRunning = false; // false while the race is paused

  /// Shows `icons[emotion]` (the first icon for a value that has none) and lets the bar count.
  void setIcon(EmotionType emotion);
  /// Starts a countdown of `seconds` at full length and shows the bar; a running one starts over.
  void show(float seconds);
  void setRunning(bool running) { isRunning = running; }

protected:
  void Update() override;

private:
  void setLength(float scale);
};

} // namespace GamePlay

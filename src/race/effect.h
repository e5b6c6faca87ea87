#pragma once

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace GamePlay {

class Animal;

/// A picture that stays on an animal for a while (a shield, speed streaks, flames, smoke): it
/// follows its animal at an offset, counts its own life down and goes when the animal falls.
class Effect : public platform::Component {
public:
  static constexpr float NO_LIMIT = -1;

  platform::Ref<platform::GameObject> mapObjectTransform; // the object followed (an animal)
  bool isFollowing = false;   // follows and counts down (template value)
  float stateTime = NO_LIMIT; // seconds left (template value; a shield's refresh sets it)
  float offsetX = 0, offsetY = 0; // world units from the followed object (template values)
  bool isRunning = true;      // false while the race is paused

  /// Follows `target` from now on and moves onto it at once.
  void setTarget(platform::GameObject* target);
  /// Pauses or resumes the countdown, the following and the frame animation.
  void setRunning(bool isRunning);

protected:
  void Start() override;
  void Update() override;

private:
  void place();
  platform::Ref<Animal> animal_; // the followed object's Animal, if it has one
};

} // namespace GamePlay

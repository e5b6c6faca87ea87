#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "race/skill_random.h"

namespace platform {
class Rigidbody2D;
}

namespace GamePlay {

/// A shot skill in flight, on its shooter's physics layer under the race's bullet container.
/// Fire, ice, thunder and swap fly straight ahead for 3 s of running time; a meteor is thrown
/// in an arc once, and gravity does the rest; a bomb stays where it was dropped. Any of them
/// dies on the dead line or the finish. What it does to an animal is the race controller's.
class Bullet : public platform::Component {
public:
  static constexpr float LIFE = 3; // seconds of running time, straight-line bullets

  platform::Vector3 speed{10, 0, 0}; // world units per second, straight-line bullets
  bool isRunning = true;             // false while the race is paused
  float stateTime = LIFE;            // seconds left, straight-line bullets
  int animalIndex = 0;               // the shooter (0 = the player)
  SkillType skillType = LUA;         // from the template
  bool isParabol = false;            // the arc has been launched

  int getAnimalIndex() const { return animalIndex; }
  void setAnimalIndex(int index) { animalIndex = index; }
  /// Pauses or resumes the flight: the body is held where it is and goes on as it was.
  void setRunning(bool isRunning);
  /// Fire, ice, thunder and swap: flown at `speed` and timed.
  bool flightIsStraight() const { return skillType == LUA || skillType == DONGBANG || skillType == SET || skillType == DOICHO; }

protected:
  void Awake() override;
  void Update() override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
  platform::Ref<platform::Rigidbody2D> body_;
};

} // namespace GamePlay

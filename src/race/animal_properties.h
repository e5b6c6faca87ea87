#pragma once

namespace GamePlay {

/// An animal's six speeds, in world units per second, computed once from the shop's values
/// (speed and jump "decimals", 50 of them to a world unit per second).
class AnimalProperties {
public:
  AnimalProperties() = default;
  AnimalProperties(float speedX_decimal, float speedY_decimal);

  /// One log line with the six speeds.
  void printInfo() const;

  float speedX = 0;
  float speedY = 0;
  float speedXBooster = 0;
  float speedYBooster = 0;
  float speedXSprings = 0;
  float speedYSprings = 0;
};

} // namespace GamePlay

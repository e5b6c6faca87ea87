#pragma once

namespace GamePlay {

/// Names of the level template's groups and of the track objects built from them; the animals'
/// contact handling and the bullets test these.
struct MapObjectNames {
  static constexpr const char* MarkObject = "MarkObject";
  static constexpr const char* BoostObject = "BoostObject";
  static constexpr const char* SpringsObject = "SpringsObject";
  static constexpr const char* HoleObject = "HoleObject";
  static constexpr const char* Coin = "Coin";
  static constexpr const char* SkillObject = "SkillObject";
  static constexpr const char* RevivalObject = "RevivalObject";
  static constexpr const char* GroundObject = "GroundObject";
  static constexpr const char* DeadLine = "DeadLine";
  static constexpr const char* HellObject = "HellObject";
  static constexpr const char* FinishObject = "FinishObject";
  static constexpr const char* Bullet = "Bullet";
  static constexpr const char* MarkGrounds = "MarkGrounds";
  static constexpr const char* MarkGround = "MarkGround";

  MapObjectNames() = delete;
};

} // namespace GamePlay

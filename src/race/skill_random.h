#pragma once
#include <cstdint>

#include "platform/core/component.h"

namespace GamePlay {

/// The eight skills; the order of every per-kind table.
enum SkillType : std::int32_t {
  LUA = 0,        // "Fire"
  DONGBANG = 1,   // "Ice"
  THIENTHACH = 2, // "Shock"
  SET = 3,        // "Thunder"
  BOM = 4,        // "Bomb"
  DOICHO = 5,     // "Swap"
  BAOVE = 6,      // "Shield"
  TANGTOC = 7,    // "Speed Up"
};

/// Icon index of the revival bar.
enum EmotionType : std::int32_t { BUON = 0, CUOI = 1, CUOIDEU = 2, TUC = 3, HOAMAT = 4 };

/// The skill a pick-up ("SkillObject") or a skill button carries.
class SkillRandom : public platform::Component {
public:
  SkillType skillType = LUA;

  /// Values 1 to 7 map to themselves; every other value reads as LUA.
  static SkillType getSkillType(int value) { return value >= 1 && value <= 7 ? SkillType(value) : LUA; }
  static int getSkillIndex(SkillType type) { return getSkillType(int(type)); }
};

} // namespace GamePlay

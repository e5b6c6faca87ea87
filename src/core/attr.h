#pragma once
#include <array>

/// The current selection: carried from screen to screen in memory, never stored.
class Attr {
public:
  Attr() = delete;

  static inline int currentWorld = 0;   // 0 to 3
  static inline int currentLevel = 0;   // 0 to 14 within the world
  static inline int currentAnimal = 0;  // roster index 0 to 9
  /// Skills taken into the race: SkillType values 0 to 7, or -1 for an empty slot.
  static inline std::array<int, 3> currentSkills{0, 1, 2};

  /// Start-of-process values (tests and a fresh start).
  static void reset() {
    currentWorld = currentLevel = currentAnimal = 0;
    currentSkills = {0, 1, 2};
  }
};

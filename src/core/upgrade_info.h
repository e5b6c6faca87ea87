#pragma once
#include <array>
#include <cstdint>

#include "core/data.h"

/// Every animal's base speed and jump, the stored upgrade level of each (1 to 5), the value a
/// level gives and the gold cost of the next level. Levels are read from the store when the
/// object is made; a level bought through another UpgradeInfo is not seen by this one.
/// Item 0 is speed, item 1 is jump; animals are roster indices 0 to 9.
class UpgradeInfo {
public:
  static constexpr int ITEM_SPEED = 0;
  static constexpr int ITEM_JUMP = 1;
  static constexpr std::int32_t MIN_LEVEL = 1;
  static constexpr std::int32_t MAX_LEVEL = 5;
  static constexpr std::int32_t LEVEL_STEP = 10;  // value gained per level
  static constexpr std::int32_t COST_BASE = 500;  // gold per level of the next purchase

  /// Level of [item][animal], read from "key_upgrade" + item + animal.
  std::array<std::array<std::int32_t, Data::ANIMAL_COUNT>, Data::UPGRADE_ITEMS> upgrades{};
  /// Cost base of [item][animal]: 500 everywhere.
  std::array<std::array<std::int32_t, Data::ANIMAL_COUNT>, Data::UPGRADE_ITEMS> costCoinBases{};
  /// Base speeds by roster index.
  std::array<int, Data::ANIMAL_COUNT> speeds{150, 160, 170, 180, 190, 200, 210, 220, 230, 240};
  /// Base jumps by roster index.
  std::array<int, Data::ANIMAL_COUNT> jumps{250, 260, 270, 280, 290, 300, 310, 320, 330, 340};

  /// Reads the 20 stored levels. A stored level outside 1 to 5 (a missing key reads as 0) is
  /// taken as the nearest of 1 or 5, so no value falls below the base and no level is free.
  UpgradeInfo();

  /// Raises the level by one and stores it at once; at level 5 (or for an unknown animal or
  /// item) nothing changes.
  void upgrade(int animalIndex, int item);
  /// Speed or jump at the current level (base + (level - 1) * 10), or at the next level when
  /// `next` (base + level * 10). -1 for an item other than 0 or 1, or an unknown animal.
  int getItem(int animalIndex, int item, bool next) const;
  /// The level, 1 to 5; 0 for an unknown animal or item.
  int getLevel(int animalIndex, int item) const;
  /// Gold for the next level: cost base * level (500, 1000, ... 2500 at level 5, which the shop
  /// shows as the maximum instead). 0 for an unknown animal or item.
  int getCostItem(int animalIndex, int item) const;
  /// Base values, whatever the upgrade level; 0 for an unknown animal.
  int getSpeed(int animalIndex) const;
  int getJump(int animalIndex) const;

private:
  static bool validAnimal(int animalIndex) { return animalIndex >= 0 && animalIndex < Data::ANIMAL_COUNT; }
  static bool validItem(int item) { return item >= 0 && item < Data::UPGRADE_ITEMS; }
};

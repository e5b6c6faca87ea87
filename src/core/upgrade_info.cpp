/*
 * Keeps a table of levels in memory, filled from the store on construction, and works out values
 * and costs from it on request. A raise changes the table and the store together, and the public
 * methods check both indices before they touch a table.
 */
#include "core/upgrade_info.h"

#include <algorithm>

UpgradeInfo::UpgradeInfo() {
  for (int item = 0; item < Data::UPGRADE_ITEMS; ++item)
    for (int a = 0; a < Data::ANIMAL_COUNT; ++a) {
      upgrades[item][a] = std::clamp(Data::getData(Data::upgradeKey(item, a)), MIN_LEVEL, MAX_LEVEL);
      costCoinBases[item][a] = COST_BASE;
    }
}

void UpgradeInfo::upgrade(int animalIndex, int item) {
  if (!validAnimal(animalIndex) || !validItem(item)) return;
  std::int32_t& level = upgrades[item][animalIndex];
  if (level >= MAX_LEVEL) return;
  ++level;
  Data::saveData(Data::upgradeKey(item, animalIndex), level);
}

int UpgradeInfo::getItem(int animalIndex, int item, bool next) const {
  if (!validAnimal(animalIndex) || !validItem(item)) return -1;
  const int base = item == ITEM_SPEED ? speeds[animalIndex] : jumps[animalIndex];
  const int level = upgrades[item][animalIndex];
  return base + (next ? level : level - 1) * LEVEL_STEP;
}

int UpgradeInfo::getLevel(int animalIndex, int item) const {
  if (!validAnimal(animalIndex) || !validItem(item)) return 0;
  return upgrades[item][animalIndex];
}

int UpgradeInfo::getCostItem(int animalIndex, int item) const {
  if (!validAnimal(animalIndex) || !validItem(item)) return 0;
  return costCoinBases[item][animalIndex] * upgrades[item][animalIndex];
}

int UpgradeInfo::getSpeed(int animalIndex) const { return validAnimal(animalIndex) ? speeds[animalIndex] : 0; }

int UpgradeInfo::getJump(int animalIndex) const { return validAnimal(animalIndex) ? jumps[animalIndex] : 0; }

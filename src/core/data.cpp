#include "core/data.h"

#include "platform/prefs/prefs.h"

using platform::Prefs;

void Data::InitData() {
  if (!Prefs::HasKey(KEY_COIN)) createData();
}

void Data::createData() {
  saveData(KEY_COIN, COIN_BEGINER);
  saveData(KEY_WORLD_MAP, 1);
  for (int w = 0; w < WORLD_COUNT; ++w) saveData(key(KEY_LEVEL, w), 1);
  for (int n = 0; n < WORLD_COUNT * LEVELS_PER_WORLD; ++n) saveData(key(KEY_STAR, n), 0);
  for (int item = 0; item < UPGRADE_ITEMS; ++item)
    for (int a = 0; a < ANIMAL_COUNT; ++a) saveData(upgradeKey(item, a), 1);
  saveData(key(KEY_ANIMAL_UNLOCK, 0), 1);
  for (int a = 1; a < ANIMAL_COUNT; ++a) saveData(key(KEY_ANIMAL_UNLOCK, a), 0);
  saveData(KEY_GUIDE, 0);
  Save();
}

std::int32_t Data::getData(std::string_view key) { return Prefs::GetInt(key, 0); }

void Data::saveData(std::string_view key, std::int32_t value) { Prefs::SetInt(key, value); }

void Data::Save() { Prefs::Save(); }

void Data::addCoin(std::int32_t addCoin) {
  // Wraps like the 32-bit arithmetic it stands for instead of overflowing undefinedly.
  const auto sum = static_cast<std::int64_t>(getData(KEY_COIN)) + addCoin;
  saveData(KEY_COIN, static_cast<std::int32_t>(static_cast<std::uint32_t>(sum)));
}

std::string Data::key(std::string_view prefix, int index) { return std::string(prefix) + std::to_string(index); }

std::string Data::upgradeKey(int item, int animal) {
  return std::string(KEY_UPGRADE) + std::to_string(item) + std::to_string(animal);
}

#include "core/data.h"

#include "platform/prefs/prefs.h"

using platform::Prefs;

void Data::InitData() { createData(); }

// Each key is its own question: a store that lost some keys (or never got them all, when a
// first run was cut short) gets those back, and nothing present is ever written over.
void Data::createData() {
  Prefs::Batch batch;
  bool wrote = false;
  auto firstRun = [&wrote](std::string_view key, std::int32_t value) {
    if (Prefs::HasKey(key)) return;
    saveData(key, value);
    wrote = true;
  };
  firstRun(KEY_COIN, COIN_BEGINER);
  firstRun(KEY_WORLD_MAP, 1);
  for (int w = 0; w < WORLD_COUNT; ++w) firstRun(key(KEY_LEVEL, w), 1);
  for (int n = 0; n < WORLD_COUNT * LEVELS_PER_WORLD; ++n) firstRun(key(KEY_STAR, n), 0);
  for (int item = 0; item < UPGRADE_ITEMS; ++item)
    for (int a = 0; a < ANIMAL_COUNT; ++a) firstRun(upgradeKey(item, a), 1);
  firstRun(key(KEY_ANIMAL_UNLOCK, 0), 1);
  for (int a = 1; a < ANIMAL_COUNT; ++a) firstRun(key(KEY_ANIMAL_UNLOCK, a), 0);
  firstRun(KEY_GUIDE, 0);
  // A refused batch is logged by the store and its values stay in memory for this session;
  // the next start tries again.
  if (batch.commit() && wrote) Save();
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

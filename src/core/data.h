#pragma once
#include <cstdint>
#include <string>
#include <string_view>

/// The only door to the persistent progress store: 32-bit integers under fixed text keys.
/// Composite keys are the prefix followed by the index in decimal ("key_star17",
/// "key_upgrade13" = item 1 of animal 3). Holds no state of its own.
class Data {
public:
  static constexpr const char* KEY_COIN = "key_coin";
  static constexpr const char* KEY_WORLD_MAP = "key_world_map";
  static constexpr const char* KEY_LEVEL = "key_level";
  static constexpr const char* KEY_STAR = "key_star";
  static constexpr const char* KEY_ANIMAL_UNLOCK = "key_animal_unlock";
  static constexpr const char* KEY_GUIDE = "key_guide";
  static constexpr const char* KEY_UPGRADE = "key_upgrade";
  static constexpr const char* KEY_CURRENT_ANIMAL = "key_current_animal";
  static constexpr std::int32_t COIN_AFTER_WATCH_AD = 20;
  static constexpr std::int32_t COIN_BEGINER = 1000;

  static constexpr int WORLD_COUNT = 4;
  static constexpr int LEVELS_PER_WORLD = 15;
  static constexpr int ANIMAL_COUNT = 10;
  static constexpr int UPGRADE_ITEMS = 2; // 0 speed, 1 jump

  Data() = delete;

  /// Writes the first-run value of every first-run key the store lacks, all in one batch; a
  /// present key is never written over, whatever its value.
  static void InitData();
  /// The stored value, or 0 when the key is absent or its value unreadable.
  static std::int32_t getData(std::string_view key);
  /// Writes a value; the store commits it (no explicit flush needed).
  static void saveData(std::string_view key, std::int32_t value);
  /// Flushes pending writes to permanent storage.
  static void Save();
  /// "key_coin" += addCoin. No clamping, no flush, no event: the caller announces the change.
  static void addCoin(std::int32_t addCoin);

  /// Composite key: prefix then index, no separator ("key_star" + 17 = "key_star17").
  static std::string key(std::string_view prefix, int index);
  /// "key_upgrade" + item + animal.
  static std::string upgradeKey(int item, int animal);
  /// Global level number of world w, level l: w * 15 + l.
  static int globalLevel(int world, int level) { return world * LEVELS_PER_WORLD + level; }

private:
  static void createData();
};

#include <gtest/gtest.h>

#include <map>

#include "core/attr.h"
#include "core/data.h"
#include "platform/prefs/prefs.h"

namespace {

using platform::Prefs;

class DataTest : public testing::Test {
protected:
  void SetUp() override { Prefs::setBackend(platform::makeMemoryPrefs()); }
  void TearDown() override { Prefs::setBackend(nullptr); }

  static std::map<std::string, std::int32_t> stored() {
    auto all = Prefs::backend().all();
    return {all.begin(), all.end()};
  }
};

// The complete first-run table: 97 keys, nothing else.
std::map<std::string, std::int32_t> firstRunValues() {
  std::map<std::string, std::int32_t> m{{"key_coin", 1000}, {"key_world_map", 1}, {"key_guide", 0}};
  for (int w = 0; w < 4; ++w) m["key_level" + std::to_string(w)] = 1;
  for (int n = 0; n < 60; ++n) m["key_star" + std::to_string(n)] = 0;
  for (int item = 0; item < 2; ++item)
    for (int a = 0; a < 10; ++a) m["key_upgrade" + std::to_string(item) + std::to_string(a)] = 1;
  for (int a = 0; a < 10; ++a) m["key_animal_unlock" + std::to_string(a)] = a == 0 ? 1 : 0;
  return m;
}

TEST_F(DataTest, FirstRunWritesExactlyTheKeyTable) {
  Data::InitData();
  EXPECT_EQ(stored(), firstRunValues());
  EXPECT_FALSE(Prefs::HasKey(Data::KEY_CURRENT_ANIMAL));
  EXPECT_EQ(Data::getData(Data::KEY_CURRENT_ANIMAL), 0);
}

TEST_F(DataTest, InitDataAgainChangesNothingEvenWithKeysMissing) {
  Data::InitData();
  Data::saveData(Data::KEY_COIN, 250); // the player spent gold
  Prefs::DeleteKey("key_star7");
  auto before = stored();
  Data::InitData();
  EXPECT_EQ(stored(), before);
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 250);
  EXPECT_EQ(Data::getData("key_star7"), 0) << "a missing key reads as 0";
}

TEST_F(DataTest, CompositeKeysHaveNoSeparatorOrLeadingZeros) {
  struct Case {
    std::string made, expected;
  } cases[] = {
      {Data::key(Data::KEY_STAR, Data::globalLevel(1, 0)), "key_star15"},
      {Data::key(Data::KEY_STAR, Data::globalLevel(3, 14)), "key_star59"},
      {Data::key(Data::KEY_STAR, 17), "key_star17"},
      {Data::upgradeKey(1, 9), "key_upgrade19"},
      {Data::upgradeKey(0, 0), "key_upgrade00"},
      {Data::upgradeKey(1, 3), "key_upgrade13"},
      {Data::key(Data::KEY_LEVEL, 2), "key_level2"},
      {Data::key(Data::KEY_ANIMAL_UNLOCK, 9), "key_animal_unlock9"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.made, c.expected);
}

TEST_F(DataTest, AddCoinAddsWithoutClamping) {
  struct Case {
    std::int32_t start, add, expected;
  } cases[] = {{0, 20, 20}, {1000, -1500, -500}, {5, 0, 5}};
  for (const auto& c : cases) {
    Data::saveData(Data::KEY_COIN, c.start);
    Data::addCoin(c.add);
    EXPECT_EQ(Data::getData(Data::KEY_COIN), c.expected) << c.start << " + " << c.add;
  }
}

TEST_F(DataTest, AddCoinOnAFreshStoreStartsFromZero) {
  Data::addCoin(Data::COIN_AFTER_WATCH_AD);
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 20);
}

TEST(AttrTest, StartValues) {
  Attr::reset();
  EXPECT_EQ(Attr::currentWorld, 0);
  EXPECT_EQ(Attr::currentLevel, 0);
  EXPECT_EQ(Attr::currentAnimal, 0);
  EXPECT_EQ(Attr::currentSkills, (std::array<int, 3>{0, 1, 2}));
}

} // namespace

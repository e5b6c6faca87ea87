/*
 * Checks UpgradeInfo, which turns an animal's stored upgrade levels into speed, jump and price.
 * The constructor copies the levels from Data into the object, the getters work on that copy, and
 * upgrade() raises both the copy and the stored key. As the tests show, a value is the animal's
 * base plus 10 for each level above 1, and the next level costs 500 times the current one. A level
 * therefore has to be saved before the object meant to see it is built.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "core/data.h"
#include "core/upgrade_info.h"
#include "platform/prefs/prefs.h"

namespace {

using platform::Prefs;

// InitData runs first so that every upgrade key exists at level 1 and stored() can be compared as
// a whole before and after.
class UpgradeInfoTest : public testing::Test {
protected:
  void SetUp() override {
    Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
  }
  void TearDown() override { Prefs::setBackend(nullptr); }

  static std::map<std::string, std::int32_t> stored() {
    auto all = Prefs::backend().all();
    return {all.begin(), all.end()};
  }
};

// The item numbers as they stand in the upgrade keys.
constexpr int kSpeed = 0;
constexpr int kJump = 1;

TEST_F(UpgradeInfoTest, BaseValuesFollowTheRoster) {
  struct Case {
    const char* animal;
    int speed, jump;
  } roster[] = {{"dog", 150, 250},    {"hedgehog", 160, 260}, {"sheep", 170, 270},     {"chicken", 180, 280},
                {"cat", 190, 290},    {"rabbit", 200, 300},   {"horse", 210, 310},     {"crocodile", 220, 320},
                {"hippo", 230, 330},  {"lion", 240, 340}};
  const UpgradeInfo info;
  for (int a = 0; a < 10; ++a) {
    EXPECT_EQ(info.getSpeed(a), roster[a].speed) << roster[a].animal;
    EXPECT_EQ(info.getJump(a), roster[a].jump) << roster[a].animal;
    // A fresh store: level 1 everywhere, so the value is the base itself.
    EXPECT_EQ(info.getItem(a, kSpeed, false), roster[a].speed) << roster[a].animal;
    EXPECT_EQ(info.getItem(a, kJump, false), roster[a].jump) << roster[a].animal;
  }
}

// Animal 4's jump at level 3 is 290 + 2 x 10 = 310, the next is 320 and the price 3 x 500 = 1500.
// At level 5 a next value and a price are still given, though no further level can be bought, so a
// caller has to check the level itself.
TEST_F(UpgradeInfoTest, ValueNextValueAndCostAtEveryLevel) {
  struct Case {
    int animal, item, level;
    int value, next, cost;
  } cases[] = {
      {0, kSpeed, 1, 150, 160, 500},  {0, kSpeed, 2, 160, 170, 1000}, {0, kSpeed, 3, 170, 180, 1500},
      {0, kSpeed, 4, 180, 190, 2000}, {0, kSpeed, 5, 190, 200, 2500}, {9, kSpeed, 1, 240, 250, 500},
      {9, kSpeed, 5, 280, 290, 2500}, {0, kJump, 1, 250, 260, 500},   {0, kJump, 5, 290, 300, 2500},
      {4, kJump, 3, 310, 320, 1500},  {7, kSpeed, 4, 250, 260, 2000},
  };
  for (const auto& c : cases) {
    Data::saveData(Data::upgradeKey(c.item, c.animal), c.level);
    // Built inside the loop, after the save, because an object made earlier would keep the old
    // level.
    const UpgradeInfo info;
    const std::string what = "animal " + std::to_string(c.animal) + " item " + std::to_string(c.item) + " level " +
                             std::to_string(c.level);
    EXPECT_EQ(info.getLevel(c.animal, c.item), c.level) << what;
    EXPECT_EQ(info.getItem(c.animal, c.item, false), c.value) << what;
    EXPECT_EQ(info.getItem(c.animal, c.item, true), c.next) << what;
    EXPECT_EQ(info.getCostItem(c.animal, c.item), c.cost) << what;
  }
}

TEST_F(UpgradeInfoTest, NewDogBuysOneSpeedLevel) {
  UpgradeInfo info;
  EXPECT_EQ(info.getItem(0, kSpeed, false), 150);
  EXPECT_EQ(info.getItem(0, kSpeed, true), 160);
  EXPECT_EQ(info.getCostItem(0, kSpeed), 500);
  auto before = stored();

  info.upgrade(0, kSpeed);

  EXPECT_EQ(info.getItem(0, kSpeed, false), 160);
  EXPECT_EQ(info.getItem(0, kSpeed, true), 170);
  EXPECT_EQ(info.getCostItem(0, kSpeed), 1000);
  EXPECT_EQ(info.getItem(0, kJump, false), 250) << "the jump is a separate item";
  // Only the level changes and key_coin keeps its value: upgrade() takes no gold, so charging the
  // price is left to the caller.
  before["key_upgrade00"] = 2;
  EXPECT_EQ(stored(), before) << "only key_upgrade00 changes, to 2";
}

TEST_F(UpgradeInfoTest, UpgradeWritesItemThenAnimalKey) {
  // Item 1 of animal 3 is "key_upgrade13"; a swap would write "key_upgrade31".
  UpgradeInfo info;
  info.upgrade(3, kJump);
  EXPECT_EQ(Data::getData("key_upgrade13"), 2);
  EXPECT_EQ(Data::getData("key_upgrade03"), 1);
  EXPECT_FALSE(Prefs::HasKey("key_upgrade31"));
  EXPECT_EQ(info.getLevel(3, kJump), 2);
  EXPECT_EQ(info.getLevel(3, kSpeed), 1);
}

TEST_F(UpgradeInfoTest, ConstructorReadsEachLevelIntoItsOwnSlot) {
  // Speed levels run 1 to 5 and jump levels 5 to 1 along the animals. Animal 0 has speed 1 and
  // jump 5, so swapped items or a shift by one animal would show.
  auto levelOf = [](int item, int animal) { return item == kSpeed ? 1 + animal % 5 : 5 - animal % 5; };
  for (int item = 0; item < 2; ++item)
    for (int a = 0; a < 10; ++a) Data::saveData(Data::upgradeKey(item, a), levelOf(item, a));
  const UpgradeInfo info;
  for (int item = 0; item < 2; ++item)
    for (int a = 0; a < 10; ++a)
      EXPECT_EQ(info.getLevel(a, item), levelOf(item, a)) << "item " << item << " animal " << a;
}

TEST_F(UpgradeInfoTest, FullUpgradeCostsFiveThousandAndStopsAtFive) {
  UpgradeInfo info;
  int spent = 0;
  // Six tries for four possible steps: 500 + 1000 + 1500 + 2000 = 5000 brings the jump from level
  // 1 to 5, and the last two tries cost and change nothing.
  for (int purchase = 0; purchase < 6; ++purchase) {
    if (info.getLevel(0, kJump) < 5) spent += info.getCostItem(0, kJump);
    info.upgrade(0, kJump);
  }
  EXPECT_EQ(spent, 5000);
  EXPECT_EQ(info.getLevel(0, kJump), 5);
  EXPECT_EQ(info.getItem(0, kJump, false), 290);
  EXPECT_EQ(Data::getData("key_upgrade10"), 5);
}

TEST_F(UpgradeInfoTest, UpgradeAtLevelFiveChangesNothing) {
  Data::saveData(Data::upgradeKey(kJump, 0), 5);
  UpgradeInfo info;
  const auto before = stored();
  info.upgrade(0, kJump);
  EXPECT_EQ(info.getLevel(0, kJump), 5);
  EXPECT_EQ(info.getItem(0, kJump, false), 290);
  EXPECT_EQ(stored(), before);
}

TEST_F(UpgradeInfoTest, BaseSpeedIgnoresTheUpgradeLevel) {
  Data::saveData(Data::upgradeKey(kSpeed, 9), 5);
  const UpgradeInfo info;
  EXPECT_EQ(info.getSpeed(9), 240);
  // Level 5 adds 4 x 10 to the base of 240, while getSpeed goes on giving the bare base.
  EXPECT_EQ(info.getItem(9, kSpeed, false), 280);
}

TEST_F(UpgradeInfoTest, UnknownItemOrAnimalReadsMinusOneAndChangesNothing) {
  UpgradeInfo info;
  const auto before = stored();
  for (int item : {-1, 2, 7}) {
    EXPECT_EQ(info.getItem(0, item, false), -1) << "item " << item;
    EXPECT_EQ(info.getItem(0, item, true), -1) << "item " << item;
    info.upgrade(0, item);
  }
  for (int animal : {-1, 10}) {
    EXPECT_EQ(info.getItem(animal, kSpeed, false), -1) << "animal " << animal;
    // getSpeed answers 0 for an unknown animal where getItem answers -1, so a caller cannot test
    // both for the same value.
    EXPECT_EQ(info.getSpeed(animal), 0) << "animal " << animal;
    info.upgrade(animal, kSpeed);
  }
  EXPECT_EQ(stored(), before);
}

TEST_F(UpgradeInfoTest, EarlierObjectDoesNotSeeALaterPurchase) {
  // Built before the purchase, so it keeps its copy at level 1. An object that must show a later
  // purchase has to be built again.
  const UpgradeInfo race;
  UpgradeInfo shop;
  shop.upgrade(2, kSpeed);
  EXPECT_EQ(race.getLevel(2, kSpeed), 1);
  EXPECT_EQ(UpgradeInfo().getLevel(2, kSpeed), 2) << "a new object reads the stored level";
}

TEST_F(UpgradeInfoTest, StoredLevelOutsideOneToFiveIsTakenAsTheNearest) {
  struct Case {
    bool present;
    std::int32_t stored;
    int level;
  } cases[] = {{false, 0, 1}, {true, 0, 1}, {true, -3, 1}, {true, 6, 5}, {true, 1000, 5}};
  for (const auto& c : cases) {
    if (c.present) Data::saveData("key_upgrade05", c.stored);
    else Prefs::DeleteKey("key_upgrade05");
    const UpgradeInfo info;
    const std::string what = c.present ? "stored " + std::to_string(c.stored) : "missing key";
    EXPECT_EQ(info.getLevel(5, kSpeed), c.level) << what;
    // 200 is the base speed of animal 5 and 500 the price at level 1, the lowest that a level held
    // within 1 to 5 can give.
    EXPECT_GE(info.getItem(5, kSpeed, false), 200) << what << ": never below the base";
    EXPECT_GE(info.getCostItem(5, kSpeed), 500) << what << ": never free";
  }
}

} // namespace

/*
 * Checks what RoadBot would play, upgrade, buy and equip next, given the progress in the store.
 * The tests write levels, stars and gold through Data and then ask RoadBot, which takes its
 * answers from there except for the skills, where the star count is passed in. The rows of a table
 * share one store, so each row has to write every value its answer depends on.
 */
#include "app/road_bot.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/data.h"
#include "platform/prefs/prefs.h"

namespace {

/// A fresh first-run store in memory for each case.
class RoadBotPlan : public testing::Test {
protected:
  void SetUp() override {
    // The memory store must be in place before InitData, so that the first-run values go there.
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
  }
  void TearDown() override { platform::Prefs::setBackend(nullptr); }

  // Spreads a total over 60 levels of up to three stars, with the remainder on the last one. 14
  // gives four levels with 3 and level 59 with 2. All 60 are rewritten, so nothing is left of an
  // earlier row; the most it can hold is 180.
  static void stars(int total) {
    for (int n = 0; n < 60; ++n) Data::saveData(Data::key(Data::KEY_STAR, n), n < total / 3 ? 3 : 0);
    if (total % 3) Data::saveData(Data::key(Data::KEY_STAR, 59), total % 3);
  }
  static void levels(int item, int animal, int level) { Data::saveData(Data::upgradeKey(item, animal), level); }
};

TEST_F(RoadBotPlan, TheFrontierIsTheNewestOpenLevelOfTheNewestWorld) {
  EXPECT_EQ(app::RoadBot::frontier(), (app::RoadLevel{0, 0}));
  // The store counts open worlds and levels from 1 and the answer counts from 0: two worlds with
  // four levels open in the second give {1, 3}.
  Data::saveData(Data::key(Data::KEY_LEVEL, 0), 15);
  Data::saveData(Data::KEY_WORLD_MAP, 2);
  Data::saveData(Data::key(Data::KEY_LEVEL, 1), 4);
  EXPECT_EQ(app::RoadBot::frontier(), (app::RoadLevel{1, 3}));
  // A store edited past the ends stays on the board.
  Data::saveData(Data::KEY_WORLD_MAP, 9);
  Data::saveData(Data::key(Data::KEY_LEVEL, 3), 40);
  EXPECT_EQ(app::RoadBot::frontier(), (app::RoadLevel{3, 14}));
}

TEST_F(RoadBotPlan, UpgradesTheLowerItemWhenTheGoldPays) {
  struct Case {
    const char* what;
    int speed, jump, gold, item;
  };
  // The answer is 0 for speed, 1 for jump and -1 for no upgrade. Equal levels go to speed, and 5
  // is the top level.
  const Case cases[] = {
      {"a new dog: speed first", 1, 1, 1000, 0},
      {"speed ahead: jump", 2, 1, 1000, 1},
      {"jump ahead: speed", 2, 3, 1000, 0},
      {"short of the 1000 for level 3", 2, 2, 999, -1},
      {"both at the top", 5, 5, 99999, -1},
      {"speed at the top, jump not", 5, 4, 2000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    levels(0, 0, c.speed);
    levels(1, 0, c.jump);
    Data::saveData(Data::KEY_COIN, c.gold);
    EXPECT_EQ(app::RoadBot::wantedUpgrade(0), c.item);
  }
}

TEST_F(RoadBotPlan, BuysAnAnimalOnlyWhenItBeatsTheUpgradedBestByAStep) {
  struct Case {
    const char* what;
    int dogSpeed, dogJump, stars, gold, animal;
  };
  // Rows in pairs sit on either side of a price: 15 stars and 3000 gold buy animal 1, while 14
  // stars or 2999 gold buy nothing.
  const Case cases[] = {
      {"a new dog, the hedgehog paid for", 1, 1, 15, 3000, 1},
      {"stars short", 1, 1, 14, 3000, -1},
      {"gold short", 1, 1, 15, 2999, -1},
      {"the fastest of those paid for", 1, 1, 25, 8000, 2},
      {"a dog at level 2 and 2 is as fast as the hedgehog", 2, 2, 15, 3000, -1},
      {"a dog at level 3 and 3 gains from the chicken only", 3, 3, 35, 7000, 3},
      {"a dog at the top waits for the rabbit", 5, 5, 60, 11999, -1},
      {"and buys it", 5, 5, 60, 12000, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    levels(0, 0, c.dogSpeed);
    levels(1, 0, c.dogJump);
    stars(c.stars);
    Data::saveData(Data::KEY_COIN, c.gold);
    EXPECT_EQ(app::RoadBot::animalToBuy(), c.animal);
  }
  // An owned animal is never bought again, and one behind the best never.
  levels(0, 0, 1);
  levels(1, 0, 1);
  stars(60);
  Data::saveData(Data::KEY_COIN, 99999);
  // With the dog back at level 1 several animals would beat it, so -1 shows that the owned rabbit
  // is now the one to beat.
  Data::saveData(Data::key(Data::KEY_ANIMAL_UNLOCK, 5), 1);
  EXPECT_EQ(app::RoadBot::animalToBuy(), -1) << "the rabbit is owned and nothing paid for beats it";
}

TEST_F(RoadBotPlan, TakesTheSkillsItLikesBestOfThoseTheStarsOpen) {
  using Loadout = std::array<int, 3>;
  // The best liked comes first and -1 marks an empty slot. At 95 stars skill 7 goes to the front
  // and pushes out 2; at 135 skill 3 comes second and pushes out 1.
  EXPECT_EQ(app::RoadBot::wantedSkills(0), (Loadout{0, 1, -1}));
  EXPECT_EQ(app::RoadBot::wantedSkills(35), (Loadout{0, 1, 2}));
  EXPECT_EQ(app::RoadBot::wantedSkills(95), (Loadout{7, 0, 1}));
  EXPECT_EQ(app::RoadBot::wantedSkills(135), (Loadout{7, 3, 0}));
}

} // namespace

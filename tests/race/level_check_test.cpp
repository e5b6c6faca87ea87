/*
 * Turns Tiled maps into level templates and compares the lines of text the level check returns
 * with what each map should give. A map goes through buildLevelTemplate in the fixture's runtime
 * and then, with its display name, into checkLevelTemplate, where no lines means a sound level.
 * Broken maps also go through findLevelBlockers, which must report a fault just when the race
 * would refuse the map for it. The last test builds the real dead line and floor and holds the
 * constants in LevelLimits to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/tiled_map.h"
#include "platform/physics/collider2d.h"
#include "race/game_screen.h"
#include "race/level_check.h"
#include "race/level_template.h"

namespace {

using namespace platform;

// Each line starts with a break and an indent, so the list can be streamed straight after a
// message; an empty list adds nothing.
std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += "\n  " + l;
  return out;
}

class LevelCheckTest : public testing::Test {
protected:
  // A failed assertion here makes the test framework skip the test body, so the tests use rt
  // without checking it.
  void SetUp() override {
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    rt = std::make_unique<Runtime>(*settings);
    // Missing pictures are the check's to report; keep the log's copy of them quiet.
    Log::setSink([](LogLevel, const std::string&) {});
  }
  // The sink and the once keys belong to Log and outlive the fixture, so later tests in the same
  // process would inherit them.
  void TearDown() override {
    Log::setSink({});
    Log::forgetOnceKeys();
  }
  // The display name becomes the start of reported lines, as in "Maps/no_revival: no revival
  // point".
  std::vector<std::string> check(const TiledMap& map) {
    auto root = GamePlay::buildLevelTemplate(map, *rt);
    return GamePlay::checkLevelTemplate(*root, map.displayName());
  }
  std::unique_ptr<Runtime> rt;
};

TEST_F(LevelCheckTest, EveryLevelOfTheGameIsSound) {
  // The twenty the race loads by name, and any other map a designer has added.
  std::set<std::string> names;
  // Gives "Maps/jungle1" to "Maps/volcano5". These names go in without a look at the disk, so a
  // level whose file is gone fails the test instead of dropping out of it.
  for (const char* world : {"jungle", "southpole", "desert", "volcano"})
    for (int n = 1; n <= 5; ++n) names.insert(std::string("Maps/") + world + std::to_string(n));
  // With an error code, a root that has no Maps folder yields an empty iteration instead of an
  // exception. The stem drops ".tmx", so a file of one of the twenty gives the same name and the
  // set keeps it once.
  for (const auto& root : Resources::defaultRoots()) {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(root / "Maps", ec))
      if (entry.path().extension() == ".tmx") names.insert("Maps/" + entry.path().stem().string());
  }
  for (const std::string& name : names) {
    auto map = Resources::Load<TiledMap>(name);
    ASSERT_TRUE(map) << name << " does not load";
    const auto issues = check(*map);
    EXPECT_TRUE(issues.empty()) << name << ":" << joined(issues);
  }
}

TEST_F(LevelCheckTest, EachBrokenMapIsReportedWithItsFault) {
  struct Case {
    const char* map;
    // Sought as a part of one reported line, so an entry may leave out the map's name at the
    // front.
    const char* expected; // "" for a sound map
    bool blocksRace;      // also found by findLevelBlockers: the race refuses the map
  };
  // The figures in the texts follow from the maps' geometry: the gap from 8.0 to 14.0 is 6.0 wide,
  // over the 4.6 limit, and a revival point at 22.5 lies 11.5 past a gap that ends at 11.0.
  const Case cases[] = {
      {"sound", "", false},
      {"spring_gap", "", false},
      {"ground_point", "Maps/ground_point: GroundObject/GroundObject 8: has no box shape", true},
      {"hole_ellipse", "Maps/hole_ellipse: HoleObject/HoleObject 3: has no box shape", true},
      {"no_revival", "Maps/no_revival: no revival point", true},
      {"two_revivals", "Maps/two_revivals: RevivalObject: only 2 revival points; a level needs at least 3", false},
      {"revival_over_gap", "RevivalObject/RevivalObject 5: is not over ground at world x 9.5", false},
      {"revival_in_ground", "RevivalObject/RevivalObject 5: is below the top of GroundObject/GroundObject 2", false},
      {"revivals_out_of_order", "RevivalObject/RevivalObject 5: comes before the previous revival point", false},
      {"no_finish", "Maps/no_finish: no finish", true},
      {"finish_far", "FinishObject/FinishObject 7: is at world x 150.0; the finish belongs near x 225.0", false},
      {"two_finishes", "FinishObject: more than one finish", false},
      {"ground_moved", "Maps/ground_moved: GroundObject: the group is moved", false},
      {"ground_hidden", "Maps/ground_hidden: GroundObject: the layer is hidden", true},
      {"gap_without_hole", "the gap at world x 41.0 to 43.0 has no HoleObject across it", false},
      {"deep_hole", "HoleObject/HoleObject 3: its top is 1.0 world units below the ground", false},
      {"gap_too_wide", "the gap at world x 8.0 to 14.0 is 6.0 wide; the slowest animal clears 4.6 with a double jump", false},
      {"start_over_gap", "GroundObject: the start (world x -4.0 to 1.4) is not all over ground", true},
      {"ground_ends_early", "GroundObject: the ground ends at world x 191.0, before the finish", true},
      {"outside_track", "GroundObject/GroundObject 8: lies outside the track", false},
      {"missing_picture", "RevivalObject/RevivalObject 4/Look: picture \"Textures/no_such_picture\" not found", false},
      // A fall must cost time: the racer stays in the pit and comes back just past it.
      {"shallow_pit",
       "GroundObject/GroundObject 2: its bottom is at world y -2.90, above the floor under the track (y -5.75): a racer "
       "that falls into the gap at world x 8.0 to 11.0 slides on under it",
       false},
      {"revival_far",
       "RevivalObject/RevivalObject 7: a racer that falls into the gap at world x 8.0 to 11.0 comes back here, at world "
       "x 22.5, 11.5 past its far edge",
       false},
      {"cheap_fall",
       "RevivalObject/RevivalObject 5: a fall into the gap at world x 8.0 to 12.5 costs the slowest animal only 0.93 s "
       "against a clean crossing (1.00 wanted)",
       false},
  };
  for (const Case& c : cases) {
    std::string error;
    const std::string file = std::string(CD_TEST_DATA_DIR) + "/Maps/" + c.map + ".tmx";
    auto map = TiledMap::load(file, std::string("Maps/") + c.map, error);
    ASSERT_TRUE(map) << error;
    const auto issues = check(*map);
    // Sound maps must leave the loop here: an empty text is found in any line, so the search below
    // would prove nothing.
    if (!*c.expected) {
      EXPECT_TRUE(issues.empty()) << c.map << " should be sound:" << joined(issues);
      continue;
    }
    // A fault may bring its consequence along (a hole with no box leaves its gap without a hole).
    EXPECT_TRUE(std::any_of(issues.begin(), issues.end(),
                            [&](const std::string& line) { return line.find(c.expected) != std::string::npos; }))
        << c.map << ": expected \"" << c.expected << "\", got:" << joined(issues);

    // The same text is sought among the blockers, so both functions must word a shared fault
    // alike.
    auto root = GamePlay::buildLevelTemplate(*map, *rt);
    const auto blockers = GamePlay::findLevelBlockers(*root, map->displayName());
    const bool blocked = std::any_of(blockers.begin(), blockers.end(),
                                     [&](const std::string& line) { return line.find(c.expected) != std::string::npos; });
    // Compared both ways: a blocker missing from the list fails, and so does a mere fault that
    // starts to block the race.
    EXPECT_EQ(blocked, c.blocksRace) << c.map << ": expected the race to " << (c.blocksRace ? "refuse" : "accept")
                                     << " it, blockers:" << joined(blockers);
  }
}

// The check judges falls by constants while the race uses colliders; moving one without the other
// fails here.
TEST_F(LevelCheckTest, WhatAFallCostsIsMeasuredOnTheDeadLineAndFloorTheRaceBuilds) {
  GameObject* race = rt->createObject("Race");
  auto* screen = race->AddComponent<GamePlay::GameScreen>();
  screen->setEnabled(false);
  screen->createDeadLine();
  struct Case {
    const char* name;
    float top;
  };
  for (const Case& c : {Case{"DeadLine", GamePlay::LevelLimits::kDeadLineTop},
                        Case{"HellObject", GamePlay::LevelLimits::kFloorTop}}) {
    GameObject* o = rt->find(c.name);
    ASSERT_NE(o, nullptr) << c.name;
    const auto* box = o->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr) << c.name;
    // World height of the box's upper edge: centre plus half the height. Size and offset enter
    // unscaled, so the sum holds for an object at scale 1.
    const float top = o->transform().position().y + box->offset.y + box->size.y / 2;
    EXPECT_NEAR(top, c.top, 1e-4f) << c.name << ": expected its top at " << c.top << ", got " << top;
  }
}

} // namespace

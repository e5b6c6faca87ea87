/*
 * Checks how GameScreen::setupMap turns a level template's marker groups into race objects. The
 * fixture loads one small map, builds it once and steps a frame; the tests then only read the
 * result: object counts, boxes, positions, kinematic grounds, revival points and the two wide
 * objects below the track. Two coordinate scales meet here: containers under the race object are
 * checked in world units, while objects left inside the map keep template units, 100 to a world
 * unit. The last test needs no map and calls a bare controller.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/resources.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "race/game_screen.h"
#include "race/level_template.h"
#include "race/revival_object.h"
#include "race/skill_random.h"
#include "toolkit/animation.h"

namespace {

using namespace platform;
using GamePlay::GameScreen;

// Looks at direct children only and skips destroyed ones, so an object awaiting removal is not
// counted beside its replacement.
std::vector<GameObject*> childrenNamed(GameObject& parent, const std::string& name) {
  std::vector<GameObject*> out;
  for (std::size_t i = 0; i < parent.childCount(); ++i)
    if (!parent.child(i).isDestroyed() && parent.child(i).name() == name) out.push_back(&parent.child(i));
  return out;
}

/// The fixture map "track_groups" built by a race controller that is never started: placed as
/// the race places a level, with its containers, then one frame so the markers are gone.
class TrackBuilderTest : public testing::Test {
protected:
  // A failed assertion here makes gtest skip the test body but still run TearDown, which copes
  // with a driver that was never made.
  void SetUp() override {
    Audio::useRecorder();
    Resources::clearCache();
    auto roots = Resources::defaultRoots();
    // The fixture folder goes in front so that its files are found before the game's own of the
    // same name.
    roots.insert(roots.begin(), CD_TEST_DATA_DIR);
    Resources::setRoots(roots);
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<HeadlessDriver>(*settings);
    rt = &driver->runtime();

    GameObject* race = rt->createObject("Race");
    screen = race->AddComponent<GameScreen>();
    // Has to happen before the step at the end of SetUp, or that frame would run the controller as
    // a live race.
    screen->setEnabled(false);
    for (auto* field : {&screen->coinLayer, &screen->boosterLayer, &screen->springsLayer, &screen->skillRandomLayer})
      *field = rt->createObject("Container", race);
    // With a single entry, whatever skill is picked for a box has to be SET, so the test can name
    // it without fixing a random seed.
    screen->skills = {GamePlay::SET};

    map = GamePlay::loadLevelTemplate("Maps/track_groups", *rt);
    ASSERT_NE(map, nullptr);
    map->transform().setLocalPosition({-4, 2.5f, 0});
    map->transform().setLocalScale({0.01f, 0.01f, 1});
    screen->setupMap(*map);
    driver->step();
  }
  // The driver goes first, taking the scene down before the cache is emptied. Restoring the
  // default roots keeps the fixture folder from reaching later tests in the same process.
  void TearDown() override {
    driver.reset();
    Resources::clearCache();
    Resources::setRoots(Resources::defaultRoots());
  }
  GameObject& group(const std::string& name) {
    GameObject* g = map->findChild(name);
    EXPECT_NE(g, nullptr) << "no group " << name;
    return *g;
  }

  // Owns the runtime that the raw pointers below lead into; they are valid only until TearDown
  // resets it.
  std::unique_ptr<HeadlessDriver> driver;
  Runtime* rt = nullptr;
  GameScreen* screen = nullptr;
  GameObject* map = nullptr;
};

TEST_F(TrackBuilderTest, EachGroupMakesItsObjectsWithTheirShapesAndPlaces) {
  struct Case {
    const char* name;
    GameObject* where;     // the container the objects end up in, or the template group
    std::size_t count;
    bool trigger;
    Vector2 size;          // of the one box the builder leaves; 0 = the template's own
  };
  // Sizes are the boxes' own local values. Inside the map's 0.01 scale a 20 by 1000 box covers 0.2
  // by 10 world units if its object adds no scale, whereas the coin's 0.3 is set outside the map.
  const Case cases[] = {
      {"Coin", screen->coinLayer.get(), 3, true, {0.3f, 0.3f}},
      {"BoostObject", screen->boosterLayer.get(), 1, true, {0.9f, 0.2f}},
      {"SpringsObject", screen->springsLayer.get(), 1, true, {}},
      {"SkillObject", screen->skillRandomLayer.get(), 1, true, {}},
      {"MarkObject", &group("MarkObject"), 1, true, {20, 1000}},
      {"RevivalObject", &group("RevivalObject"), 3, true, {20, 1000}},
      {"FinishObject", &group("FinishObject"), 1, true, {20, 1000}},
      {"HoleObject", &group("HoleObject"), 1, true, {200, 50}},
      {"GroundObject", &group("GroundObject"), 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto made = childrenNamed(*c.where, c.name);
    EXPECT_EQ(made.size(), c.count) << "expected " << c.count << " objects named " << c.name << " in "
                                    << c.where->path() << ", got " << made.size();
    for (GameObject* o : made) {
      // The search includes descendants, so a box left over on a child would show up as a second
      // one. The count is asserted because boxes[0] is read next.
      const auto boxes = o->GetComponentsInChildren<BoxCollider2D>();
      ASSERT_EQ(boxes.size(), 1u) << o->path() << ": expected one box";
      EXPECT_EQ(boxes[0]->isTrigger, c.trigger) << o->path();
      if (c.size.x > 0) {
        EXPECT_NEAR(boxes[0]->size.x, c.size.x, 1e-4f) << o->path();
        EXPECT_NEAR(boxes[0]->size.y, c.size.y, 1e-4f) << o->path();
      }
    }
  }
  // Replaced markers are gone from the template after the frame.
  for (const char* g : {"Coin", "BoostObject", "SpringsObject", "SkillObject"})
    EXPECT_EQ(group(g).childCount(), 0u) << g << ": expected no markers left, got " << group(g).childCount();
}

TEST_F(TrackBuilderTest, ItemsLandAtTheirMarkersPlusTheirShift) {
  // Markers at template (x, −y) map to world (x / 100 − 4, −y / 100 + 2.5).
  struct Case {
    GameObject* container;
    Vector2 want;
  };
  // The last term is the shift of that kind of item, and coins have none. For the booster, a
  // marker at (300, 348) gives x = 3 - 4 + 0.45 = -0.55 and y = -3.48 + 2.5 - 0.1 = -1.08.
  const Case cases[] = {
      {screen->boosterLayer.get(), {3.0f - 4 + 0.45f, -3.48f + 2.5f - 0.1f}},
      {screen->springsLayer.get(), {6.0f - 4 + 0.2f, -3.48f + 2.5f - 0.3f}},
      {screen->coinLayer.get(), {1.0f - 4, -3.0f + 2.5f}},
      {screen->skillRandomLayer.get(), {4.5f - 4 + 0.2f, -3.0f + 2.5f - 0.2f}},
  };
  for (const Case& c : cases) {
    ASSERT_GT(c.container->childCount(), 0u);
    const Vector3 p = c.container->child(0).transform().position();
    EXPECT_NEAR(p.x, c.want.x, 1e-4f) << c.container->child(0).name();
    EXPECT_NEAR(p.y, c.want.y, 1e-4f) << c.container->child(0).name();
  }
  // The coin keeps its spin; the skill box carries a skill of the race's list.
  EXPECT_NE(screen->coinLayer->child(0).GetComponent<Animation>(), nullptr);
  auto* skill = screen->skillRandomLayer->child(0).GetComponent<GamePlay::SkillRandom>();
  ASSERT_NE(skill, nullptr);
  EXPECT_EQ(skill->skillType, GamePlay::SET);
}

TEST_F(TrackBuilderTest, GroundsGetKinematicBodiesAndMarkGroundsBelowTheirTops) {
  for (GameObject* ground : childrenNamed(group("GroundObject"), "GroundObject")) {
    auto* body = ground->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr) << ground->path();
    EXPECT_EQ(body->bodyType, RigidbodyType2D::Kinematic);
    EXPECT_EQ(body->gravityScale, 0);
  }
  GameObject* holder = map->findChild("MarkGrounds");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->childCount(), 2u);
  // The first ground piece is 104 units high, the second 60.
  const Vector2 wantSize[] = {{0.1f, 1.0f}, {0.1f, 0.56f}};
  // Both rows follow from the ground's height in world units. For 104 units that is 1.04: the size
  // is 1.04 - 0.04 = 1.0 and the offset -1.04 / 2 = -0.52, so the box runs from -0.02 to -1.02,
  // 0.02 short of the ground at either end. For 60 units, 0.56 and -0.30 leave the same margins.
  const float wantOffset[] = {-0.52f, -0.30f};
  for (std::size_t i = 0; i < 2; ++i) {
    GameObject& mark = holder->child(i);
    EXPECT_EQ(mark.name(), "MarkGround");
    auto* box = mark.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isTrigger);
    EXPECT_NEAR(box->size.x, wantSize[i].x, 1e-5f);
    EXPECT_NEAR(box->size.y, wantSize[i].y, 1e-5f) << "ground " << i;
    EXPECT_NEAR(box->offset.y, wantOffset[i], 1e-5f) << "ground " << i;
    // Marks pair with grounds by index, so the builder must add them in the order of the ground
    // pieces.
    const Vector3 groundAt = group("GroundObject").child(i).transform().localPosition();
    EXPECT_EQ(mark.transform().localPosition(), groundAt);
  }
}

TEST_F(TrackBuilderTest, RevivalPointsAreRecordedInOrderAndIndexed) {
  ASSERT_EQ(screen->revivalPositions.size(), 3u);
  // These are template units, not world ones: under the map's placement (200, -200) stands at
  // world (-2, 0.5).
  const Vector3 want[] = {{200, -200, 0}, {700, -210, 0}, {1300, -220, 0}};
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(screen->revivalPositions[i].x, want[i].x, 1e-3f);
    EXPECT_NEAR(screen->revivalPositions[i].y, want[i].y, 1e-3f);
    auto* point = group("RevivalObject").child(i).GetComponent<GamePlay::RevivalObject>();
    ASSERT_NE(point, nullptr);
    // The index stored on each point has to match its slot in revivalPositions, since
    // getRevivalPosition looks points up by that number.
    EXPECT_EQ(point->revialIndex, int(i));
  }
  // Past the end: the last point.
  for (int index : {2, 3, 5}) {
    const Vector3 got = screen->getRevivalPosition(index);
    EXPECT_NEAR(got.x, 1300, 1e-3f) << "index " << index << ": expected x 1300, got " << got.x;
  }
  EXPECT_NEAR(screen->getRevivalPosition(0).x, 200, 1e-3f);
}

TEST_F(TrackBuilderTest, DecorationIsLeftAsAuthoredAndDeadLineAndFloorSitBelow) {
  GameObject& scenery = group("Scenery");
  ASSERT_EQ(scenery.childCount(), 1u);
  EXPECT_EQ(scenery.child(0).name(), "palm 1");
  EXPECT_EQ(scenery.child(0).GetComponent<BoxCollider2D>(), nullptr);

  struct Case {
    const char* name;
    float y;
    bool trigger;
  };
  // The trigger lies above the solid floor, so something falling meets the dead line at -3.4
  // before it can land at -6. Centred on x 120 and 250 wide, an unscaled box spans -5 to 245,
  // starting just left of the map's origin at -4.
  for (const Case& c : {Case{"DeadLine", -3.4f, true}, Case{"HellObject", -6, false}}) {
    GameObject* o = rt->find(c.name);
    ASSERT_NE(o, nullptr) << c.name;
    EXPECT_NEAR(o->transform().position().x, 120, 1e-4f);
    EXPECT_NEAR(o->transform().position().y, c.y, 1e-4f);
    auto* box = o->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->isTrigger, c.trigger) << c.name;
    EXPECT_NEAR(box->size.x, 250, 1e-4f);
  }
  EXPECT_EQ(screen->deadLine.get(), rt->find("DeadLine"));
}

TEST(GetRevivalPositionTest, WithNoPointsTheStartOfTheLevel) {
  // Built without a runtime or a map, so the list is empty and there is no last point to fall back
  // on; even index 0 must give zero.
  GameScreen screen;
  EXPECT_EQ(screen.getRevivalPosition(0), (Vector3{0, 0, 0}));
  EXPECT_EQ(screen.getRevivalPosition(4), (Vector3{0, 0, 0}));
}

} // namespace

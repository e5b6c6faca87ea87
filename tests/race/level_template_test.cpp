/*
 * Builds level templates from a small map in the source and from a map in the test data, then
 * inspects the resulting objects. The template keeps the map's units, 100 to a world unit, but
 * turns y upwards; the race's 0.01 scale later makes world units of them. The first two tests read
 * the tree for positions, shapes and pictures, the third runs physics on a placed level, and the
 * last covers loading by name. Resource roots and the log sink are shared by the whole process, so
 * the tests that change them restore them before their first fatal assertion.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/core/tiled_map.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "race/level_template.h"

namespace {

using namespace platform;

// Objects are found later by name and id, as in "palm 1"; one without a name takes its layer's, as
// in "Scenery 8". The odd entries each probe a rule: a point and a 0.5 wide strip in the ground
// layer, a layer with an offset that is also hidden, and a hidden, rotated coin.
constexpr const char* kSample = R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" orientation="orthogonal" width="10" height="6" tilewidth="100" tileheight="100">
 <layer id="1" name="Backdrop" width="10" height="6"><data encoding="csv">0</data></layer>
 <objectgroup id="2" name="Scenery">
  <object id="1" name="palm" x="300" y="350">
   <properties><property name="sprite" value="Textures/items/coin_0"/></properties>
   <point/>
  </object>
  <object id="8" x="500" y="100" width="300" height="50">
   <properties><property name="sprite" value="Textures/items/coin_0"/></properties>
  </object>
 </objectgroup>
 <objectgroup id="3" name="GroundObject">
  <properties><property name="ground" value="Textures/Game/jungle/ground"/></properties>
  <object id="2" x="-100" y="350" width="1300" height="190"/>
  <object id="3" x="1500" y="350"><point/></object>
  <object id="4" x="1600" y="350" width="0.5" height="190"/>
 </objectgroup>
 <objectgroup id="4" name="HoleObject" offsetx="10" offsety="20" visible="0">
  <object id="5" x="1200" y="354" width="300" height="100"/>
 </objectgroup>
 <objectgroup id="5" name="Coin">
  <object id="6" x="0" y="0" width="30" height="30"/>
  <object id="7" name="spin" x="100" y="0" width="40" height="20" rotation="90" visible="0"/>
 </objectgroup>
</map>
)";

class LevelTemplateTest : public testing::Test {
protected:
  // Uses EXPECT because a fatal assertion can't be used in a function that returns a value. The
  // result may therefore be null, and callers assert on it before use.
  std::shared_ptr<TiledMap> sample() {
    std::string error;
    auto map = TiledMap::parse(kSample, "sample.tmx", error);
    EXPECT_TRUE(map) << error;
    if (map) map->resourcePath = "Maps/sample";
    return map;
  }
  Runtime rt;
};

TEST_F(LevelTemplateTest, EachObjectLayerIsAGroupAndEachObjectSitsAtItsTemplatePosition) {
  auto map = sample();
  ASSERT_TRUE(map);
  auto root = GamePlay::buildLevelTemplate(*map, rt);
  EXPECT_EQ(root->name(), "sample");
  ASSERT_EQ(root->childCount(), 4u) << "the tile layer is not built";
  const char* groups[] = {"Scenery", "GroundObject", "HoleObject", "Coin"};
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(root->child(i).name(), groups[i]);

  // The offset (10, 20) turns into (10, -20) on the group alone. Its children keep positions
  // relative to it, so HoleObject 5 is expected below without the offset.
  GameObject* holes = root->findChild("HoleObject");
  EXPECT_EQ(holes->transform().localPosition(), (Vector3{10, -20, 0})) << "at the layer's offset, y up";
  EXPECT_FALSE(holes->activeSelf()) << "a hidden layer is an inactive group";

  struct Case {
    const char* path;
    Vector3 position;
    float rotation;         // about z, counter-clockwise
    bool box;
    Vector2 size;
    // The object's own flag: HoleObject 5 stays active although its group is not.
    bool active;
  };
  // Positions are centres, while the map gives top left corners. GroundObject 2 has x -100 + 1300
  // / 2 = 550 and y -(350 + 190 / 2) = -445. Rotation turns the rectangle clockwise about its
  // corner: for spin 7 the half size (20, 10) becomes (-10, 20) with y down, which puts the centre
  // at (90, -20) and the angle at -90.
  const Case cases[] = {
      {"GroundObject/GroundObject 2", {550, -445, 0}, 0, true, {1300, 190}, true},
      {"GroundObject/GroundObject 3", {1500, -350, 0}, 0, false, {}, true},  // a point: no shape
      {"GroundObject/GroundObject 4", {1600.25f, -445, 0}, 0, false, {}, true}, // too thin for a box
      {"HoleObject/HoleObject 5", {1350, -404, 0}, 0, true, {300, 100}, true},
      {"Coin/Coin 6", {15, -15, 0}, 0, false, {}, true},  // markers carry no shape
      {"Coin/spin 7", {90, -20, 0}, -90, false, {}, false},
      {"Scenery/palm 1", {300, -350, 0}, 0, false, {}, true},
  };
  for (const Case& c : cases) {
    GameObject* o = root->findChild(c.path);
    ASSERT_NE(o, nullptr) << c.path;
    const Vector3 p = o->transform().localPosition();
    EXPECT_NEAR(p.x, c.position.x, 1e-3) << c.path;
    EXPECT_NEAR(p.y, c.position.y, 1e-3) << c.path;
    // The angle is expected as -90 and not as 270, so it must not be wrapped into 0 to 360.
    EXPECT_NEAR(o->transform().localEulerAngles().z, c.rotation, 1e-4) << c.path;
    EXPECT_EQ(o->activeSelf(), c.active) << c.path;
    auto* box = o->GetComponent<BoxCollider2D>();
    EXPECT_EQ(box != nullptr, c.box) << c.path;
    if (box && c.box) {
      EXPECT_EQ(box->size, c.size) << c.path;
      EXPECT_FALSE(box->isTrigger) << c.path << ": solid as authored; the track builder decides";
    }
  }
}

TEST_F(LevelTemplateTest, PicturesStandOnPointsTileRectanglesAndDressGroundStrips) {
  auto map = sample();
  ASSERT_TRUE(map);
  auto root = GamePlay::buildLevelTemplate(*map, rt);

  // Under the race's 0.01 scale, a look scaled by 100 shows pictures at their own size.
  GameObject* palm = root->findChild("Scenery/palm 1/Look");
  ASSERT_NE(palm, nullptr);
  EXPECT_EQ(palm->transform().localScale(), (Vector3{100, 100, 1}));
  const auto* standing = palm->GetComponent<SpriteRenderer>();
  ASSERT_NE(standing, nullptr);
  EXPECT_EQ(standing->sprite->pivot, (Vector2{0.5f, 0})) << "the picture's bottom centre is on the point";
  EXPECT_EQ(standing->sortingLayerName, "Map");

  // A rectangle, unlike a point, has its picture repeated to fill it: 300 x 50 map units are 3 x
  // 0.5 world units.
  const auto* banner = root->findChild("Scenery/Scenery 8/Look")->GetComponent<SpriteRenderer>();
  EXPECT_EQ(banner->drawMode, SpriteDrawMode::Tiled);
  EXPECT_EQ(banner->size, (Vector2{3, 0.5f})) << "the rectangle in world units";

  // The ground strip of 13 x 1.9 world units: surface on top, soil below in whole tiles, caps outside.
  GameObject* look = root->findChild("GroundObject/GroundObject 2/Look");
  ASSERT_NE(look, nullptr);
  // Reports a missing piece by name and returns null, so that the assertion after the lookups
  // stops the test before a null is used.
  auto piece = [&](const char* name) {
    GameObject* o = look->findChild(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->GetComponent<SpriteRenderer>() : nullptr;
  };
  const auto* surface = piece("Surface");
  const auto* soil = piece("Soil");
  const auto* left = piece("SurfaceLeft");
  const auto* right = piece("SurfaceRight");
  ASSERT_TRUE(surface && soil && left && right && piece("SoilLeft") && piece("SoilRight"));
  // The strip is centred on its object, so its top is half of 1.9, at 0.95. Pieces are centred on
  // their positions too, hence an edge is position plus or minus half the size.
  const float top = 1.9f / 2;
  const float surfaceTop = surface->transform().localPosition().y + surface->size.y / 2;
  const float soilTop = soil->transform().localPosition().y + soil->size.y / 2;
  EXPECT_NEAR(surfaceTop, top, 1e-4) << "the surface's top edge is the box's top";
  // Pieces that meet reach a hair (less than a logical pixel) over their shared edge, so that
  // rounding to device pixels never opens a gap between them.
  auto tucksIn = [](float edge, float nominal, float inward) {
    // The sign of inward is the direction of the overlap. For the left cap, nominal -6.5 and
    // inward 1, an edge at -6.495 passes with 0.005, an edge at exactly -6.5 fails, and so does
    // one at -6.51, which leaves a gap.
    const float by = (edge - nominal) * inward;
    return by > 1e-4f && by < 0.01f;
  };
  EXPECT_TRUE(tucksIn(soilTop, top - surface->size.y, 1)) << "the soil reaches up under the surface: " << soilTop;
  EXPECT_EQ(surface->size.x, 13);
  const float tiles = soil->size.y / soil->sprite->worldSize().y;
  EXPECT_NEAR(tiles, std::round(tiles), 1e-4) << "whole soil tiles, so the renderer's cropped row is at the bottom";
  // Whole tiles rarely add up to the exact height, so the soil may hang below the box but must not
  // end above its bottom.
  EXPECT_GE(soil->size.y + surface->size.y, 1.9f - 1e-4) << "the strip covers its box";
  const float capW = left->sprite->worldSize().x;
  EXPECT_TRUE(tucksIn(left->transform().localPosition().x + capW / 2, -6.5f, 1)) << "the left cap meets the strip";
  EXPECT_TRUE(tucksIn(right->transform().localPosition().x - capW / 2, 6.5f, -1)) << "the right cap meets the strip";
  for (const auto* tiled : {surface, soil})
    EXPECT_EQ(tiled->tileMode, SpriteTileMode::Fit) << "whole tiles across, so each cap meets a tile's edge";
  // The soil overlaps the surface's lower edge, so the surface has to be drawn in front to hide
  // the overlap.
  EXPECT_GT(surface->sortingOrder, soil->sortingOrder);
}

TEST_F(LevelTemplateTest, PlacedAsTheRacePlacesItTheGroundHoldsARacerAndTheGapDropsOne) {
  Resources::setRoots({CD_TEST_DATA_DIR});
  GameObject* level = GamePlay::loadLevelTemplate("Maps/sound", rt);
  Resources::setRoots(Resources::defaultRoots());
  ASSERT_NE(level, nullptr);
  // Places map y 350 at 2.5 - 3.5 = -1 and map x 1200 at -4 + 12 = 8, the near edge of the gap.
  level->transform().setLocalPosition({-4, 2.5f, 0});
  level->transform().setLocalScale({0.01f, 0.01f, 1});
  // Left solid, the hole's box would carry the racer over the gap.
  level->findChild("HoleObject/HoleObject 3")->GetComponent<BoxCollider2D>()->isTrigger = true; // as the track builder does

  auto racer = [&](const char* name, Vector3 at) {
    GameObject* o = rt.createObject(name);
    o->transform().setLocalPosition(at);
    auto* circle = o->AddComponent<CircleCollider2D>();
    circle->radius = 0.3f;
    // The circle's lowest point is 0.27 - 0.3 = -0.03 from the object's origin, so a racer resting
    // on ground at -1 has its origin at -0.97. Frozen rotation keeps the off-centre circle from
    // rolling, which would change that height.
    circle->offset = {0, 0.27f};
    o->AddComponent<Rigidbody2D>()->freezeRotation = true;
    return o;
  };
  GameObject* onGround = racer("Start", {-3.5f, -0.9f, 0});
  GameObject* overGap = racer("OverGap", {9.5f, 0, 0}); // the gap runs from world x 8 to 11
  // One and a half seconds of fixed frames: enough to settle from a start just above the ground,
  // or to fall past -2.5 in the gap.
  for (int i = 0; i < 90; ++i) rt.frame(1.0f / 60);
  EXPECT_NEAR(onGround->transform().position().y, -0.97f, 0.02f)
      << "its circle rests on the ground line at world y -1 (map y 350)";
  EXPECT_LT(overGap->transform().position().y, -2.5f) << "nothing holds a racer over the gap";
}

TEST_F(LevelTemplateTest, LoadingPlacesTheTemplateUnderItsParentOrFailsWithOneLine) {
  std::vector<std::string> lines;
  // The sink holds a reference to the local list, so it must be reset before the test can return.
  Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  Resources::setRoots({CD_TEST_DATA_DIR});
  GameObject* parent = rt.createObject("Race");
  GameObject* level = GamePlay::loadLevelTemplate("Maps/sound", rt, parent);
  GameObject* missing = GamePlay::loadLevelTemplate("Maps/no_such_level", rt);
  Resources::setRoots(Resources::defaultRoots());
  Log::setSink({});
  Log::forgetOnceKeys();

  ASSERT_NE(level, nullptr);
  EXPECT_EQ(level->parent(), parent);
  EXPECT_TRUE(level->activeInHierarchy());
  EXPECT_EQ(missing, nullptr);
  // One line for both calls together: the good load must stay silent and the failed one must not
  // report twice.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Maps/no_such_level\""), std::string::npos) << lines[0];
}

} // namespace

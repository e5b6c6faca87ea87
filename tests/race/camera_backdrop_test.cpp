/*
 * Checks frame by frame what the race view shows: a camera that trails the player, and a backdrop
 * of three layers, each on two tiles, that picks its pictures by world, scrolls and moves with the
 * camera. Both fixtures build a small scene by hand, advance it with driver->step and read
 * positions afterwards. The first step after creating an object serves as its start-up, so the
 * world and the layer speed are set before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/scene_loader.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "race/animals.h"
#include "race/background.h"
#include "race/bg.h"
#include "race/camera_controller.h"
#include "race_fixture.h"

using GamePlay::Animals;
using GamePlay::Background;
using GamePlay::BG;
using GamePlay::CameraController;
using platform::GameObject;
using platform::Vector3;

class CameraFollowTest : public RaceViewFixture {
protected:
  void SetUp() override {
    setUpRace("start_line");
    animals = runtime().createObject("Animals")->AddComponent<Animals>();
    animals->setRunning(false); // the racers stay where the test puts them
    camera = runtime().createObject("Main Camera");
    camera->transform().setLocalPosition({0, 0, -10});
    camera->AddComponent<platform::Camera>();
    camera->AddComponent<CameraController>();
  }
  void putPlayerAt(float x, float y) { animals->getAnimal(0)->transform().setLocalPosition({x, y, 0}); }
  Animals* animals = nullptr;
  GameObject* camera = nullptr;
};

TEST_F(CameraFollowTest, WaitsUntilThePlayerPassesMinusOneThenKeepsItOneUnitLeftOfCentre) {
  // The player already stands past -1, so a camera that followed in its first update would be at x
  // 3, not 0.
  putPlayerAt(2, 0.5f);
  driver->step(); // the first update only finds the player
  EXPECT_EQ(camera->transform().localPosition(), (Vector3{0, 0, -10}));

  struct Step {
    float playerX, playerY;
    Vector3 camera;
  };
  // The rows run in order on one camera, so each builds on the last: -1 + 1 = 0 is where the
  // camera already stands, 4.25 + 1 = 5.25 moves it, and the last row expects that 5.25 to be
  // kept.
  const std::vector<Step> steps{
      {-1.5f, 0.3f, {0, 0, -10}},   // not yet at -1: the camera waits
      {-1.0f, 0.3f, {0, 0, -10}},   // at -1 it follows: player x + 1
      {4.25f, 1.8f, {5.25f, 0, -10}}, // a jump does not lift the view
      {-2.0f, 0.0f, {5.25f, 0, -10}}, // sent back behind -1 (revival): the camera stays
  };
  for (const Step& s : steps) {
    putPlayerAt(s.playerX, s.playerY);
    driver->step();
    const Vector3 c = camera->transform().localPosition();
    EXPECT_NEAR(c.x, s.camera.x, 1e-5f) << "player at " << s.playerX;
    EXPECT_EQ(c.y, s.camera.y) << "player at " << s.playerX;
    EXPECT_EQ(c.z, s.camera.z) << "player at " << s.playerX;
  }
}

class BackdropTest : public RaceViewFixture {
protected:
  void SetUp() override {
    setUpRace();
    camera = runtime().createObject("Main Camera");
    camera->transform().setLocalPosition({0, 0, -10});
    camera->AddComponent<platform::Camera>();
  }
  Background* makeBackground() {
    GameObject* o = platform::Instantiate("Race/Background");
    return o ? o->GetComponent<Background>() : nullptr;
  }
  // Any value but 1 gives the second tile. The pointer may be null, so the picture test asserts it
  // before use.
  static GameObject* tile(const BG& layer, int which) { return (which == 1 ? layer.bg1 : layer.bg2).get(); }
  GameObject* camera = nullptr;
};

TEST_F(BackdropTest, EachWorldPutsItsPicturesOnBothTilesAtTheirHeights) {
  struct Case {
    int world;
    const char* name;
    float middleY, nearY; // world units
  };
  const std::vector<Case> cases{
      {0, "jungle", -1.15f, -1.78f},
      {1, "southpole", -0.74f, -1.73f},
      {2, "desert", 0.0f, -0.88f},
      {3, "volcano", -1.31f, -2.12f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set before the backdrop is made and stepped, since its pictures and heights depend on the
    // world.
    Attr::currentWorld = c.world;
    Background* bg = makeBackground();
    ASSERT_NE(bg, nullptr);
    driver->step();
    const std::string base = std::string("Textures/Game/") + c.name;
    // The names overlap: bg1 and bg2 on the Background are layers, while bg1 and bg2 on a BG are
    // its two tiles.
    const std::vector<std::pair<const BG*, std::pair<std::string, float>>> layers{
        {bg->bg0.get(), {base + "/bg", 0.0f}}, {bg->bg1.get(), {base + "/bg1", c.middleY}}, {bg->bg2.get(), {base + "/bg2", c.nearY}}};
    for (const auto& [layer, want] : layers) {
      ASSERT_NE(layer, nullptr);
      for (int t : {1, 2}) {
        GameObject* o = tile(*layer, t);
        ASSERT_NE(o, nullptr);
        auto* renderer = o->GetComponent<platform::SpriteRenderer>();
        ASSERT_TRUE(renderer && renderer->sprite && renderer->sprite->texture);
        EXPECT_EQ(renderer->sprite->texture->name(), want.first) << o->path();
        EXPECT_NEAR(o->transform().localPosition().y, want.second, 1e-5f) << o->path();
      }
    }
    platform::Destroy(&bg->gameObject());
    driver->step();
  }
}

TEST_F(BackdropTest, TilesScrollAtTheLayerSpeedAndLeapFrogEightUnits) {
  Background* bg = makeBackground();
  ASSERT_NE(bg, nullptr);
  BG& layer = *bg->bg2;
  layer.speedX = 3; // 0.05 units a frame
  GameObject* first = tile(layer, 1);
  GameObject* second = tile(layer, 2);
  driver->step(); // start: the layer takes its speed
  // Ten frames in all at 3 / 60 = 0.05 move both tiles 0.5 left: 0 to -0.5 and 8 to 7.5.
  driver->step(9);
  EXPECT_NEAR(first->transform().localPosition().x, -0.5f, 1e-4f);
  EXPECT_NEAR(second->transform().localPosition().x, 7.5f, 1e-4f);

  // 170 frames make 8.5 units. The second tile is at 8 - 8.5 = -0.5; the first would be at -8.5
  // and has leapt 16, twice the spacing, to 7.5.
  driver->step(160); // the first tile has passed -8 and gone to the right of the second
  EXPECT_NEAR(second->transform().localPosition().x, -0.5f, 1e-3f);
  EXPECT_NEAR(first->transform().localPosition().x, 7.5f, 1e-3f);

  // 340 frames make 17 units, and by now each tile has leapt once: 0 - 17 + 16 = -1 and 8 - 17 +
  // 16 = 7.
  driver->step(170); // and the second in its turn
  EXPECT_NEAR(first->transform().localPosition().x, -1.0f, 1e-3f);
  EXPECT_NEAR(second->transform().localPosition().x, 7.0f, 1e-3f);

  bg->setRuning(false);
  driver->step(30);
  EXPECT_NEAR(first->transform().localPosition().x, -1.0f, 1e-3f) << "a stopped backdrop stays put";
  EXPECT_NEAR(second->transform().localPosition().x, 7.0f, 1e-3f);
  bg->setRuning(true);
  // One frame adds 0.05; the 30 stopped frames are not made up.
  driver->step();
  EXPECT_NEAR(first->transform().localPosition().x, -1.05f, 1e-3f) << "and goes on where it stopped";
}

TEST_F(BackdropTest, TravelsWithTheCameraKeepingItsDepth) {
  Background* bg = makeBackground();
  ASSERT_NE(bg, nullptr);
  // The depth 2 differs from the camera's -10, so copying the whole camera position would show.
  bg->transform().setLocalPosition({0, 0, 2});
  driver->step();
  camera->transform().setLocalPosition({12.3f, 0.5f, -10});
  driver->step();
  EXPECT_EQ(bg->transform().localPosition(), (Vector3{12.3f, 0.5f, 2}));
}

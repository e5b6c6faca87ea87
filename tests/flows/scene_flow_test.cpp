/*
 * Loads the game's scenes in a headless driver and checks that each brings up its screen
 * controller, that the event bus and the player's selection outlive scene changes, and that taps
 * lead from the map to the shop. The fixture gives each test its own memory preferences, reset
 * Screen and Attr statics and a new driver. A scene change asked for through Scenes::Load or a tap
 * needs frames to be stepped before its result can be checked. The final test follows the whole
 * path, including a dialog that must keep input from the board beneath it.
 */
#include <gtest/gtest.h>

#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "core/scenes.h"
#include "input/input_controller.h"
#include "input/screen_point.h"
#include "platform/app/headless_driver.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/prefs/prefs.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"
#include "race/game_screen.h"
#include "screens/board_level.h"
#include "screens/level_screen.h"
#include "screens/main_menu_screen.h"
#include "screens/map_screen.h"
#include "screens/shop_screen.h"

namespace {

using platform::HeadlessDriver;
using platform::Prefs;
using platform::Screen;

class SceneFlowTest : public testing::Test {
protected:
  void SetUp() override {
    Prefs::setBackend(platform::makeMemoryPrefs());
    // Screen and Attr are static, so values from an earlier test would otherwise show up in the
    // checks.
    Screen::reset();
    Attr::reset();
    std::string error;
    auto loaded = platform::loadProjectSettings(error);
    ASSERT_TRUE(loaded) << error;
    driver = std::make_unique<HeadlessDriver>(*loaded);
  }
  void TearDown() override {
    // The driver goes first, so objects destroyed with it still find the memory backend in place.
    driver.reset();
    Prefs::setBackend(nullptr);
  }
  std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(SceneFlowTest, GameStartsOnTheMainMenuWithBusScreenSetupAndFirstRunValues) {
  ASSERT_TRUE(driver->loadScene(Scenes::MAIN_MENU));
  EXPECT_NE(EventManager::instance.get(), nullptr);
  EXPECT_NE(driver->get<MainMenuScreen>("MainMenuScreen"), nullptr);

  EXPECT_EQ(Screen::requestedWidth(), 800);
  EXPECT_EQ(Screen::requestedHeight(), 480);
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_EQ(Screen::sleepTimeout(), Screen::NeverSleep);
  EXPECT_EQ(Screen::orientation(), platform::ScreenOrientation::LandscapeLeft);
  EXPECT_TRUE(Screen::autorotateToLandscapeLeft());
  EXPECT_TRUE(Screen::autorotateToLandscapeRight());
  EXPECT_FALSE(Screen::autorotateToPortrait());
  auto* camera = driver->get<platform::Camera>("Main Camera");
  ASSERT_NE(camera, nullptr);
  // 800 / 480 is 1.6667, the aspect of the requested screen size.
  EXPECT_NEAR(camera->aspect, 1.6666666f, 1e-5f);

  // Neither the fixture nor this test calls InitData, so these values come from loading the menu.
  // The key count is exact: storing one more key on first run changes it.
  EXPECT_EQ(Data::getData(Data::KEY_COIN), 1000);
  EXPECT_EQ(Prefs::backend().all().size(), 97u);
}

TEST_F(SceneFlowTest, EveryScreenLoadsByNameAndKeepsTheFirstBus) {
  ASSERT_TRUE(driver->loadScene(Scenes::MAIN_MENU));
  // Kept as a plain address to compare identity: a replacement bus would fail even if it behaved
  // the same.
  EventManager* bus = EventManager::instance.get();
  // get<T> needs its type at compile time, so each row carries a captureless lambda that converts
  // to this function pointer.
  struct Screenful {
    const char* scene;
    const char* controller;
    bool (*present)(HeadlessDriver&);
  } screens[] = {
      {Scenes::MAP, "MapScreen", [](HeadlessDriver& d) { return d.get<MapScreen>("MapScreen") != nullptr; }},
      {Scenes::LEVEL, "LevelScreen", [](HeadlessDriver& d) { return d.get<LevelScreen>("LevelScreen") != nullptr; }},
      {Scenes::SHOP, "ShopScreen", [](HeadlessDriver& d) { return d.get<ShopScreen>("ShopScreen") != nullptr; }},
      {Scenes::GAME, "GameScreen",
       [](HeadlessDriver& d) { return d.get<GamePlay::GameScreen>("GameScreen") != nullptr; }},
      {Scenes::MAIN_MENU, "MainMenuScreen",
       [](HeadlessDriver& d) { return d.get<MainMenuScreen>("MainMenuScreen") != nullptr; }},
  };
  // The list ends by returning to the main menu, which checks the bus against a second load of the
  // scene that first supplied it.
  for (const auto& s : screens) {
    Scenes::Load(s.scene);
    driver->step(1);
    EXPECT_FALSE(driver->runtime().sceneLoadFailed()) << s.scene;
    EXPECT_EQ(driver->runtime().activeScene().name(), s.scene);
    EXPECT_TRUE(s.present(*driver)) << s.scene << " should hold its " << s.controller;
    EXPECT_EQ(EventManager::instance.get(), bus) << "after loading " << s.scene;
  }
}

TEST_F(SceneFlowTest, SelectionSurvivesSceneLoads) {
  ASSERT_TRUE(driver->loadScene(Scenes::MAIN_MENU));
  Attr::currentWorld = 2;
  Attr::currentLevel = 14;
  Attr::currentSkills = {-1, -1, -1};
  Scenes::Load(Scenes::GAME);
  // The selection is read after the race scene has loaded and run, so a reset during its start-up
  // would be caught.
  driver->step(2);
  EXPECT_EQ(Attr::currentWorld, 2);
  EXPECT_EQ(Attr::currentLevel, 14);
  EXPECT_EQ(Attr::currentSkills[0], -1);
}

TEST_F(SceneFlowTest, EveryGameSceneFileBuilds) {
  // Broken scene content shows here instead of at the player's first tap.
  for (const char* scene : {Scenes::MAIN_MENU, Scenes::MAP, Scenes::LEVEL, Scenes::SHOP, Scenes::GAME}) {
    // Builds straight from the scene file without stepping, and a failure reports the builder's
    // own error text.
    auto built = platform::buildSceneFile(driver->runtime(), scene);
    EXPECT_TRUE(built.ok()) << built.error;
  }
}

} // namespace

namespace {

/// What the player taps for level `index` under `object`, if the board built it.
platform::GameObject* levelCell(platform::GameObject& object, int index) {
  // Searches depth first, testing the object itself before its children, and returns the first
  // match or null. Indices count from 0, so 3 is the fourth level.
  if (auto* cell = object.GetComponent<LevelClickListener>(); cell && cell->levelIndex == index) return &object;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    if (auto* found = levelCell(object.child(i), index)) return found;
  return nullptr;
}

// Null covers both a missing board and a missing cell; tapAt reports either as a failed assertion.
platform::GameObject* boardCell(HeadlessDriver& driver, int index) {
  auto* board = driver.runtime().findObjectOfType<BoardLevel>();
  return board ? levelCell(board->gameObject(), index) : nullptr;
}

} // namespace

TEST_F(SceneFlowTest, MapThroughAWorldAndALevelReachesTheShopWithTheSelectionSet) {
  // This test starts on the map, so it sets up the data and the event bus that the main menu would
  // have provided.
  Data::InitData();
  driver->runtime().createObject("EventManager")->AddComponent<EventManager>(); // the first screen's
  // The value 2 opens worlds 0 and 1, and the 6 stored for world 1 puts level index 3 within
  // reach.
  Data::saveData(Data::KEY_WORLD_MAP, 2);
  Data::saveData(Data::key(Data::KEY_LEVEL, 1), 6);
  // Finds where a camera shows the object and taps there, so the tap takes the normal input path.
  // A failed ASSERT leaves only this lambda; the checks after each call stop the test.
  auto tapAt = [&](platform::GameObject* object, const char* what) {
    ASSERT_NE(object, nullptr) << what;
    const auto at = virtualPointOf(driver->runtime(), *object);
    ASSERT_TRUE(at) << "no camera shows the " << what;
    driver->tap(*at);
    driver->step(2);
  };
  // Steps at most 120 frames and returns the scene reached, so a failed comparison names where the
  // flow got stuck.
  auto waitFor = [&](const std::string& scene) {
    for (int i = 0; i < 120 && driver->runtime().activeScene().name() != scene; ++i) driver->step(1);
    return driver->runtime().activeScene().name();
  };

  ASSERT_TRUE(driver->loadScene(Scenes::MAP));
  driver->step(60); // the strip opens on the newest open world, world 1
  tapAt(driver->find("Maps/World1"), "second world");
  ASSERT_EQ(waitFor(Scenes::LEVEL), Scenes::LEVEL);
  EXPECT_EQ(Attr::currentWorld, 1);

  driver->step(60); // the board's pop-in
  auto* board = driver->get<LevelScreen>("LevelScreen");
  ASSERT_NE(board, nullptr);
  board->WatchRewardVideoAds();
  driver->step(40);
  // InputController::Name tells who holds the input. The dialog must own it before the tap, or the
  // blocked case is not being tested.
  ASSERT_EQ(InputController::Name, "dialog");
  tapAt(boardCell(*driver, 3), "fourth level's cell");
  // Sixty frames give a wrongly accepted tap time to show up as a scene change.
  driver->step(60);
  EXPECT_EQ(driver->runtime().activeScene().name(), Scenes::LEVEL) << "a cell under the open dialog opened the shop";

  driver->pressKey(platform::KeyCode::Escape); // the back key closes the dialog
  driver->step(40);
  ASSERT_EQ(InputController::Name, "levels_screen");
  // The same cell works once the board has the input back, which shows that the dialog blocked the
  // first tap and not a missed position.
  tapAt(boardCell(*driver, 3), "fourth level's cell");
  ASSERT_EQ(waitFor(Scenes::SHOP), Scenes::SHOP) << "the board shrinks, then the shop opens";
  EXPECT_EQ(Attr::currentWorld, 1);
  EXPECT_EQ(Attr::currentLevel, 3);
}

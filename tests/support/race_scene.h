#pragma once
// The real race scene for tests, over a fixture track searched before the game's own assets.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/attr.h"
#include "core/data.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"
#include "race/game_screen.h"

namespace testsupport {

/// A test of the race scene: resetForRace(), then whatever the test changes from a fresh game
/// (records, world, level), then openRace().
class RaceSceneTest : public testing::Test {
protected:
  /// Process-wide state as a fresh game has it: recorded audio, tests/race/data/`folder` searched
  /// before the game's assets, the game's defaults on a memory store, default attributes and the
  /// input on the screen.
  void resetForRace(const std::string& folder = "Track") {
    driver.reset(); // one runtime at a time
    platform::Audio::useRecorder();
    platform::Resources::clearCache();
    auto roots = platform::Resources::defaultRoots();
    roots.insert(roots.begin(), std::string(CD_TEST_DATA_DIR) + "/" + folder);
    platform::Resources::setRoots(roots);
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    Attr::reset();
    InputController::Name.clear();
    InputController::IsScreen = true;
  }
  /// A headless runtime with the game's project settings and the race scene loaded in it.
  void openRace() {
    std::string error;
    auto settings = platform::loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<platform::HeadlessDriver>(*settings);
    ASSERT_TRUE(driver->loadScene("GameScene"));
    screen = driver->get<GamePlay::GameScreen>("GameScreen");
    ASSERT_NE(screen, nullptr);
  }
  /// Runs the race a frame, then finishes it with these figures on a cleared audio log.
  void finishRaceWith(int score, int gold, float time) {
    screen->resumeGame();
    driver->step(1);
    screen->m_score = score;
    screen->m_gold = gold;
    screen->m_time = time;
    platform::Audio::clearEvents();
    screen->finishGame();
  }
  void TearDown() override {
    driver.reset();
    platform::Resources::clearCache();
    platform::Resources::setRoots(platform::Resources::defaultRoots());
    platform::Prefs::setBackend(nullptr);
    Attr::reset();
  }

  std::unique_ptr<platform::HeadlessDriver> driver;
  GamePlay::GameScreen* screen = nullptr;
};

} // namespace testsupport

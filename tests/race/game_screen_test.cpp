#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/game_screen.h"
#include "race/task_bar.h"
#include "toolkit/animation.h"

namespace {

using namespace platform;
using GamePlay::GameScreen;
using platform::TimelineEvent;

TEST(GameScreenMapTest, LevelIndexPicksTheWorldsTemplate) {
  struct Case {
    int world, level;
    const char* path;
  };
  const Case cases[] = {
      {0, 0, "Maps/jungle1"}, {2, 9, "Maps/desert1"}, {1, 5, "Maps/southpole4"},
      {3, 14, "Maps/volcano5"}, {0, 3, "Maps/jungle2"}, {2, 8, "Maps/desert5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameScreen::mapPath(c.world, c.level), c.path) << "world " << c.world << ", level " << c.level;
}

/// The real race scene over a short flat fixture track (tests/race/data/Track).
class GameScreenTest : public testing::Test {
protected:
  void SetUp() override { start("Track"); }
  void start(const std::string& dataFolder, int world = 0, int level = 0) {
    driver.reset(); // one runtime at a time
    Audio::useRecorder();
    Resources::clearCache();
    auto roots = Resources::defaultRoots();
    roots.insert(roots.begin(), std::string(CD_TEST_DATA_DIR) + "/" + dataFolder);
    Resources::setRoots(roots);
    Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    Attr::reset();
    Attr::currentWorld = world;
    Attr::currentLevel = level;
    InputController::Name.clear();
    InputController::IsScreen = true;
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<HeadlessDriver>(*settings);
    Log::setSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    ASSERT_TRUE(driver->loadScene("GameScene"));
    screen = driver->get<GameScreen>("GameScreen");
  }
  void TearDown() override {
    Log::setSink(nullptr);
    driver.reset();
    Resources::clearCache();
    Resources::setRoots(Resources::defaultRoots());
  }
  GamePlay::Animal* player() {
    GameObject* o = screen->getAnimal(0);
    return o ? o->GetComponent<GamePlay::Animal>() : nullptr;
  }
  bool logged(const std::string& text) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  std::unique_ptr<HeadlessDriver> driver;
  GameScreen* screen = nullptr;
  std::vector<std::string> logLines;
};

TEST_F(GameScreenTest, FreezesAfterTheFirstFrameThenResumeRunsTheClock) {
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->mapObject);
  EXPECT_FALSE(screen->isPrepare);
  EXPECT_FALSE(screen->isRunning);
  EXPECT_EQ(InputController::Name, "dialog");
  ASSERT_NE(player(), nullptr);
  EXPECT_FALSE(player()->isRunning);
  // The start-up frame counted.
  EXPECT_NEAR(screen->m_time, 1.0f / 60, 1e-5f);

  driver->step(30);
  EXPECT_NEAR(screen->m_time, 1.0f / 60, 1e-5f) << "the clock must not count while frozen";

  screen->resumeGame();
  EXPECT_EQ(InputController::Name, "gamescreen");
  EXPECT_TRUE(player()->isRunning);
  driver->step(60);
  EXPECT_NEAR(screen->m_time, 61.0f / 60, 1e-4f);
  auto* bar = driver->get<GamePlay::TaskBar>("TaskBar");
  ASSERT_NE(bar, nullptr);
  EXPECT_FLOAT_EQ(bar->time, screen->m_time);
  // The player has run ahead of its start line.
  EXPECT_GT(screen->getAnimal(0)->transform().localPosition().x, -3.5f + 1);
}

TEST_F(GameScreenTest, PauseStopsClockRacersAndTrackAnimationsResumeRestartsThem) {
  screen->resumeGame();
  driver->step(10);
  screen->pauseGame();
  const float t = screen->m_time;
  ASSERT_TRUE(screen->pauseLayer);
  EXPECT_TRUE(screen->pauseLayer->activeSelf());
  EXPECT_EQ(InputController::Name, "dialog");
  EXPECT_FALSE(player()->isRunning);
  ASSERT_GT(screen->coinLayer->childCount(), 0u);
  auto* spin = screen->coinLayer->child(0).GetComponent<Animation>();
  ASSERT_NE(spin, nullptr);
  EXPECT_FALSE(spin->isRunning);
  driver->step(20);
  EXPECT_FLOAT_EQ(screen->m_time, t);

  screen->resumeGame();
  EXPECT_FALSE(screen->pauseLayer->activeSelf());
  EXPECT_TRUE(spin->isRunning);
  EXPECT_TRUE(player()->isRunning);
  driver->step(1);
  EXPECT_GT(screen->m_time, t);
}

TEST_F(GameScreenTest, BackKeyPausesWhileRacingAndResumesFromThePauseOverlay) {
  // Frozen before the start: the back key changes nothing here.
  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  EXPECT_FALSE(screen->pauseLayer->activeSelf());

  screen->resumeGame();
  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  EXPECT_FALSE(screen->isRunning);
  EXPECT_TRUE(screen->pauseLayer->activeSelf());

  driver->pressKey(KeyCode::Backspace);
  driver->step(2);
  EXPECT_TRUE(screen->isRunning);
  EXPECT_FALSE(screen->pauseLayer->activeSelf());
  EXPECT_EQ(InputController::Name, "gamescreen");
}

TEST_F(GameScreenTest, LeavingTheAppPausesARunningRaceAndNothingElse) {
  enum class State { WaitingToStart, Racing, Paused, Finished };
  struct Case {
    const char* what;
    State state;
    bool pausedAfter; // paused with the pause overlay once focus is back
  };
  const Case cases[] = {
      {"before the start", State::WaitingToStart, false},
      {"racing", State::Racing, true},
      {"already paused", State::Paused, true},
      {"after the finish", State::Finished, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("Track");
    if (c.state != State::WaitingToStart) screen->resumeGame();
    driver->step(5);
    if (c.state == State::Paused) screen->pauseGame();
    if (c.state == State::Finished) screen->finishGame();
    const std::string modeBefore = InputController::Name;
    logLines.clear();

    // Played through the input timeline, as --input and a window deliver it.
    auto& timeline = driver->timeline();
    timeline.add({driver->frame(), TimelineEvent::Kind::FocusLost, {}, KeyCode::Escape});
    timeline.add({driver->frame() + 30, TimelineEvent::Kind::FocusGained, {}, KeyCode::Escape});
    driver->step(1);
    if (c.state == State::Racing) {
      EXPECT_FALSE(screen->isRunning) << "expected the race to pause as soon as focus is lost";
      const float t = screen->m_time;
      const float x = screen->getAnimal(0)->transform().position().x;
      driver->step(20);
      EXPECT_EQ(screen->m_time, t) << "the clock runs while the app is away";
      EXPECT_NEAR(screen->getAnimal(0)->transform().position().x, x, 1e-4f) << "the player runs unattended";
    }
    driver->step(40);
    EXPECT_EQ(screen->isRunning, false);
    EXPECT_EQ(screen->pauseLayer->activeSelf(), c.pausedAfter)
        << "expected the pause overlay " << (c.pausedAfter ? "shown" : "hidden");
    if (!c.pausedAfter) {
      EXPECT_EQ(InputController::Name, modeBefore);
    }
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Pause true"), 1);
    // The pause came with the loss, so coming back finds the race no longer running.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Pause"), 0);
  }
}

TEST_F(GameScreenTest, FocusComingBackToARunningRacePausesIt) {
  // A platform may report only the return; the race is paused then.
  screen->resumeGame();
  driver->step(5);
  driver->runtime().sendApplicationFocus(true);
  EXPECT_FALSE(screen->isRunning);
  EXPECT_TRUE(screen->pauseLayer->activeSelf());
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Pause"), 1);
}

TEST_F(GameScreenTest, TapStartsTheFrozenRaceButNeverLeavesAPause) {
  const Vector2 middle{400, 240};
  driver->tap(middle);
  driver->step(2);
  ASSERT_TRUE(screen->isRunning) << "a tap on the race frozen at its start line starts it";
  EXPECT_EQ(InputController::Name, "gamescreen");

  driver->step(10);
  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  ASSERT_TRUE(screen->pauseLayer->activeSelf());
  for (int i = 0; i < 3; ++i) {
    driver->tap(middle);
    driver->step(3);
  }
  EXPECT_FALSE(screen->isRunning) << "a tap anywhere resumed the paused race";
  EXPECT_TRUE(screen->pauseLayer->activeSelf());

  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  EXPECT_TRUE(screen->isRunning) << "the back key resumes from the pause overlay";
}

TEST_F(GameScreenTest, TapJumpsThePlayerOnlyWhenRacingAndNotTakenByAButton) {
  struct Case {
    const char* what;
    bool racing, isScreen, jumps;
  };
  const Case cases[] = {
      {"racing, free tap", true, true, true},
      {"racing, tap on a button", true, false, false},
      {"frozen before the start", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    start("Track");
    if (c.racing) screen->resumeGame();
    driver->step(30); // land on the ground
    const int before = player()->stepJump;
    InputController::IsScreen = c.isScreen;
    driver->pressKey(KeyCode::Space);
    driver->step(1);
    EXPECT_EQ(player()->stepJump, c.jumps ? before - 1 : before)
        << "expected " << (c.jumps ? "a jump" : "no jump") << ", stepJump " << before << " -> " << player()->stepJump;
  }
}

TEST_F(GameScreenTest, FinishLogsTheFiguresOnceAndPlaysTheLosingTuneForLastPlace) {
  screen->resumeGame();
  driver->step(1);
  screen->m_score = 35;
  screen->m_gold = 4;
  screen->m_time = 12.5f;
  Audio::clearEvents();
  screen->finishGame();
  screen->finishGame();
  EXPECT_FALSE(screen->isRunning);
  EXPECT_EQ(InputController::Name, "dialog");
  // The player starts behind all seven rivals: place 8, no star.
  const auto finished = std::count_if(logLines.begin(), logLines.end(),
                                      [](const std::string& l) { return l.rfind("Race finished", 0) == 0; });
  EXPECT_EQ(finished, 1);
  EXPECT_TRUE(logged("score=35 place=8 gold=4 time=12.5 stars=0"));
  bool thua = false, votay = false;
  for (const AudioEvent& e : Audio::events()) {
    thua |= e.kind == AudioEvent::Kind::Play && e.clip == "Sounds/thua";
    votay |= e.kind == AudioEvent::Kind::Play && e.clip == "Sounds/votay";
  }
  EXPECT_TRUE(thua);
  EXPECT_FALSE(votay);
}

TEST_F(GameScreenTest, AMapThatCannotLoadGoesBackToTheWorldMapWithOneLine) {
  logLines.clear();
  start("BrokenMap", 2, 2); // Maps/desert3 does not parse
  driver->step(2);
  EXPECT_EQ(driver->runtime().activeScene().name(), "MapScene");
  const auto aboutMap = std::count_if(logLines.begin(), logLines.end(),
                                      [](const std::string& l) { return l.find("desert3") != std::string::npos; });
  EXPECT_EQ(aboutMap, 1) << "expected one line about the map, got " << aboutMap;
}

} // namespace

#include <gtest/gtest.h>

#include "core/attr.h"
#include "core/data.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/prefs/prefs.h"
#include "race/auto_player.h"
#include "race/game_screen.h"

namespace {

using namespace platform;

struct MapCase {
  int world;
  int template_;
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << "world " << c.world << " template " << c.template_; }

std::string nameOf(const testing::TestParamInfo<MapCase>& info) {
  static const char* worlds[] = {"jungle", "southpole", "desert", "volcano"};
  return std::string(worlds[info.param.world]) + std::to_string(info.param.template_);
}

/// A whole race on every level map, driven by the bot, as `--autoplay` runs it.
class RaceOnEveryMap : public testing::TestWithParam<MapCase> {
protected:
  void SetUp() override {
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    Audio::useRecorder();
  }
  void TearDown() override {
    Audio::shutdown();
    Prefs::setBackend(nullptr);
    Attr::reset();
  }
};

TEST_P(RaceOnEveryMap, BotFinishesTheRace) {
  // The first level index of each world that uses the template.
  static const int levelFor[6] = {0, 0, 1, 2, 5, 8};
  Attr::currentWorld = GetParam().world;
  Attr::currentLevel = levelFor[GetParam().template_];
  std::string error;
  auto settings = loadProjectSettings(error);
  ASSERT_TRUE(settings) << error;
  HeadlessDriver driver(*settings);
  ASSERT_TRUE(driver.loadScene("GameScene"));
  auto* screen = driver.runtime().findObjectOfType<GamePlay::GameScreen>();
  ASSERT_NE(screen, nullptr) << "the race did not start (its map failed to load?)";
  auto* bot = screen->gameObject().AddComponent<GamePlay::AutoPlayer>();

  constexpr int kLimit = 60 * 240; // four minutes of race
  for (int frame = 0; frame < kLimit && !GamePlay::AutoPlayer::finished; ++frame) driver.step(1);
  ASSERT_TRUE(GamePlay::AutoPlayer::finished) << "no finish within four minutes; the bot jumped " << bot->jumps()
                                              << " times and reached x = "
                                              << screen->getAnimal(0)->transform().position().x;
  const auto& r = *GamePlay::AutoPlayer::finished;
  EXPECT_GE(r.place, 1);
  EXPECT_LE(r.place, 8);
  EXPECT_GT(r.time, 10.0f) << "a whole track takes longer than that";
}

std::vector<MapCase> everyMap() {
  std::vector<MapCase> cases;
  for (int w = 0; w < 4; ++w)
    for (int t = 1; t <= 5; ++t) cases.push_back({w, t});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Maps, RaceOnEveryMap, testing::ValuesIn(everyMap()), nameOf);

/// World 0 level 0 with the bot, paused by the player in the middle of the race.
class BotAndPause : public testing::Test {
protected:
  void SetUp() override {
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    Audio::useRecorder();
    Attr::reset();
  }
  void TearDown() override {
    Audio::shutdown();
    Prefs::setBackend(nullptr);
    Attr::reset();
  }
};

TEST_F(BotAndPause, BotWaitsOutThePlayersPauseAndReportsOnlyTheFinish) {
  std::string error;
  auto settings = loadProjectSettings(error);
  ASSERT_TRUE(settings) << error;
  HeadlessDriver driver(*settings);
  ASSERT_TRUE(driver.loadScene("GameScene"));
  auto* screen = driver.runtime().findObjectOfType<GamePlay::GameScreen>();
  ASSERT_NE(screen, nullptr);
  auto* bot = screen->gameObject().AddComponent<GamePlay::AutoPlayer>();
  driver.step(200);
  ASSERT_TRUE(screen->isRunning) << "the bot starts the race";

  driver.pressKey(KeyCode::Escape);
  driver.step(2);
  ASSERT_FALSE(screen->isRunning);
  const float x = screen->getAnimal(0)->transform().position().x;
  const int jumps = bot->jumps();
  driver.step(300);
  EXPECT_FALSE(GamePlay::AutoPlayer::finished) << "expected no result during a pause, got place "
                                               << GamePlay::AutoPlayer::finished->place;
  EXPECT_FALSE(screen->isRunning) << "the bot left the player's pause";
  EXPECT_EQ(bot->jumps(), jumps);
  EXPECT_NEAR(screen->getAnimal(0)->transform().position().x, x, 1e-4f);

  driver.pressKey(KeyCode::Escape); // the player resumes
  for (int frame = 0; frame < 60 * 240 && !GamePlay::AutoPlayer::finished; ++frame) driver.step(1);
  ASSERT_TRUE(GamePlay::AutoPlayer::finished) << "the bot stopped racing after the pause";
  EXPECT_TRUE(screen->isFinished());
  EXPECT_EQ(GamePlay::AutoPlayer::finished->place, screen->finishPlace());
  EXPECT_GT(GamePlay::AutoPlayer::finished->time, 10.0f);
  EXPECT_FLOAT_EQ(GamePlay::AutoPlayer::finished->time, screen->m_time);
}

} // namespace

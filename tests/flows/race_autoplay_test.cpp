/*
 * Drives whole races in a headless runtime by adding an AutoPlayer to the loaded screen and
 * stepping frames until the static AutoPlayer::finished holds a result. Preferences, audio, the
 * log sink and the Attr selection are process-wide, so the fixtures install test versions before a
 * race and undo them afterwards. The selection is written before GameScene loads, because loading
 * starts the race. One fixture tallies what happens in each frame and checks the final score and
 * gold against it, and the last test runs the built executable through a shell.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/attr.h"
#include "core/data.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/auto_player.h"
#include "race/bullet.h"
#include "race/button_skills.h"
#include "race/game_screen.h"

namespace {

using namespace platform;

struct MapCase {
  int world;
  // The trailing underscore is needed because template is a C++ keyword.
  int template_;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in MapCase's namespace;
// without it a failing case would be printed as raw bytes.
void PrintTo(const MapCase& c, std::ostream* os) { *os << "world " << c.world << " template " << c.template_; }

// Builds the test name suffix, which must be unique and limited to letters, digits and
// underscores. World 2 with template 3 becomes "desert3".
std::string nameOf(const testing::TestParamInfo<MapCase>& info) {
  // Indexed by world without a range check, so a fifth world needs an entry here before everyMap()
  // produces it.
  static const char* worlds[] = {"jungle", "southpole", "desert", "volcano"};
  return std::string(worlds[info.param.world]) + std::to_string(info.param.template_);
}

/// A whole race on every level map, driven by the bot, as `--autoplay` runs it.
class RaceOnEveryMap : public testing::TestWithParam<MapCase> {
protected:
  void SetUp() override {
    // The memory backend goes in before InitData so that the data set up for the test does not
    // reach stored preferences.
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    Audio::useRecorder();
  }
  void TearDown() override {
    Audio::shutdown();
    Prefs::setBackend(nullptr);
    // The test leaves its world and level in statics; resetting them keeps the choice out of the
    // next test.
    Attr::reset();
  }
};

TEST_P(RaceOnEveryMap, BotFinishesTheRace) {
  // The first level index of each world that uses the template.
  static const int levelFor[6] = {0, 0, 1, 2, 5, 8};
  // Templates count from 1, so entry 0 of the table is padding: template 4 selects level 5 and
  // template 5 selects level 8.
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
  // Stepping one frame at a time stops the race on the frame that reports the result, and the
  // limit of 14,400 frames turns a stuck bot into a failure instead of a hang.
  for (int frame = 0; frame < kLimit && !GamePlay::AutoPlayer::finished; ++frame) driver.step(1);
  ASSERT_TRUE(GamePlay::AutoPlayer::finished) << "no finish within four minutes; the bot jumped " << bot->jumps()
                                              << " times and reached x = "
                                              << screen->getAnimal(0)->transform().position().x;
  const auto& r = *GamePlay::AutoPlayer::finished;
  // Places count from 1 and eight animals race, hence the range 1 to 8.
  EXPECT_GE(r.place, 1);
  EXPECT_LE(r.place, 8);
  EXPECT_GT(r.time, 10.0f) << "a whole track takes longer than that";
}

// Crosses 4 worlds with 5 templates into 20 cases, with the template changing fastest.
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
    // The test selects no world or level itself, so the race runs on the values this reset leaves.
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
  // The race has to be under way here, otherwise the later check that it is not running would
  // prove nothing about the pause.
  ASSERT_TRUE(screen->isRunning) << "the bot starts the race";

  driver.pressKey(KeyCode::Escape); // the quit question
  driver.step(2);
  driver.pressKey(KeyCode::Escape); // the pause overlay
  driver.step(2);
  ASSERT_FALSE(screen->isRunning);
  // Position and jump count are taken once the pause holds; 300 further frames, five seconds at 60
  // a second, must change neither.
  const float x = screen->getAnimal(0)->transform().position().x;
  const int jumps = bot->jumps();
  driver.step(300);
  // The streamed text is evaluated only when the expectation fails, which is when finished holds a
  // value to dereference.
  EXPECT_FALSE(GamePlay::AutoPlayer::finished) << "expected no result during a pause, got place "
                                               << GamePlay::AutoPlayer::finished->place;
  EXPECT_FALSE(screen->isRunning) << "the bot left the player's pause";
  EXPECT_EQ(bot->jumps(), jumps);
  EXPECT_NEAR(screen->getAnimal(0)->transform().position().x, x, 1e-4f);

  driver.pressKey(KeyCode::Escape); // the player resumes
  for (int frame = 0; frame < 60 * 240 && !GamePlay::AutoPlayer::finished; ++frame) driver.step(1);
  ASSERT_TRUE(GamePlay::AutoPlayer::finished) << "the bot stopped racing after the pause";
  EXPECT_TRUE(screen->isFinished());
  // The bot's report is compared with the screen's own place and time, so a result made up apart
  // from the race would fail.
  EXPECT_EQ(GamePlay::AutoPlayer::finished->place, screen->finishPlace());
  EXPECT_GT(GamePlay::AutoPlayer::finished->time, 10.0f);
  EXPECT_FLOAT_EQ(GamePlay::AutoPlayer::finished->time, screen->m_time);
}

/// World 0 level 5 raced by the bot from one seed, with a loadout in the skill buttons or none.
class BotWithALoadout : public testing::Test {
protected:
  /// What one race showed, counted frame by frame.
  struct Tally {
    GamePlay::AutoPlayer::Result result;
    int taps = 0;          // the bot's
    // Summed from drops in the button counts, independently of the bot's own tap counter.
    int spent = 0;         // charges the buttons' listeners used up
    int playerShots = 0;   // bullets of the player's made
    int plus10 = 0, plus5 = 0; // score pop-ups
    // Counts frames, not hits: two stunning hits in the same frame add one.
    int hitsThatStunned = 0;   // frames with a new +10 and a rival newly stunned
    int coins = 0;         // coins the player took
    std::vector<std::string> logLines;
  };

  void SetUp() override {
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    Audio::useRecorder();
  }
  void TearDown() override {
    // race() removes its sink on the normal path; this also covers its early returns.
    Log::setSink(nullptr);
    Audio::shutdown();
    Prefs::setBackend(nullptr);
    Attr::reset();
  }

  /// New objects among `container`'s children that `keep` picks, remembered in `known`.
  template <class Pick>
  static int fresh(GameObject* container, std::vector<Ref<GameObject>>& known, Pick keep) {
    // Emptied references are dropped first, so the list holds just the objects still worth
    // comparing.
    std::erase_if(known, [](const Ref<GameObject>& r) { return !r; });
    int n = 0;
    // A null container yields zero. The count relies on a call after every frame, since an object
    // created and removed between two calls is not seen.
    for (std::size_t i = 0; container && i < container->childCount(); ++i) {
      GameObject& o = container->child(i);
      if (o.isDestroyed() || !keep(o)) continue;
      // Objects are matched by address, so one that stays for many frames is counted once.
      if (std::any_of(known.begin(), known.end(), [&](const Ref<GameObject>& r) { return r.get() == &o; })) continue;
      known.emplace_back(&o);
      ++n;
    }
    return n;
  }

  // Runs one race and samples the scene after each step. Both loadouts use the same level and
  // seed, which leaves the loadout as the intended difference between their tallies.
  Tally race(std::array<int, 3> loadout) {
    Tally t;
    Attr::reset();
    Attr::currentWorld = 0;
    // Jungle level 5 (map jungle4): the bot lands two hits of one kind in a row there, so a
    // combo pays. A change to the map or its rivals may move that; the gold check says so.
    Attr::currentLevel = 5;
    Attr::currentSkills = loadout;
    Random::InitState(1);
    Log::setSink([&t](LogLevel, const std::string& line) { t.logLines.push_back(line); });
    std::string error;
    auto settings = loadProjectSettings(error);
    EXPECT_TRUE(settings) << error;
    // GoogleTest's ASSERT macros need a function returning void, so this one records the failure
    // with EXPECT and returns the partial tally by hand.
    if (!settings) return t;
    HeadlessDriver driver(*settings);
    EXPECT_TRUE(driver.loadScene("GameScene"));
    auto* screen = driver.runtime().findObjectOfType<GamePlay::GameScreen>();
    EXPECT_NE(screen, nullptr);
    if (!screen) return t;
    auto* bot = screen->gameObject().AddComponent<GamePlay::AutoPlayer>();
    // A value still set here would end the loop below before its first step.
    GamePlay::AutoPlayer::finished.reset(); // a race before this one's
    GamePlay::ButtonSkills* bar = screen->buttonSkills.get();
    std::vector<Ref<GameObject>> shots, popups;
    // Starting from zero makes the first reading a rise, which the max below ignores: 0 to 3 adds
    // 0, then 3 to 2 adds 1.
    std::array<int, 3> charges{};
    std::vector<bool> stood(8, false);
    std::size_t coinsLeft = screen->coinLayer->childCount();
    auto pictureIs = [](GameObject& o, const char* name) {
      const auto* r = o.GetComponent<SpriteRenderer>();
      return r && r->sprite && r->sprite->name == name;
    };
    for (int frame = 0; frame < 60 * 240 && !GamePlay::AutoPlayer::finished; ++frame) {
      driver.step(1);
      // charges has three slots, so skillNumber must not exceed 3.
      for (int k = 0; k < bar->skillNumber; ++k) {
        const int now = bar->numberSkills[std::size_t(k)];
        t.spent += std::max(0, charges[std::size_t(k)] - now);
        charges[std::size_t(k)] = now;
      }
      t.playerShots += fresh(screen->bulletLayer.get(), shots, [](GameObject& o) {
        const auto* b = o.GetComponent<GamePlay::Bullet>();
        return b && b->animalIndex == 0;
      });
      // Both pop-up counts share one known list; the pictures differ, so neither call can claim
      // the other's objects.
      const int tens = fresh(screen->scoreLayer.get(), popups, [&](GameObject& o) { return pictureIs(o, "Textures/add10"); });
      t.plus10 += tens;
      t.plus5 += fresh(screen->scoreLayer.get(), popups, [&](GameObject& o) { return pictureIs(o, "Textures/add5"); });
      bool newlyStunned = false;
      // Rivals are 1 to 7, as 0 is the player. A stun counts on the frame isStanding turns true,
      // and stood is updated for every rival even after one was found.
      for (int i = 1; i < 8; ++i) {
        const auto* a = screen->getAnimal(i)->GetComponent<GamePlay::Animal>();
        newlyStunned = newlyStunned || (a->isStanding && !stood[std::size_t(i)]);
        stood[std::size_t(i)] = a->isStanding;
      }
      t.hitsThatStunned += tens > 0 && newlyStunned;
      const std::size_t coinsNow = screen->coinLayer->childCount();
      // The min keeps the unsigned subtraction from wrapping if the layer grows: 40 to 38 adds 2,
      // 40 to 42 adds 0.
      t.coins += int(coinsLeft - std::min(coinsLeft, coinsNow));
      coinsLeft = coinsNow;
    }
    EXPECT_TRUE(GamePlay::AutoPlayer::finished) << "no finish within four minutes";
    if (GamePlay::AutoPlayer::finished) t.result = *GamePlay::AutoPlayer::finished;
    t.taps = bot->taps();
    EXPECT_EQ(t.result.score, screen->m_score);
    EXPECT_EQ(t.result.gold, screen->m_gold);
    // The sink holds a reference to the local tally, so it is removed before returning.
    Log::setSink(nullptr);
    return t;
  }
};

TEST_F(BotWithALoadout, FightsThroughTheButtonsAndItsScoreComesFromWhatItDid) {
  const Tally fight = race({GamePlay::LUA, GamePlay::DONGBANG, GamePlay::SET});
  // The race without skills is the control: same checks on the score, but no taps, hits or combo
  // gold.
  const Tally plain = race({-1, -1, -1});

  EXPECT_GT(fight.taps, 0) << "the bot never tapped a skill button";
  EXPECT_EQ(fight.spent, fight.taps) << "expected every tap to reach its button's listener and use a charge";
  // At least, not exactly, so that one charge may produce several bullets.
  EXPECT_GE(fight.playerShots, fight.spent) << "expected a shot for every charge used";
  EXPECT_GT(fight.plus10, 0) << "no hit on a rival";
  // With 4 pop-ups of five and 3 of ten the score must be 50.
  EXPECT_GT(fight.hitsThatStunned, 0) << "no hit stunned a rival";
  // Every point of the summary is a pick-up, pad or hit that showed its pop-up.
  EXPECT_EQ(fight.result.score, 5 * fight.plus5 + 10 * fight.plus10);
  EXPECT_EQ(plain.result.score, 5 * plain.plus5 + 10 * plain.plus10);
  EXPECT_EQ(plain.taps, 0);
  EXPECT_EQ(plain.plus10, 0) << "hits without a loadout";
  EXPECT_GT(fight.result.score, plain.result.score);
  // Gold is the coins taken plus 5 for each step of every paying combo.
  EXPECT_GT(fight.result.gold, fight.coins) << "no combo of hits paid";
  // Gold 27 with 12 coins leaves 15, three combo steps; a remainder would mean gold from another
  // source.
  EXPECT_EQ((fight.result.gold - fight.coins) % 5, 0) << "gold " << fight.result.gold << ", coins " << fight.coins;
  EXPECT_EQ(plain.result.gold - plain.coins, 0) << "combo gold without a combo";

  int unseenLines = 0;
  // rfind from position 0 tests for a prefix, and each match adds one.
  for (const std::string& line : fight.logLines) unseenLines += line.rfind("out of view without the waiting bar at most ", 0) == 0;
  EXPECT_EQ(unseenLines, 1);
}

/// The program itself: --skills fills the buttons, stdout keeps its one result line and the log
/// gets the out-of-view line that tools/levels/balance.py reads.
TEST(BotOnTheCommandLine, ALoadoutRacePrintsOneResultAndLogsTheOutOfViewLine) {
  namespace fs = std::filesystem;
  // The process id keeps test processes running at the same time out of each other's directory.
  const fs::path dir = fs::temp_directory_path() / ("cd_bot_cli_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path out = dir / "stdout.txt", log = dir / "game.log";
  // Stdout and stderr go to separate files so that diagnostics cannot spoil the exact match on
  // stdout.
  const std::string cmd = std::string(CD_GAME_EXE) + " --headless --autoplay --skills fire,ice,thunder --world 0 --level 3" +
                          " --seed 1 --frames 20000 --data-dir " + (dir / "data").string() + " --log " + log.string() +
                          " >" + out.string() + " 2>" + (dir / "stderr.txt").string() + " </dev/null";
  const int status = std::system(cmd.c_str());
  // A file that cannot be opened gives an empty string, which then fails the matches below.
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  const std::string stdoutText = slurp(out), logText = slurp(log);
  // Both texts are in memory by now, so the directory goes before any assertion can leave the
  // test.
  fs::remove_all(dir);
  // system() returns a wait status; the exit code has meaning only if the process exited normally,
  // so a death by signal fails here too.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << stdoutText;
  // regex_match must cover the whole text, so a second line or a missing newline fails.
  EXPECT_TRUE(std::regex_match(stdoutText, std::regex(R"(race finished: place \d, time [0-9.]+, score \d+, gold \d+\n)")))
      << "expected exactly the result line on stdout, got\n" << stdoutText;
  const std::regex unseen(R"(out of view without the waiting bar at most ([0-9.]+) s)");
  const auto lines = std::distance(std::sregex_iterator(logText.begin(), logText.end(), unseen), std::sregex_iterator());
  EXPECT_EQ(lines, 1) << logText;
}

} // namespace

/*
 * Takes the race screen through its states, from building and freezing at the start through
 * racing, pausing and the quit question to the finish, and checks clock, racers, overlays and
 * input mode in each. Tests steer it either directly with resumeGame, pauseGame and finishGame or
 * as a player does, with taps, keys and focus events. InputController::Name is the shared state to
 * watch: "gamescreen" while racing, "dialog" while frozen, paused or finished. The last test
 * bypasses the fixture and runs the whole headless application, to see how a race that can't be
 * built ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "platform/app/app_loop.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_recorder.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"
#include "race/animal.h"
#include "race/animals.h"
#include "race/game_screen.h"
#include "race/task_bar.h"
#include "support/race_scene.h"
#include "toolkit/bitmap_font.h"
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
  // The template number does not simply follow the level: level 3 uses number 2, level 5 number 4,
  // and level 9 is back at number 1.
  const Case cases[] = {
      {0, 0, "Maps/jungle1"}, {2, 9, "Maps/desert1"}, {1, 5, "Maps/southpole4"},
      {3, 14, "Maps/volcano5"}, {0, 3, "Maps/jungle2"}, {2, 8, "Maps/desert5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GameScreen::mapPath(c.world, c.level), c.path) << "world " << c.world << ", level " << c.level;
}

/// The real race scene over a short flat fixture track (tests/race/data/Track).
class GameScreenTest : public testsupport::RaceSceneTest {
protected:
  void SetUp() override { start("Track"); }
  // Can be called again within a test for a fresh race per case. World and level are set after the
  // reset and before the scene opens, since opening builds the track from them.
  void start(const std::string& dataFolder, int world = 0, int level = 0) {
    resetForRace(dataFolder);
    Attr::currentWorld = world;
    Attr::currentLevel = level;
    // Installed before the scene opens, so that lines logged while the race is being built are
    // caught as well.
    Log::setSink([this](LogLevel, const std::string& line) { logLines.push_back(line); });
    ASSERT_NO_FATAL_FAILURE(openRace());
  }
  void TearDown() override {
    // The sink holds a pointer to this fixture and must be gone before the fixture is.
    Log::setSink(nullptr);
    RaceSceneTest::TearDown();
  }
  // Racer 0 is the player. The result is null if that racer is missing or carries no Animal.
  GamePlay::Animal* player() {
    GameObject* o = screen->getAnimal(0);
    return o ? o->GetComponent<GamePlay::Animal>() : nullptr;
  }
  /// The race started as a player starts it once the guide has been seen: the start button,
  /// then the countdown.
  void startThroughTheButton() {
    // Marks the guide as seen, so the button leads straight into the countdown.
    Data::saveData(Data::KEY_GUIDE, 1);
    GameObject* button = driver->find("GUI/StartLayer/ButtonStart");
    ASSERT_NE(button, nullptr);
    const Vector3 p = button->transform().position();
    // Turns a world position into a tap position at 100 pixels a unit, with the world's origin at
    // the centre of the view: (0, 0) becomes (400, 240). This holds as long as the view is still
    // centred there.
    driver->tap({(p.x + 4) * 100, (p.y + 2.4f) * 100});
    // Allows 240 frames, 4 s, and stops in the first frame that runs, so callers begin right at
    // the start of the race.
    for (int frame = 0; frame < 240 && !screen->isRunning; ++frame) driver->step(1);
    ASSERT_TRUE(screen->isRunning) << "the start button and the countdown did not start the race";
  }
  bool logged(const std::string& text) const {
    return std::any_of(logLines.begin(), logLines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }

  // Filled by the sink and not emptied by start, so a test that counts lines over several cases
  // has to clear it for each one.
  std::vector<std::string> logLines;
};

TEST_F(GameScreenTest, FreezesAfterTheFirstFrameThenResumeRunsTheClock) {
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(screen->mapObject);
  // Preparation being over while the race is not running is the frozen state: the track is built
  // and waits for the start.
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
  // The 60 frames add to the one counted at start-up, hence 61 / 60 below.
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
  // Taken after the pause, so any further growth would come from paused frames.
  const float t = screen->m_time;
  ASSERT_TRUE(screen->pauseLayer);
  EXPECT_TRUE(screen->pauseLayer->activeSelf());
  EXPECT_EQ(InputController::Name, "dialog");
  EXPECT_FALSE(player()->isRunning);
  ASSERT_GT(screen->coinLayer->childCount(), 0u);
  // One coin's spin stands for the track's animations. The same pointer is asked again after the
  // resume, when it must be running.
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

TEST_F(GameScreenTest, BackKeyAsksToQuitThenShowsThePauseOverlayThenResumes) {
  // Each back key below moves one state on: racing to the quit question, the question to the pause
  // overlay, the overlay back to racing.
  startThroughTheButton();
  ASSERT_TRUE(screen->dialog) << "the race makes its quit dialog at start-up";
  EXPECT_FALSE(screen->dialog->activeSelf());
  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  EXPECT_FALSE(screen->isRunning);
  EXPECT_TRUE(screen->dialog->activeSelf()) << "the first back key while racing asks to quit";
  EXPECT_FALSE(screen->pauseLayer->activeSelf()) << "the question takes the pause overlay's place";
  EXPECT_EQ(InputController::Name, "dialog");

  // Backspace counts as a back key just as Escape does.
  driver->pressKey(KeyCode::Backspace);
  driver->step(2);
  EXPECT_FALSE(screen->isRunning);
  EXPECT_FALSE(screen->dialog->activeSelf());
  EXPECT_TRUE(screen->pauseLayer->activeSelf()) << "back out of the question into the pause overlay";

  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  EXPECT_TRUE(screen->isRunning);
  EXPECT_FALSE(screen->pauseLayer->activeSelf());
  EXPECT_FALSE(screen->dialog->activeSelf());
  EXPECT_EQ(InputController::Name, "gamescreen");
}

TEST_F(GameScreenTest, QuitDialogConfirmLeavesForTheMapAndCancelGoesBackToThePause) {
  struct Case {
    const char* what;
    const char* button;
    bool leaves;
  };
  const Case cases[] = {{"confirm", "Buttons/ButtonOk", true}, {"cancel", "Buttons/ButtonClose", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The confirm case leaves the race scene, so the cancel case can't go on with the same screen.
    start("Track");
    startThroughTheButton();
    driver->step(5);
    driver->pressKey(KeyCode::Escape);
    // The button's position is read below, so the dialog must have come to rest first, or the tap
    // would miss.
    driver->step(40); // the question slides in
    ASSERT_TRUE(screen->dialog && screen->dialog->activeSelf());
    auto* question = screen->dialog->GetComponent<DialogVantor>();
    ASSERT_NE(question, nullptr);
    ASSERT_TRUE(question->bitmapFont);
    // The text is recognised by its drawn width, in world units times 100, because the label holds
    // glyphs and not a string to compare.
    EXPECT_NEAR(question->bitmapFont->width * 100, 323.57f, 0.5f) << "expected \"Do you want to quit?\" on line 1";
    EXPECT_EQ(screen->dialog->transform().localPosition().z, -8.0f);
    EXPECT_FALSE(screen->dialog->findChild("Buttons/ButtonX")->activeSelf());
    const Vector3 at = screen->dialog->findChild(c.button)->transform().position();
    driver->tap({(at.x + 4) * 100, (at.y + 2.4f) * 100});
    driver->step(3);
    if (c.leaves) {
      EXPECT_EQ(driver->runtime().activeScene().name(), "MapScene");
      EXPECT_FALSE(Audio::recorder()->playing("Sounds/menu").empty()) << "expected the menu music";
      EXPECT_TRUE(Audio::recorder()->playing("Sounds/bg1").empty()) << "the race music plays on in the map";
      // The checks after this use the screen, which belongs to the scene that has just been left.
      continue;
    }
    EXPECT_EQ(driver->runtime().activeScene().name(), "GameScene");
    EXPECT_FALSE(screen->dialog->activeSelf());
    EXPECT_TRUE(screen->pauseLayer->activeSelf()) << "expected the pause overlay back";
    EXPECT_FALSE(screen->isRunning) << "the race stays paused";
    EXPECT_EQ(InputController::Name, "dialog");
  }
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
    // Cases without a pause must leave the input mode as they found it: neither losing nor
    // regaining focus may touch it.
    const std::string modeBefore = InputController::Name;
    logLines.clear();

    // Played through the input timeline, as --input and a window deliver it.
    auto& timeline = driver->timeline();
    // Focus is lost in the next frame to run and comes back 30 frames later.
    timeline.add({driver->frame(), TimelineEvent::Kind::FocusLost, {}, KeyCode::Escape});
    timeline.add({driver->frame() + 30, TimelineEvent::Kind::FocusGained, {}, KeyCode::Escape});
    driver->step(1);
    if (c.state == State::Racing) {
      EXPECT_FALSE(screen->isRunning) << "expected the race to pause as soon as focus is lost";
      const float t = screen->m_time;
      const float x = screen->getAnimal(0)->transform().position().x;
      // 1 + 20 = 21 frames after the loss, focus is still away; clock and player must stand where
      // they were when it went.
      driver->step(20);
      EXPECT_EQ(screen->m_time, t) << "the clock runs while the app is away";
      EXPECT_NEAR(screen->getAnimal(0)->transform().position().x, x, 1e-4f) << "the player runs unattended";
    }
    // In every case this runs past frame 30, so the checks that follow see the race with focus
    // back.
    driver->step(40);
    // None of the four states may be running now: two were never racing at this point, one was
    // paused already and the racing one was stopped by the loss.
    EXPECT_EQ(screen->isRunning, false);
    EXPECT_EQ(screen->pauseLayer->activeSelf(), c.pausedAfter)
        << "expected the pause overlay " << (c.pausedAfter ? "shown" : "hidden");
    if (!c.pausedAfter) {
      EXPECT_EQ(InputController::Name, modeBefore);
    }
    // Whole lines are compared, so "Pause true", logged when focus goes, and "Pause", logged when
    // it returns to a running race, are counted apart.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Pause true"), 1);
    // The pause came with the loss, so coming back finds the race no longer running.
    EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Pause"), 0);
  }
}

TEST_F(GameScreenTest, FocusComingBackToARunningRacePausesIt) {
  // A platform may report only the return; the race is paused then.
  screen->resumeGame();
  driver->step(5);
  // No loss was sent before, so the race is still running when focus arrives; this is the one way
  // to the "Pause" line, which the test above expects not to see.
  driver->runtime().sendApplicationFocus(true);
  EXPECT_FALSE(screen->isRunning);
  EXPECT_TRUE(screen->pauseLayer->activeSelf());
  EXPECT_EQ(std::count(logLines.begin(), logLines.end(), "Pause"), 1);
}

TEST_F(GameScreenTest, TapOnTheTrackNeitherStartsTheRaceNorLeavesAPause) {
  // Beside the start overlay's button and between the pause overlay's two rows of buttons.
  for (const Vector2 spot : {Vector2{400, 240}, Vector2{60, 300}}) {
    // Both spots are tried while the start overlay is up; the second is used again later against
    // the pause overlay.
    driver->tap(spot);
    driver->step(3);
  }
  EXPECT_FALSE(screen->isRunning) << "a tap beside the start button started the race";
  EXPECT_EQ(InputController::Name, "dialog");

  startThroughTheButton();
  driver->step(10);
  driver->pressKey(KeyCode::Escape); // the quit question
  driver->step(2);
  driver->pressKey(KeyCode::Escape); // and out of it into the pause overlay
  driver->step(2);
  ASSERT_TRUE(screen->pauseLayer->activeSelf());
  for (int i = 0; i < 3; ++i) {
    driver->tap({60, 300});
    driver->step(3);
  }
  EXPECT_FALSE(screen->isRunning) << "a tap beside the buttons resumed the paused race";
  EXPECT_TRUE(screen->pauseLayer->activeSelf());

  // Proves that the taps were ignored because of where they fell, and not because the paused
  // screen had stopped taking input.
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
    // stepJump holds the jumps left, so a jump shows as one less. The count is taken after
    // landing, because touching the ground may change it.
    const int before = player()->stepJump;
    // Set by hand to what a button would leave behind after taking the tap. The flag is static and
    // outlives a case, so each row sets it.
    InputController::IsScreen = c.isScreen;
    // The Space key stands for the tap here; it has no position, so no button can be hit by
    // chance.
    driver->pressKey(KeyCode::Space);
    driver->step(1);
    EXPECT_EQ(player()->stepJump, c.jumps ? before - 1 : before)
        << "expected " << (c.jumps ? "a jump" : "no jump") << ", stepJump " << before << " -> " << player()->stepJump;
  }
}

TEST_F(GameScreenTest, FinishLogsTheFiguresOnceAndPlaysTheLosingTuneForLastPlace) {
  finishRaceWith(35, 4, 12.5f);
  screen->finishGame();
  EXPECT_FALSE(screen->isRunning);
  EXPECT_EQ(InputController::Name, "dialog");
  // The player starts behind all seven rivals: place 8, no star.
  const auto finished = std::count_if(logLines.begin(), logLines.end(),
                                      [](const std::string& l) { return l.rfind("Race finished", 0) == 0; });
  EXPECT_EQ(finished, 1);
  // Score, gold and time are the 35, 4 and 12.5 handed in above; place and stars come out of the
  // race itself.
  EXPECT_TRUE(logged("score=35 place=8 gold=4 time=12.5 stars=0"));
  bool thua = false, votay = false;
  // The flags collect over all recorded events, so a tune counts whenever it was played, even if
  // it has stopped since.
  for (const AudioEvent& e : Audio::events()) {
    thua |= e.kind == AudioEvent::Kind::Play && e.clip == "Sounds/thua";
    votay |= e.kind == AudioEvent::Kind::Play && e.clip == "Sounds/votay";
  }
  EXPECT_TRUE(thua);
  EXPECT_FALSE(votay);
}

/// Each resource a race needs, broken in a data folder searched before the game's assets, makes
/// the race scene fail as a whole: the headless run exits 1 with a line that names the scene and
/// the resource (and the fault where a checker found one), and the race never starts.
TEST(RaceResourcesTest, ABrokenRequiredResourceFailsTheRaceWithExit1AndNamesIt) {
  struct Case {
    const char* folder;
    int world, level;
    // An empty list marks a race that must run and exit with 0.
    std::vector<std::string> named; // each expected in some logged line
  };
  // The messages count worlds and levels from 1: world 2, level 0 is reported as world 3, level 1.
  // Map names carry the template number instead, so world 2, level 2 gives desert3.
  const Case cases[] = {
      {"BrokenMap", 2, 2, {"the level Maps/desert3 cannot be loaded"}}, // does not parse
      {"no_finish",
       0,
       0,
       {"Maps/jungle1: no finish; the race could never end", "the level Maps/jungle1 cannot be raced"}},
      {"no_ground", 0, 0, {"Maps/jungle1: no GroundObject pieces", "the level Maps/jungle1 cannot be raced"}},
      {"broken_rivals",
       2,
       0,
       {"no rivals for this race: ", "WorldMap3.xml:3: world 3 \"desert\" level 1: <Level>: the counts add up to 6"}},
      {"broken_rival_animal", 0, 0, {"racer 5 has no template \"Animals/hedgehog\""}},
      {"broken_coin", 0, 0, {"NoSuchSpinner", "the track item template \"Coin\" cannot be made"}},
      {"broken_springs", 0, 0, {"Springs", "the track item template \"Springs\" cannot be loaded"}},
      {"Track", 0, 0, {}}, // the sound short track: the race runs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    Audio::useRecorder();
    auto roots = Resources::defaultRoots();
    // At the front, the folder's files win over the game's files of the same name, and whatever it
    // lacks still comes from the game. A folder therefore needs to hold just what it changes.
    roots.insert(roots.begin(), std::string(CD_TEST_DATA_DIR) + "/" + c.folder);
    Resources::setRoots(roots);
    // Some messages are logged once per key. Without forgetting the keys, a line already logged by
    // an earlier case would be missing from this one.
    Log::forgetOnceKeys();
    // The memory backend goes in before InitData, so each case starts from default data and no
    // saved preferences are read or written.
    Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    Attr::reset();
    Attr::currentWorld = c.world;
    Attr::currentLevel = c.level;
    InputController::Name.clear();
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;

    std::vector<std::string> errors;
    // Collects errors alone, so each expected text must have been logged at that level; a warning
    // would not do.
    Log::setSink([&](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    bool raceStarted = false;
    AppConfig config;
    config.firstScene = "GameScene";
    config.settings = *settings;
    config.frames = 5;
    config.afterFrame = [&](Runtime& rt, int) -> std::optional<int> {
      // Remembered across frames, since the screen can't be asked once runHeadless has returned. A
      // race counts as started when its map exists and preparation is over.
      if (auto* screen = rt.findObjectOfType<GameScreen>()) raceStarted |= screen->mapObject && !screen->isPrepare;
      return std::nullopt;
    };
    const int code = runHeadless(config);
    // The sink writes into a local list and must be removed before that list goes out of scope. It
    // and the roots are put back before the checks, so the early continue can't skip them.
    Log::setSink(nullptr);
    Resources::setRoots(Resources::defaultRoots());

    auto logged = [&](const std::string& text) {
      return std::any_of(errors.begin(), errors.end(),
                         [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    // Joined into one text and attached to each failure, so a wrong or missing message can be read
    // from the test's output.
    std::string all;
    for (const std::string& l : errors) all += "\n  " + l;
    if (c.named.empty()) {
      EXPECT_EQ(code, 0) << "expected a sound race to run, got exit " << code << all;
      EXPECT_TRUE(raceStarted) << "expected the race to be built and frozen at its start";
      continue;
    }
    EXPECT_EQ(code, 1) << "expected exit 1, got " << code << all;
    EXPECT_TRUE(logged("scene \"GameScene\" cannot run: ")) << "expected the scene named, got:" << all;
    for (const std::string& text : c.named) EXPECT_TRUE(logged(text)) << "expected \"" << text << "\" in:" << all;
  }
}

} // namespace

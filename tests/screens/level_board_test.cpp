/*
 * Runs the real LevelScene without a display and checks what a player would see and touch: the
 * fifteen level cells, their stars, the dialog that offers a video, the ways back and the gold
 * label. A test first writes progress into an in-memory store and then calls load(), since the
 * cells take their look from what is stored by then. Taps enter as screen points through the
 * driver, and results are read back from scene objects, Attr, InputController::Name and the ad
 * recorder. That state outlives a scene, so tests that load the scene several times call TearDown
 * and SetUp between loads. The last test builds a BoardLevel with no scene at all.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "screens/board_level.h"
#include "screens/level_screen.h"
#include "toolkit/actor.h"
#include "toolkit/label.h"

namespace {

using namespace platform;

/// Stands in for the ad manager: records what the screen asks and talks to no bridge.
class RecordingAds : public AdsManager {
public:
  // Requests in call order. Comparing the whole vector therefore checks the order and also that
  // nothing else was asked.
  std::vector<std::string> asked;
  void ShowBannerAdsBottom(bool visible) override { asked.push_back(visible ? "banner on" : "banner off"); }
  void ShowVideoAds() override { asked.push_back("video"); }

protected:
  // The empty bodies replace the base class's lifecycle code. Nothing in this class sets
  // AdsManager::instance, so load() does it by hand.
  void Awake() override {}
  void Start() override {}
  void OnDestroy() override {}
};

/// The level board as a player meets it: the real scene and pictures, a store in memory.
class LevelBoardTest : public testing::Test {
protected:
  // Looping tests call this again for a new case, so it has to give a full fresh start: a new
  // store, Attr reset and no input mode. With Name cleared, a test that later finds LEVEL_SCREEN
  // there knows that loading the scene put it there.
  void SetUp() override {
    Audio::useRecorder();
    Prefs::setBackend(makeMemoryPrefs());
    Attr::reset();
    InputController::Name.clear();
    InputController::IsScreen = true;
    InputController::Enabled = true;
    // The sink captures this fixture, so TearDown has to remove it before the fixture goes away.
    // Lines below the Error level are dropped.
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  void TearDown() override {
    // The driver goes first, so the scene is destroyed while the log sink, the store and the audio
    // recorder are still in place. Resetting an empty driver does nothing, which lets a looping
    // test call TearDown before its first load.
    driver.reset();
    AdsManager::instance.reset();
    Log::setSink(nullptr);
    Prefs::setBackend(nullptr);
    Audio::shutdown();
    Attr::reset();
  }

  /// Loads the real scene showing `world`, with what the test stored.
  void load(int world, bool withAds = false) {
    // Has to follow SetUp, whose Attr::reset() would undo it, and come before loadScene, which
    // builds the board for this world.
    Attr::currentWorld = world;
    std::string error;
    auto settings = loadProjectSettings(error);
    // ASSERT_TRUE returns from the enclosing function without a value, so load() has to stay void.
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<HeadlessDriver>(*settings, 800, 480);
    if (withAds) {
      // The recorder is created before the scene loads and marked to survive the load. It is then
      // in place when the scene asks for its banner at the start.
      GameObject* kept = driver->runtime().createObject("AdsManager");
      driver->runtime().dontDestroyOnLoad(*kept);
      ads = kept->AddComponent<RecordingAds>();
      AdsManager::instance = ads;
    }
    ASSERT_TRUE(driver->loadScene("LevelScene"));
  }

  // Looks the board up anew at each call, so it follows a reload. LevelScene has to be the active
  // scene, and a returned reference must not be kept past a scene change.
  BoardLevel& board() { return *driver->get<BoardLevel>("Board"); }
  // i counts from 0 to 14, one less than the number shown on the cell. at() throws for an index
  // outside the list.
  GameObject& cell(int i) { return *board().cells().at(static_cast<std::size_t>(i)).get(); }
  GameObject& cellBg(int i) { return *cell(i).findChild("Bg"); }
  std::string bgPicture(int i) { return cellBg(i).GetComponent<SpriteRenderer>()->sprite->name; }
  // Tells whether the cell has a tap area at all, not whether a tap would work at this moment;
  // that also depends on the input mode.
  bool tappable(int i) { return cellBg(i).GetComponent<InputProcessor>() != nullptr; }
  bool pulses(int i) { return cell(i).GetComponent<Actor>() != nullptr; }

  // Bitmap text has no string to read back, so the text is put together from the names of the
  // glyph objects in child order. Index 11, for example, gives "12". A cell without a font gives
  // an empty string.
  std::string cellText(int i) {
    FontLevel* f = cell(i).GetComponent<FontLevel>();
    GameObject* container = f && f->levelFont ? f->levelFont->fontObject() : nullptr;
    std::string s;
    if (container)
      for (std::size_t k = 0; k < container->childCount(); ++k) s += container->child(k).name();
    return s;
  }

  /// Star places showing the earned picture; -1 when the row is hidden.
  int earnedStars(int i) {
    // A hidden row and a row without earned stars are different results: a locked cell gives -1,
    // an open level with no stars gives 0.
    GameObject* row = cell(i).findChild("Stars");
    if (!row->activeSelf()) return -1;
    int count = 0;
    for (std::size_t k = 0; k < row->childCount(); ++k)
      if (row->child(k).GetComponent<SpriteRenderer>()->sprite->name == "Textures/board/star_on") ++count;
    return count;
  }

  // Maps world units to the 800 by 480 screen: 100 pixels a unit, with the world origin in the
  // middle. The point (1.5, 1) becomes (550, 340). The position is read at the time of the call,
  // so a moving object should have come to rest first.
  Vector2 screenOf(GameObject& o) {
    const Vector3 p = o.transform().position();
    return {(p.x + 4) * 100, (p.y + 2.4f) * 100};
  }
  // The event carries the current frame number and takes effect at the next step. Keeping press
  // and release apart lets a test look at the state between them or change the input mode there.
  void press(Vector2 at) { driver->timeline().add({driver->frame(), TimelineEvent::Kind::Press, at, KeyCode::Escape}); }
  void release(Vector2 at) { driver->timeline().add({driver->frame(), TimelineEvent::Kind::Release, at, KeyCode::Escape}); }
  void tapCell(int i) {
    driver->tap(screenOf(cellBg(i)));
    driver->step(2);
  }
  std::string sceneName() { return driver->runtime().activeScene().name(); }
  std::string goldText() {
    GameObject* container = driver->find("Gold/GoldText/BitmapFont");
    std::string s;
    if (container)
      for (std::size_t k = 0; k < container->childCount(); ++k) s += container->child(k).name();
    return s;
  }
  /// The board has grown in, so taps land where the cells rest.
  void settle() { driver->step(40); }

  std::vector<std::string> errors;
  std::unique_ptr<HeadlessDriver> driver;
  // Set by load() when withAds is true, and usable until the driver is reset.
  RecordingAds* ads = nullptr; // owned by the kept scene
};

TEST_F(LevelBoardTest, FifteenCellsInFiveColumnsAndThreeRows) {
  load(0);
  ASSERT_EQ(board().cells().size(), 15u);
  // Cells run row by row from the top left. Index 7 is in column 7 % 5 = 2 and row 7 / 5 = 1, so
  // it sits at (0, 0); index 14 sits at (3, -1).
  const float xs[5] = {-3, -1.5f, 0, 1.5f, 3}, ys[3] = {1, 0, -1};
  for (int i = 0; i < 15; ++i) {
    SCOPED_TRACE("level index " + std::to_string(i));
    const Vector3 p = cell(i).transform().localPosition();
    EXPECT_EQ(cell(i).parent(), &board().gameObject());
    EXPECT_FLOAT_EQ(p.x, xs[i % 5]);
    EXPECT_FLOAT_EQ(p.y, ys[i / 5]);
    EXPECT_FLOAT_EQ(p.z, -1);
    EXPECT_EQ(cellText(i), std::to_string(i + 1)) << "every cell, open or locked, shows its number";
  }
  EXPECT_TRUE(errors.empty()) << errors.front();
}

// One stored level count and the board expected from it. The count starts at 1 while the pulse is
// an index from 0, so six open levels make index 5 pulse.
struct OpenCase {
  const char* name;
  int world;
  int stored; // "key_level" + world; below -100: not written
  int expectedOpen;
  int expectedPulse; // -1: none
};

// The stored number is how many levels are open, limited to 0 to 15. The pulse belongs to index
// count - 1 without that limit: a count of 40 would mean index 39, which no cell has, so all
// fifteen are open and none pulses.
TEST_F(LevelBoardTest, OpenCellsTakeTheWorldsLookAndOnlyTheNewestPulses) {
  const OpenCase cases[] = {
      {"fresh progress", 0, 1, 1, 0},
      {"six open in the desert", 2, 6, 6, 5},
      {"all fifteen", 3, 15, 15, 14},
      {"count above fifteen", 1, 40, 15, -1},
      {"no key", 1, -1000, 0, -1},
      {"zero", 2, 0, 0, -1},
      {"negative", 0, -4, 0, -1},
  };
  for (const OpenCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run SetUp before the test body, so each case first ends the
    // previous state and then starts its own. The framework's final TearDown ends the last case.
    TearDown();
    SetUp();
    // The -1000 row writes nothing and so tests a missing key, while -4 is really stored. SetUp
    // puts no starting values in the store, so the key stays missing.
    if (c.stored > -100) Data::saveData(Data::key(Data::KEY_LEVEL, c.world), c.stored);
    load(c.world);
    const std::string open = "Textures/board/cell_open_" + std::to_string(c.world);
    for (int i = 0; i < 15; ++i) {
      SCOPED_TRACE("level index " + std::to_string(i));
      const bool isOpen = i < c.expectedOpen;
      EXPECT_EQ(bgPicture(i), isOpen ? open : "Textures/board/cell_locked");
      EXPECT_EQ(tappable(i), isOpen);
      EXPECT_EQ(pulses(i), i == c.expectedPulse);
    }
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST_F(LevelBoardTest, NewestLevelPulsesBetweenFullAndSlightlySmaller) {
  Data::saveData("key_level0", 3);
  load(0);
  // The bounds start at the opposite ends, so the first samples pull them into place. Frames
  // seldom fall on the exact turning points of the pulse, hence the tolerance below.
  float low = 1, high = 0;
  for (int f = 0; f < 60; ++f) {
    driver->step(1);
    const float s = cell(2).transform().localScale().x;
    low = std::min(low, s);
    high = std::max(high, s);
    EXPECT_FLOAT_EQ(cell(1).transform().localScale().x, 1) << "an older open level stays still";
  }
  EXPECT_NEAR(low, 0.95f, 0.005f);
  EXPECT_NEAR(high, 1.0f, 0.005f);
}

// Stored values 1 to 3 light that many places. A value outside 0 to 3 lights none: 4 and 99 are
// not cut down to three.
TEST_F(LevelBoardTest, StarsShowOnlyOnOpenCellsUpToThree) {
  struct Case {
    int stored;
    int expected; // earned places on an open cell
  } const cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}, {-1, 0}, {99, 0}};
  Data::saveData("key_level1", 7);
  // Star records are numbered across worlds, fifteen to a world: world 1 starts at 15. Seven
  // levels are open, so record 22 = 15 + 7 belongs to the first locked cell, and record 31 = 2 *
  // 15 + 1 belongs to world 2.
  for (int i = 0; i < 7; ++i) Data::saveData(Data::key(Data::KEY_STAR, 15 + i), cases[i].stored);
  Data::saveData("key_star31", 3); // level 2 of world 2: another world's record
  Data::saveData("key_star22", 3); // world 1, level 8: locked
  load(1);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE("stored " + std::to_string(cases[i].stored));
    EXPECT_EQ(earnedStars(i), cases[i].expected);
  }
  EXPECT_EQ(earnedStars(7), -1) << "a locked level shows no stars whatever is stored";
  EXPECT_EQ(earnedStars(8), -1);
  EXPECT_EQ(earnedStars(14), -1);
}

TEST_F(LevelBoardTest, EarnedStarsSpinTwiceAndComeToRest) {
  Data::saveData("key_level2", 6);
  Data::saveData("key_star31", 2); // world 2, level index 1
  load(2);
  GameObject* row = cell(1).findChild("Stars");
  GameObject& first = row->child(0);
  GameObject& third = row->child(2);
  EXPECT_EQ(earnedStars(1), 2);
  driver->step(30);
  const float mid = first.transform().localEulerAngles().z;
  EXPECT_GT(std::abs(mid), 1.0f) << "expected the earned star turning half-way through, got " << mid;
  EXPECT_EQ(third.GetComponent<Actor>(), nullptr) << "an unearned star does not spin";
  driver->step(40);
  const float end = first.transform().localEulerAngles().z;
  // The remainder makes any number of whole turns count as rest, whether the angle is reported as
  // 0 or 720. A value just under 360 gives a small negative number, which the tolerance accepts.
  EXPECT_NEAR(std::remainder(end, 360.0f), 0, 0.01f) << "two whole turns, got " << end;
  ASSERT_NE(first.GetComponent<Actor>(), nullptr);
  // The Actor stays on the star after the spin, so the end of the spin shows in its count of
  // running actions and not in a missing component.
  EXPECT_EQ(first.GetComponent<Actor>()->getActionCounter(), 0) << "the spin runs once";
}

TEST_F(LevelBoardTest, BoardGrowsInFromNothing) {
  load(0);
  EXPECT_FLOAT_EQ(board().transform().localScale().x, 0) << "nothing shown in the first frame";
  float peak = 0;
  // At 60 frames a second, 32 frames cover the 0.5 s of growth with two to spare. The peak is
  // taken along the way because the final scale alone would not show the overshoot.
  for (int f = 0; f < 32; ++f) {
    driver->step(1);
    peak = std::max(peak, board().transform().localScale().x);
  }
  EXPECT_GT(peak, 1.0f) << "the swing overshoots";
  EXPECT_FLOAT_EQ(board().transform().localScale().x, 1);
}

TEST_F(LevelBoardTest, TapOnAnOpenLevelShrinksTheBoardThenOpensTheShop) {
  Data::saveData("key_level1", 5);
  load(1);
  settle();
  // This reference is good while LevelScene stays loaded. It is last used before the loop below,
  // in which the scene changes.
  const GameObject& bg = cellBg(3);
  press(screenOf(cellBg(3)));
  driver->step(1);
  EXPECT_EQ(bg.GetComponent<SpriteRenderer>()->color, (Color{0.5f, 0.5f, 1, 1})) << "pressed tint";
  release(screenOf(cellBg(3)));
  driver->step(1);
  EXPECT_EQ(bg.GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Attr::currentLevel, 3) << "the index within the world, not the global level";
  EXPECT_EQ(Attr::currentWorld, 1);
  int frames = 0;
  float last = 1;
  // The scale is read before each step, because the board is gone once the shop has loaded; last
  // then holds the value from the board's final frame. The limit of 120 frames turns a scene that
  // never changes into a failed check instead of an endless loop.
  while (sceneName() == "LevelScene" && frames < 120) {
    last = board().transform().localScale().x;
    driver->step(1);
    ++frames;
  }
  EXPECT_EQ(sceneName(), "ShopScene");
  EXPECT_GE(frames, 30) << "the shop waits for the board to shrink for 0.5 s";
  EXPECT_LE(frames, 34);
  EXPECT_NEAR(last, 0, 1e-4f) << "the board has shrunk away before the shop loads";
}

TEST_F(LevelBoardTest, PressOnACellAndReleaseOutsideOnlyRestoresTheTint) {
  Data::saveData("key_level0", 4);
  // A marker that differs from the pressed cell's index. A tap on cell 2 would overwrite the 9
  // with 2.
  Attr::currentLevel = 9;
  load(0);
  settle();
  press(screenOf(cellBg(2)));
  driver->step(1);
  // A point near the top edge of the screen, away from the pressed cell. The 40 frames that follow
  // would be enough for the board to shrink and the shop to open.
  release({400, 470});
  driver->step(40);
  EXPECT_EQ(cellBg(2).GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_EQ(Attr::currentLevel, 9);
  EXPECT_FLOAT_EQ(board().transform().localScale().x, 1) << "no shrink";
  EXPECT_EQ(sceneName(), "LevelScene");
}

TEST_F(LevelBoardTest, LockedCellsAndOtherScreenModesIgnoreTaps) {
  struct Case {
    const char* name;
    int cell;
    std::string_view mode;
  } const cases[] = {{"locked level", 8, InputNames::LEVEL_SCREEN},
                     {"dialog open", 1, InputNames::DIALOG},
                     {"another screen's mode", 1, InputNames::SHOP},
                     {"no mode", 1, ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Data::saveData("key_level0", 4);
    load(0);
    settle();
    // Set after load(), because loading the scene puts LEVEL_SCREEN here and would overwrite the
    // case's mode.
    InputController::Name = std::string(c.mode);
    press(screenOf(cellBg(c.cell)));
    driver->step(1);
    EXPECT_EQ(cellBg(c.cell).GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1})) << "no pressed tint";
    release(screenOf(cellBg(c.cell)));
    driver->step(40);
    // Attr::reset() leaves the level at 0, and the cells tapped are 1 and 8, so an accepted tap
    // would show as a change.
    EXPECT_EQ(Attr::currentLevel, 0);
    EXPECT_EQ(sceneName(), "LevelScene");
  }
}

TEST_F(LevelBoardTest, WatchAdDialogTakesThePointerAndTheBackKeyClosesIt) {
  Data::saveData("key_level0", 4);
  load(0);
  settle();
  driver->tap(screenOf(*driver->find("WatchAdsButton")));
  driver->step(2);
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);
  // The pointer stays usable after closing, since the dialog is hidden and not destroyed.
  GameObject* dialog = driver->get<LevelScreen>("LevelScreen")->watchAdsDialog.get();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->activeSelf());
  driver->step(40);

  tapCell(1);
  driver->step(40);
  EXPECT_EQ(Attr::currentLevel, 0) << "a cell under the open dialog does nothing";
  ASSERT_EQ(sceneName(), "LevelScene");

  // The same key also leaves the board for the map when no dialog is open. The extra frames below
  // would show the map if one press did both.
  driver->pressKey(KeyCode::Escape);
  driver->step(2);
  EXPECT_EQ(InputController::Name, InputNames::LEVEL_SCREEN);
  EXPECT_FALSE(dialog->activeSelf());
  driver->step(5);
  ASSERT_EQ(sceneName(), "LevelScene") << "the back key closed the dialog and left the board shown";

  tapCell(1);
  EXPECT_EQ(Attr::currentLevel, 1) << "the cells react again";
}

TEST_F(LevelBoardTest, PressMadeUnderTheDialogDoesNotBecomeATapAfterIt) {
  Data::saveData("key_level0", 4);
  load(0);
  settle();
  // The mode is set by hand, with no dialog opened, so the test turns on one thing: the mode at
  // the time of the press. The release comes in the right mode over the same cell and still
  // selects nothing.
  InputController::Name = InputNames::DIALOG;
  press(screenOf(cellBg(2)));
  driver->step(1);
  InputController::Name = InputNames::LEVEL_SCREEN; // the dialog went away meanwhile
  release(screenOf(cellBg(2)));
  driver->step(40);
  EXPECT_EQ(Attr::currentLevel, 0);
  EXPECT_EQ(sceneName(), "LevelScene");
}

TEST_F(LevelBoardTest, DialogCloseButtonGivesThePointerBack) {
  load(0);
  settle();
  LevelScreen* screen = driver->get<LevelScreen>("LevelScreen");
  screen->WatchRewardVideoAds();
  driver->step(40);
  GameObject* close = screen->watchAdsDialog->findChild("Buttons/ButtonClose");
  ASSERT_NE(close, nullptr);
  driver->tap(screenOf(*close));
  driver->step(2);
  EXPECT_EQ(InputController::Name, InputNames::LEVEL_SCREEN);
  EXPECT_FALSE(screen->watchAdsDialog->activeSelf());
}

TEST_F(LevelBoardTest, BannerAtStartAndTheDialogsOkStartsARewardedVideo) {
  load(0, true);
  settle();
  EXPECT_EQ(ads->asked, (std::vector<std::string>{"banner on"}));
  driver->tap(screenOf(*driver->find("WatchAdsButton")));
  driver->step(40);
  EXPECT_EQ(ads->asked.size(), 1u) << "the button opens the dialog, no video yet";
  GameObject* dialog = driver->get<LevelScreen>("LevelScreen")->watchAdsDialog.get();
  driver->tap(screenOf(*dialog->findChild("Buttons/ButtonOk")));
  driver->step(2);
  EXPECT_EQ(ads->asked, (std::vector<std::string>{"banner on", "video"}));
  EXPECT_EQ(InputController::Name, InputNames::LEVEL_SCREEN);
  EXPECT_FALSE(dialog->activeSelf());
}

TEST_F(LevelBoardTest, DialogCloseStartsNoVideo) {
  load(0, true);
  settle();
  LevelScreen* screen = driver->get<LevelScreen>("LevelScreen");
  screen->WatchRewardVideoAds();
  driver->step(40);
  driver->tap(screenOf(*screen->watchAdsDialog->findChild("Buttons/ButtonClose")));
  driver->step(2);
  EXPECT_EQ(ads->asked, (std::vector<std::string>{"banner on"}));
}

TEST_F(LevelBoardTest, VideoButtonWithoutAScreenStartsTheVideoAtOnceAndPulses) {
  load(0, true);
  settle();
  GameObject* button = driver->find("WatchAdsButton");
  // Without a screen reference the listener has no dialog to open, so a tap goes straight to the
  // ad manager.
  button->GetComponent<WatchAdsInLevelClickListener>()->levelScreen.reset();
  float low = 1, high = 0;
  for (int f = 0; f < 24; ++f) {
    driver->step(1);
    low = std::min(low, button->transform().localScale().x);
    high = std::max(high, button->transform().localScale().x);
  }
  EXPECT_NEAR(low, 0.52f, 1e-3f);
  EXPECT_NEAR(high, 0.6f, 1e-3f);
  driver->tap(screenOf(*button));
  driver->step(2);
  EXPECT_EQ(ads->asked, (std::vector<std::string>{"banner on", "video"}));
  EXPECT_EQ(InputController::Name, InputNames::LEVEL_SCREEN) << "no dialog";
}

TEST_F(LevelBoardTest, BackPathsLeadToTheWorldMap) {
  struct Case {
    const char* name;
    int how; // 0 back key, 1 backspace, 2 back button, 3 BackScene
  } const cases[] = {{"escape", 0}, {"backspace", 1}, {"back button", 2}, {"BackScene", 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    load(0);
    settle();
    if (c.how == 0) driver->pressKey(KeyCode::Escape);
    if (c.how == 1) driver->pressKey(KeyCode::Backspace);
    if (c.how == 2) driver->tap(screenOf(*driver->find("BackButton")));
    if (c.how == 3) driver->get<LevelScreen>("LevelScreen")->BackScene();
    // Four frames are enough here: unlike opening a level, going back does not wait for the board
    // to shrink.
    driver->step(4);
    EXPECT_EQ(sceneName(), "MapScene");
  }
}

TEST_F(LevelBoardTest, BackButtonAndBackSceneWaitWhileTheDialogIsOpen) {
  load(0);
  settle();
  LevelScreen* screen = driver->get<LevelScreen>("LevelScreen");
  screen->WatchRewardVideoAds();
  driver->step(40);
  driver->tap(screenOf(*driver->find("BackButton")));
  driver->step(3);
  screen->BackScene();
  driver->step(3);
  EXPECT_EQ(sceneName(), "LevelScene");
  // The mode is still DIALOG, so the two refused attempts did not close the dialog either.
  EXPECT_EQ(InputController::Name, InputNames::DIALOG);
}

TEST_F(LevelBoardTest, GoldLabelFollowsTheStoreAndUpdateGold) {
  Data::saveData(Data::KEY_COIN, 1000);
  load(0);
  EXPECT_EQ(goldText(), "1000");
  // The expected 1020 relies on the reward constant being 20. No frame runs between the event and
  // the check, so the label has to change inside TriggerEvent.
  Data::addCoin(Data::COIN_AFTER_WATCH_AD);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(goldText(), "1020") << "refreshed at once";
}

TEST_F(LevelBoardTest, NoTwoTapAreasOverlap) {
  // All fifteen levels are opened because a locked cell has no tap area and would be left out of
  // the comparison.
  Data::saveData("key_level0", 15);
  load(0);
  settle();
  std::vector<InputProcessor*> areas;
  for (std::size_t r = 0; r < driver->runtime().activeScene().rootCount(); ++r)
    for (InputProcessor* p : driver->runtime().activeScene().root(r).GetComponentsInChildren<InputProcessor>())
      areas.push_back(p);
  ASSERT_EQ(areas.size(), 17u) << "15 cells, the back and the video button (the dialog is hidden)";
  for (std::size_t a = 0; a < areas.size(); ++a)
    for (std::size_t b = a + 1; b < areas.size(); ++b) {
      const Rect& p = areas[a]->rect;
      const Rect& q = areas[b]->rect;
      // Two areas are apart when a gap separates them on at least one axis. The comparisons are
      // strict, so areas that just touch count as overlapping.
      const bool apart = p.x + p.width < q.x || q.x + q.width < p.x || p.y + p.height < q.y || q.y + q.height < p.y;
      EXPECT_TRUE(apart) << areas[a]->gameObject().path() << " and " << areas[b]->gameObject().path()
                         << ": one tap would reach both";
    }
}

TEST_F(LevelBoardTest, BackgroundAndTitleFollowTheWorld) {
  for (int w = 0; w < 4; ++w) {
    SCOPED_TRACE("world " + std::to_string(w));
    TearDown();
    SetUp();
    load(w);
    // Background pictures are numbered from 1 and titles from 0: world 2 shows bg3 and title_2.
    EXPECT_EQ(driver->get<SpriteRenderer>("Background")->sprite->name, "Textures/bg" + std::to_string(w + 1));
    EXPECT_EQ(driver->get<SpriteRenderer>("Title")->sprite->name, "Textures/board/title_" + std::to_string(w));
    EXPECT_EQ(InputController::Name, InputNames::LEVEL_SCREEN);
    EXPECT_TRUE(errors.empty()) << errors.front();
  }
}

TEST(LevelHeadTexts, OnlyTheFourWorldsHaveLabels) {
  // The values lie on both sides of each limit: 0 and 3 are the first and last world, -1 and 4
  // their neighbours outside, for which both label lists stay blank.
  for (int w : {-1, 0, 3, 4}) {
    SCOPED_TRACE("world " + std::to_string(w));
    BoardLevel b;
    b.createHeadTexts(w);
    const bool filled = w >= 0 && w <= 3;
    for (int i = 0; i < 15; ++i) {
      EXPECT_EQ(b.heads[static_cast<std::size_t>(i)], filled ? std::to_string(i + 1) : "");
      EXPECT_EQ(b.hs[static_cast<std::size_t>(i)], filled ? std::to_string(i + 1) : "");
    }
  }
}

} // namespace

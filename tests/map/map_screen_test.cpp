/*
 * Plays the map scene without a window: pointer and key events go onto the driver's timeline,
 * frames are stepped, and the tests read back the strip's position, the world pictures, the
 * marker, the active scene's name and the calls on the scripted ad bridge. start() builds store,
 * bridge, driver and scene in that order; TearDown() takes them down and resets the statics that
 * outlive a scene. Table-driven scene tests call both by hand per row, so one row's drag or tap
 * cannot leak into the next. The page thresholds and the pagination are tested without the scene.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "core/attr.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/app/headless_driver.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "screens/map_screen.h"
#include "screens/maps.h"
#include "support/screen_ads.h"
#include "support/shown_text.h"

using platform::GameObject;
using platform::TimelineEvent;
using platform::Vector2;
using testsupport::shownText;

namespace {

// A signal to start() and not a count to store, so it must differ from the counts in the tables;
// those use 0 and -5 as real out-of-range values.
constexpr int kFresh = -1000; // leave the first-run value of "key_world_map"
constexpr int kGlideFrames = 30; // half a second at 1/60 s

// Where things are on the virtual screen (origin bottom-left), from the scene's layout.
constexpr Vector2 kIsland{400, 250};   // the centred world's picture
constexpr Vector2 kBack{54, 434};
constexpr Vector2 kPlus{750, 440};     // video at once
constexpr Vector2 kVideo{712, 80};     // video after the dialog
constexpr Vector2 kDialogOk{305, 180}; // the dialog's buttons, over the island
constexpr Vector2 kDialogClose{495, 180};
// Drags along this row press and release on no world, so no world's tap-up comes to clear
// Maps::isDragged.
constexpr float kEmptyY = 472;         // a row with nothing tappable on it

// shownText() gives back the drawn words without spaces, so the expected wording has to lose its
// spaces before the two are compared. The argument is a copy; the caller's string stays as it was.
std::string withoutSpaces(std::string s) {
  std::erase(s, ' ');
  return s;
}

/// The real "MapScene" on a memory store, with the kept objects the main menu and the app leave
/// behind (the event bus and the ad manager on a scripted bridge).
class MapSceneTest : public testing::Test {
protected:
  // Returns void because the ASSERT_ macros need it. InitData() fills the new store before the
  // row's count is written over it, and the scene loads last because its first page and its locks
  // follow from that count.
  void start(int openWorlds, bool withAds = true, int deviceWidth = 800, int deviceHeight = 480) {
    platform::Prefs::setBackend(platform::makeMemoryPrefs());
    Data::InitData();
    if (openWorlds != kFresh) Data::saveData(Data::KEY_WORLD_MAP, openWorlds);
    platform::Resources::setRoots(platform::Resources::defaultRoots());
    platform::Resources::clearCache();
    std::string error;
    auto settings = platform::loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    // The bridge goes in before the kept objects and the scene, so ad calls made while those start
    // up are recorded too.
    bridge = testsupport::installScriptedAds();
    ASSERT_NE(bridge, nullptr);
    driver = std::make_unique<platform::HeadlessDriver>(*settings, deviceWidth, deviceHeight);
    testsupport::addKeptObjects(driver->runtime(), withAds);
    ASSERT_TRUE(driver->loadScene("MapScene"));
    maps = driver->get<Maps>("Maps");
    ASSERT_NE(maps, nullptr);
  }

  // The driver goes first, so the scene's objects die while the bridge, the resources and the
  // store they may use are still installed. Table rows call this by hand and the framework calls
  // it once more after the test body, so it has to stand being run twice in a row.
  void TearDown() override {
    driver.reset();
    platform::Bridge::install(nullptr);
    platform::Resources::setRoots(platform::Resources::defaultRoots());
    platform::Resources::clearCache();
    platform::Prefs::setBackend(nullptr);
    Attr::reset();
    InputController::Name.clear();
    Maps::isDragged = false;
  }

  // A delay of 0 means the first frame of the next step(), since frame() is read when the event is
  // queued. Positions are virtual pixels. The key code merely fills the event's last field; the
  // kinds passed here are pointer ones.
  void at(int framesFromNow, TimelineEvent::Kind kind, Vector2 position) {
    driver->timeline().add({driver->frame() + framesFromNow, kind, position, platform::KeyCode::Escape});
  }
  /// Press at `from`, one move to `to` a frame later, release there the frame after; runs the
  /// three frames.
  void drag(Vector2 from, Vector2 to) {
    at(0, TimelineEvent::Kind::Press, from);
    at(1, TimelineEvent::Kind::Move, to);
    at(2, TimelineEvent::Kind::Release, to);
    driver->step(3);
  }
  void tap(Vector2 where) {
    driver->tap(where);
    driver->step(2);
  }
  /// Runs one more frame so that a scene asked for during the last one is loaded.
  std::string sceneAfterAFrame() {
    driver->step(1);
    return driver->runtime().activeScene().name();
  }

  // World i is centred when this is -8 * i: the strip moves one unit per 100 virtual pixels, so 8
  // units are one 800-pixel screen.
  float stripX() const { return maps->transform().localPosition().x; }
  GameObject* world(int i) const { return maps->mapObjects[static_cast<std::size_t>(i)].get(); }
  // The first four entries of dots are the page dots, one per world; the fifth is the marker that
  // is laid over the current page's dot.
  platform::Vector3 marker() const { return maps->dots[4]->transform().localPosition(); }
  platform::Vector3 dot(int i) const { return maps->dots[static_cast<std::size_t>(i)]->transform().localPosition(); }
  int videoShows() const {
    int n = 0;
    // Counts exact matches since the bridge was last cleared. The spelling is the one the bridge
    // receives, so it has to change together with the sender's.
    for (const auto& m : bridge->methods()) n += m == "ShowVideAdFb";
    return n;
  }
  GameObject* dialog() const {
    auto* screen = driver->get<MapScreen>("MapScreen");
    return screen ? screen->watchAdsDialog.get() : nullptr;
  }

  std::unique_ptr<platform::HeadlessDriver> driver;
  std::shared_ptr<ads::ScriptedBridge> bridge;
  // Belongs to the scene: valid from start() until the driver is reset, and fetched again by the
  // next start().
  Maps* maps = nullptr;
};

// The borders -4, -12 and -20 lie midway between the resting places 0, -8, -16 and -24, and a
// strip exactly on a border counts for the earlier page: -4 gives page 0, -4.01 gives page 1. NaN
// compares false with any number, and the last page is the answer expected for it.
TEST(MapsPage, NearestPageFollowsTheThresholdsAndANonNumberIsTheLast) {
  struct Case {
    float x;
    int page;
  };
  const Case cases[] = {{0, 0},      {5, 0},       {-3.99f, 0},  {-4, 0},      {-4.01f, 1}, {-8, 1},
                        {-12, 1},    {-12.01f, 2}, {-20, 2},     {-20.01f, 3}, {-24, 3},    {-100, 3},
                        {std::numeric_limits<float>::quiet_NaN(), 3}};
  for (const Case& c : cases)
    EXPECT_EQ(Maps::currentWorldMap(c.x), c.page) << "strip x " << c.x;
}

// The number of open worlds is the stored count held within 1 to 4, and the first page is that
// number minus one. A stored 9 opens four worlds and shows page 3; a stored -5 opens one and shows
// page 0.
TEST_F(MapSceneTest, OpensOnTheNewestOpenWorldAndLocksTheOthers) {
  struct Case {
    int stored;
    int page;  // the page shown and marked
    int open;  // worlds with their own picture and a touch listener
  };
  // Out-of-range counts: world 0 is never locked, and there is no page past the fourth.
  const Case cases[] = {{kFresh, 0, 1}, {2, 1, 2}, {3, 2, 3}, {4, 3, 4}, {0, 0, 1}, {-5, 0, 1}, {9, 3, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "key_world_map " << (c.stored == kFresh ? "first run" : std::to_string(c.stored)));
    start(c.stored);
    driver->step(2);
    EXPECT_FLOAT_EQ(stripX(), -8.0f * static_cast<float>(c.page));
    EXPECT_FLOAT_EQ(maps->transform().localPosition().y, 0.12f) << "only x moves";
    EXPECT_FLOAT_EQ(marker().x, dot(c.page).x);
    EXPECT_FLOAT_EQ(marker().y, dot(c.page).y);
    for (int i = 0; i < Maps::kWorlds; ++i) {
      const bool open = i < c.open;
      const auto* renderer = world(i)->GetComponent<platform::SpriteRenderer>();
      // lockSprites has no entry for world 0, hence i - 1. The index cannot fall below zero,
      // because each row opens at least one world and so i is 1 or more when a world is locked.
      const platform::SpritePtr& expected = open ? maps->mapSprites[static_cast<std::size_t>(i)]
                                                 : maps->lockSprites[static_cast<std::size_t>(i - 1)];
      EXPECT_EQ(renderer->sprite, expected) << "world " << i << (open ? " open" : " locked");
      // Checked on its own, because two missing pictures would also compare equal above.
      EXPECT_NE(renderer->sprite, nullptr) << "world " << i;
      EXPECT_EQ(world(i)->GetComponent<WorldMapClickListener>() != nullptr, open) << "world " << i;
    }
    TearDown();
  }
}

// The strip is let go at its start plus the pointer's way divided by 100. In the first row that is
// 0 + (200 - 700) / 100 = -5, which belongs to page 1, so the target is -8 and the offset -3. The
// glide covers twice the offset per second, here 0.1 units a frame, and so needs 30 frames
// whatever the distance.
TEST_F(MapSceneTest, ReleaseGlidesAtConstantSpeedAndSnapsOntoTheNearestPage) {
  struct Case {
    const char* name;
    int stored;
    float pressX, releaseX; // pointer x along the empty row
    float releasedAt;       // strip x when let go
    int page;
  };
  const Case cases[] = {
      {"a little past the threshold to page 1", 1, 700, 200, -5, 1},
      {"just short of it: back to page 0", 1, 400, 10, -3.9f, 0},
      {"past the first page's end", 1, 300, 400, 1, 0},
      {"just past page 3's threshold, from page 3", 4, 100, 400, -21, 3},
      {"past the last page's end", 4, 600, 200, -28, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(c.stored);
    drag({c.pressX, kEmptyY}, {c.releaseX, kEmptyY});
    const float target = -8.0f * static_cast<float>(c.page);
    const float offset = target - c.releasedAt;
    EXPECT_EQ(maps->current, c.page);
    EXPECT_FLOAT_EQ(maps->rx, target);
    EXPECT_NEAR(maps->offsetX, offset, 1e-4f);
    // The release frame already took one glide step.
    EXPECT_NEAR(stripX(), c.releasedAt + 2 * offset / 60, 1e-4f);
    // Starts at 1 for the release frame, which drag() has already run. The limit of 90 frames in
    // the loop turns a glide that does not end into a failed check instead of a hang.
    int frames = 1;
    float last = stripX();
    while (maps->isUpdate && frames < 3 * kGlideFrames) {
      driver->step(1);
      ++frames;
      const float step = stripX() - last;
      // The step that ends the glide is left out: it jumps onto the target and may be longer or
      // shorter than the others.
      if (maps->isUpdate) {
        EXPECT_NEAR(step, 2 * offset / 60, 1e-4f) << "frame " << frames << " of the glide";
      }
      last = stripX();
      // Fifteen steps of offset / 30 make half the offset. This holds for a constant speed, while
      // an eased glide could arrive on time and still be elsewhere at this moment.
      if (frames == kGlideFrames / 2) {
        EXPECT_NEAR(stripX(), c.releasedAt + offset / 2, 0.01f) << "halfway in time";
      }
    }
    EXPECT_FALSE(maps->isUpdate);
    // Thirty steps add up to the offset, but rounding may leave the sum a hair short, so up to two
    // more frames are allowed before the snap.
    EXPECT_GE(frames, kGlideFrames);
    EXPECT_LE(frames, kGlideFrames + 2);
    EXPECT_EQ(stripX(), target) << "snapped exactly";
    EXPECT_FLOAT_EQ(marker().x, dot(c.page).x);
    driver->step(5);
    EXPECT_EQ(stripX(), target) << "and stays";
    TearDown();
  }
}

// Pointer positions are given in virtual pixels whatever the window. In the first window 150 of
// them cover 300 window pixels; in the second the 800-pixel picture sits between two bars of 240.
// The strip has to move 1.5 units in both.
TEST_F(MapSceneTest, StripFollowsThePointerAtAnyWindowSize) {
  struct Case {
    int width, height;
  };
  // A window twice the virtual size, and one with bars left and right.
  for (const Case& c : {Case{1600, 960}, Case{1280, 480}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    start(1, true, c.width, c.height);
    at(0, TimelineEvent::Kind::Press, {600, kEmptyY});
    at(1, TimelineEvent::Kind::Move, {450, kEmptyY});
    driver->step(2);
    EXPECT_NEAR(stripX(), -1.5f, 1e-3f) << "150 virtual pixels of pointer, 1.5 units of strip";
    TearDown();
  }
}

// Each further 150 pixels to the left add -1.5 units: -1.5, -3 and -4.5. The last one passes the
// border at -4, so current changes from 0 to 1 while the pointer is still down.
TEST_F(MapSceneTest, StripFollowsThePointerOneUnitPerHundredPixelsAndAPressStopsAGlide) {
  start(1);
  at(0, TimelineEvent::Kind::Press, {600, kEmptyY});
  at(1, TimelineEvent::Kind::Move, {450, kEmptyY});
  at(2, TimelineEvent::Kind::Move, {300, kEmptyY});
  // Two of the three queued events run here; the move to 300 waits for the single step below.
  driver->step(2);
  EXPECT_NEAR(stripX(), -1.5f, 1e-4f);
  EXPECT_EQ(maps->current, 0);
  driver->step(1);
  EXPECT_NEAR(stripX(), -3.0f, 1e-4f);
  at(0, TimelineEvent::Kind::Move, {150, kEmptyY});
  driver->step(1);
  EXPECT_NEAR(stripX(), -4.5f, 1e-4f);
  EXPECT_EQ(maps->current, 1);
  EXPECT_FLOAT_EQ(marker().x, dot(1).x) << "the marker moves during the drag";
  at(0, TimelineEvent::Kind::Release, {150, kEmptyY});
  driver->step(10);
  ASSERT_TRUE(maps->isUpdate);
  const float gliding = stripX();
  // This press lands 250 pixels away from the last release. The strip must measure from the new
  // press, or it would jump by 2.5 units.
  at(0, TimelineEvent::Kind::Press, {400, kEmptyY});
  driver->step(3);
  EXPECT_FALSE(maps->isUpdate);
  EXPECT_EQ(stripX(), gliding) << "a held pointer that does not move keeps the strip where it is";
}

// The map opens on its newest open world, so the picture under kIsland is world stored - 1. Press
// and release are stepped apart, because the grey look exists just between them.
TEST_F(MapSceneTest, TapOnAnOpenWorldOpensItsLevelBoard) {
  struct Case {
    int stored;
    int world; // the one in the middle at start
  };
  for (const Case& c : {Case{1, 0}, Case{3, 2}, Case{4, 3}}) {
    SCOPED_TRACE(testing::Message() << "key_world_map " << c.stored);
    start(c.stored);
    driver->step(1);
    at(0, TimelineEvent::Kind::Press, kIsland);
    driver->step(1);
    const auto* renderer = world(c.world)->GetComponent<platform::SpriteRenderer>();
    EXPECT_FLOAT_EQ(renderer->color.r, 0.5f) << "grey while pressed";
    at(0, TimelineEvent::Kind::Release, kIsland);
    driver->step(1);
    // The renderer may still be read here: the level board has been asked for, but the scene
    // changes in the next frame, which sceneAfterAFrame() runs.
    EXPECT_FLOAT_EQ(renderer->color.r, 1.0f);
    EXPECT_EQ(Attr::currentWorld, c.world);
    EXPECT_EQ(sceneAfterAFrame(), "LevelScene");
    TearDown();
  }
}

// The limit lies at about 30 pixels, or 0.3 units of strip, in either direction. The strip follows
// the pointer, so even after 200 pixels the release is still on the world that was pressed, and it
// is the distance alone that decides.
TEST_F(MapSceneTest, PressOnAWorldOpensItOnlyIfTheStripStayedWithinTheDragThreshold) {
  struct Case {
    float dx; // pointer pixels during the press
    bool opens;
  };
  for (const Case& c : {Case{0, true}, Case{20, true}, Case{-29, true}, Case{31, false}, Case{-50, false},
                        Case{-200, false}}) {
    SCOPED_TRACE(testing::Message() << "moved " << c.dx << " px");
    start(1);
    drag(kIsland, {kIsland.x + c.dx, kIsland.y});
    EXPECT_FALSE(Maps::isDragged) << "every tap-up on a world clears the flag";
    EXPECT_EQ(sceneAfterAFrame(), c.opens ? "LevelScene" : "MapScene");
    TearDown();
  }
}

TEST_F(MapSceneTest, DragThatEndedOffTheWorldsCostsTheNextWorldTap) {
  start(1);
  drag({300, kEmptyY}, {200, kEmptyY});
  EXPECT_TRUE(Maps::isDragged) << "no world saw the release";
  // Forty frames outlast a glide, which ends within 32. Tapping earlier would mix this case with a
  // press that stops a glide.
  driver->step(40); // back on page 0
  ASSERT_EQ(stripX(), 0.0f);
  tap(kIsland);
  EXPECT_FALSE(Maps::isDragged) << "the world's tap-up clears the flag";
  EXPECT_EQ(sceneAfterAFrame(), "MapScene") << "the first tap after the drag only clears it";
  tap(kIsland);
  EXPECT_EQ(Attr::currentWorld, 0);
  EXPECT_EQ(sceneAfterAFrame(), "LevelScene");
}

// The drag of 500 pixels lets go at -5, past the border at -4, so the locked world 1 comes to rest
// under kIsland. A wrong opening would show in currentWorld as 1 instead of 0.
TEST_F(MapSceneTest, LockedWorldIgnoresTaps) {
  start(1);
  drag({700, kEmptyY}, {200, kEmptyY}); // to page 1, locked
  driver->step(40);
  ASSERT_EQ(stripX(), -8.0f);

  at(0, TimelineEvent::Kind::Press, kIsland);
  driver->step(1);
  EXPECT_FLOAT_EQ(world(1)->GetComponent<platform::SpriteRenderer>()->color.r, 1.0f) << "no pressed look";
  at(0, TimelineEvent::Kind::Release, kIsland);
  driver->step(1);
  EXPECT_EQ(sceneAfterAFrame(), "MapScene");
  EXPECT_EQ(Attr::currentWorld, 0);
}

TEST_F(MapSceneTest, BackControlLeavesForTheMainMenuButNotFromTheDialogAndTheBackKeyDoesNothing) {
  struct Case {
    const char* name;
    bool dialogOpen;
    bool viaKey;
  };
  const Case cases[] = {{"back control", false, false}, {"back key", false, true},
                        {"back control under the dialog", true, false}, {"back key with the dialog open", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(1);
    if (c.dialogOpen) {
      tap(kVideo);
      ASSERT_EQ(InputController::Name, InputNames::DIALOG);
      driver->step(40);
    }
    if (c.viaKey) {
      driver->pressKey(platform::KeyCode::Escape);
      driver->step(2);
    } else {
      tap(kBack);
    }
    // The || binds tighter than the ?:, so the main menu is expected just for the row with neither
    // dialog nor key.
    EXPECT_EQ(sceneAfterAFrame(), c.dialogOpen || c.viaKey ? "MapScene" : "MainMenuScene");
    TearDown();
  }
}

// The label is read right after TriggerEvent() without a frame between, so the listener has to
// update the text inside the call.
TEST_F(MapSceneTest, GoldLabelShowsTheStoreAndFollowsUpdateGoldAtOnce) {
  start(1);
  auto* screen = driver->get<MapScreen>("MapScreen");
  EXPECT_EQ(shownText(screen->goldLabel.get()), std::to_string(Data::COIN_BEGINER));
  Data::saveData(Data::KEY_COIN, 1234);
  EventManager::TriggerEvent(Events::UPDATE_GOLD);
  EXPECT_EQ(shownText(screen->goldLabel.get()), "1234");

  tap(kBack); // leaving stops the listening
  ASSERT_EQ(sceneAfterAFrame(), "MainMenuScene");
  // The event bus is a kept object and its dictionary survives the scene change. at() would throw
  // if the entry itself had gone, so the event must stay known with zero listeners, which also
  // means the main menu does not listen to it.
  const auto& events = *EventManager::eventManager->eventDictionary;
  EXPECT_EQ(events.at(Events::UPDATE_GOLD).listenerCount(), 0u);
}

TEST_F(MapSceneTest, WatchAdOfferAsksFirstAndTheDirectOneDoesNot) {
  struct Case {
    const char* name;
    Vector2 first, second; // taps; {0, 0} for none
    int videos;
    bool dialogShown; // after the taps
  };
  const Case cases[] = {
      {"offer, then OK", kVideo, kDialogOk, 1, false},
      {"offer, then Close", kVideo, kDialogClose, 0, false},
      {"offer only", kVideo, {0, 0}, 0, true},
      {"direct", kPlus, {0, 0}, 1, false},
      {"direct is ignored under the dialog", kVideo, kPlus, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start(1);
    driver->step(1);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_FALSE(dialog()->activeSelf());
    EXPECT_NE(std::find(bridge->methods().begin(), bridge->methods().end(), "ShowBannerFb"), bridge->methods().end())
        << "banner requested";
    // Drops the calls made while the scene started, the banner's among them, so the video count
    // below belongs to this row's taps.
    bridge->clear();
    tap(c.first);
    driver->step(40); // the dialog's slide
    // x alone tells "no second tap"; a real target must therefore not have x 0.
    if (c.second.x != 0) {
      tap(c.second);
      driver->step(2);
    }
    EXPECT_EQ(videoShows(), c.videos);
    EXPECT_EQ(InputController::Name, c.dialogShown ? InputNames::DIALOG : InputNames::MAPS_SCREEN);
    ASSERT_EQ(sceneAfterAFrame(), "MapScene") << "the dialog's buttons over the island do not open the world";
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(dialog()->activeSelf(), c.dialogShown);
    TearDown();
  }
}

TEST_F(MapSceneTest, WatchAdDialogOffersTwentyGold) {
  start(1);
  tap(kVideo);
  driver->step(40);
  auto* panel = dialog()->GetComponent<DialogVantor>();
  EXPECT_EQ(shownText(panel->label1.get()), withoutSpaces("Watch ads to get"));
  EXPECT_EQ(shownText(panel->label2.get()), withoutSpaces("instantly 20 gold!"));
}

// The bridge is installed even without the ad manager, so an empty call list proves that the two
// taps sent nothing. The drag then goes from -16 to -17, still page 2, and glides back.
TEST_F(MapSceneTest, WithoutAnAdManagerTheOffersDoNothingAndTheMapWorks) {
  start(3, /*withAds=*/false);
  tap(kPlus);
  tap(kVideo);
  driver->step(40);
  EXPECT_TRUE(bridge->methods().empty());
  drag({700, kEmptyY}, {600, kEmptyY});
  driver->step(40);
  EXPECT_EQ(stripX(), -16.0f);
}

TEST_F(MapSceneTest, WatchAdButtonPulsesForever) {
  start(1);
  GameObject* button = driver->find("GUI/WatchAdsButton");
  ASSERT_NE(button, nullptr);
  // Each 0.2 s: down to 0.9 in 0.1 s, back to 1 in 0.1 s.
  for (int window = 0; window < 3; ++window) {
    float low = 2, high = 0;
    // Twelve frames are one full pulse of 0.2 s, so a window sees both ends wherever in the pulse
    // it begins. The 60 frames between windows show that the pulse goes on.
    for (int f = 0; f < 12; ++f) {
      driver->step(1);
      const float s = button->transform().localScale().x;
      low = std::min(low, s);
      high = std::max(high, s);
      EXPECT_FLOAT_EQ(button->transform().localScale().y, s);
    }
    EXPECT_NEAR(low, 0.9f, 0.01f) << "window " << window;
    EXPECT_NEAR(high, 1.0f, 0.01f) << "window " << window;
    driver->step(60);
  }
}

TEST_F(MapSceneTest, StartMapOpensItsWorldOnlyInTheMapMode) {
  struct Case {
    std::string mode;
    bool opens;
  };
  for (const Case& c : {Case{std::string(InputNames::MAPS_SCREEN), true}, Case{std::string(InputNames::DIALOG), false}}) {
    SCOPED_TRACE(c.mode);
    start(1);
    InputController::Name = c.mode;
    auto* page = driver->get<Map>("Maps/World2");
    ASSERT_NE(page, nullptr);
    // Called directly with one world open, and world 2 still opens: StartMap() looks at the input
    // mode and not at the lock. Locked worlds are kept shut by having no click listener.
    page->StartMap(); // a locked world: the control does not ask
    EXPECT_EQ(Attr::currentWorld, c.opens ? 2 : 0);
    EXPECT_EQ(sceneAfterAFrame(), c.opens ? "LevelScene" : "MapScene");
    TearDown();
  }
}

// Page i stands at x = i, so the selection's x names the page it went to. A page past the end goes
// to the last one, 7 to 2, and a negative one to the first, -3 to 0.
TEST(MapPagination, SelectionGoesOntoTheCurrentPageClampedToThePages) {
  struct Case {
    int page;
    float x; // the selection's world x after a frame
  };
  for (const Case& c : {Case{1, 1}, Case{0, 0}, Case{2, 2}, Case{7, 2}, Case{-3, 0}}) {
    SCOPED_TRACE(testing::Message() << "page " << c.page);
    platform::HeadlessDriver driver;
    auto& rt = driver.runtime();
    GameObject* pager = rt.createObject("Pager");
    auto* pagination = pager->AddComponent<Pagination>();
    for (int i = 0; i < 3; ++i) {
      GameObject* p = rt.createObject("Page" + std::to_string(i), pager);
      p->transform().setPosition({static_cast<float>(i), -1, 0});
      pagination->pages.emplace_back(p);
    }
    GameObject* selection = rt.createObject("Selection");
    // Starts away from the pages in both axes, so x and y each have to be set for the checks to
    // pass.
    selection->transform().setPosition({5, 3, 0});
    pagination->selection = selection;
    pagination->Set(c.page);
    driver.step(1);
    EXPECT_FLOAT_EQ(selection->transform().position().x, c.x);
    EXPECT_FLOAT_EQ(selection->transform().position().y, -1);
  }
}

} // namespace

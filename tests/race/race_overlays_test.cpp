// The race's overlays in the real race scene over the short fixture track: the start overlay,
// the guide, the countdown, the pause button and the pause overlay, driven through the input
// as a player's finger drives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/input/input_timeline.h"
#include "platform/prefs/prefs.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/counter_layer.h"
#include "race/game_screen.h"
#include "race/guide_layer.h"
#include "race/pause_layer.h"
#include "race/start_layer.h"
#include "support/race_scene.h"

namespace {

using namespace platform;
using namespace GamePlay;

constexpr const char* kStartButton = "GUI/StartLayer/ButtonStart";
constexpr const char* kPauseButton = "GUI/PauseButton";

// SetUp already opens a race with the guide unseen. A test that needs another store or level calls
// start() again, so pointers into the scene are to be taken after the last start().
class RaceOverlaysTest : public testsupport::RaceSceneTest {
protected:
  void SetUp() override { start(); }
  // Order matters: reset, then the saved guide flag and star record, then the level, and only then
  // the scene, so its objects find these values when they first run. The star record goes under
  // the level's number through all worlds: world 1, level 4 is number 19.
  void start(int guideDone = 0, int world = 0, int level = 0, int starRecord = 0) {
    resetForRace();
    Data::saveData(Data::KEY_GUIDE, guideDone);
    Data::saveData(Data::key(Data::KEY_STAR, Data::globalLevel(world, level)), starRecord);
    Attr::currentWorld = world;
    Attr::currentLevel = level;
    // Static switches outlive a scene, and one test here turns both off, so they are set before
    // the race opens.
    SoundManager::isMusic = true;
    SoundManager::isSound = true;
    ASSERT_NO_FATAL_FAILURE(openRace());
    // One frame, so that the loaded objects have run before a test looks at them.
    driver->step(1);
  }
  void TearDown() override {
    driver.reset();
    SoundManager::isMusic = true;
    SoundManager::isSound = true;
    RaceSceneTest::TearDown();
  }

  /// Where the fixed GUI camera shows `object`, in virtual-screen units.
  static Vector2 onScreen(const GameObject& object) {
    // The view is 8 x 4.8 units centred on the origin, 100 virtual units each: an object at (-1,
    // 0.4) is tapped at (300, 280).
    const Vector3 p = object.transform().position();
    return {(p.x + 4) * 100, (p.y + 2.4f) * 100};
  }
  /// A whole tap on the object at `path`: press, release, and a frame for what it does.
  void tap(const std::string& path) {
    GameObject* o = driver->find(path);
    // A fatal assertion leaves only this helper: the test is marked failed, but its caller runs
    // on.
    ASSERT_NE(o, nullptr) << "no " << path;
    driver->tap(onScreen(*o));
    driver->step(3);
  }
  void tapNext() {
    // Looked up on each call, so a tap after the guide has closed fails here instead of using a
    // stale pointer.
    auto* next = runtime().findObjectOfType<NextGuideClickListener>();
    ASSERT_NE(next, nullptr) << "no guide";
    driver->tap(onScreen(next->gameObject()));
    driver->step(3);
  }
  /// Steps until `done` holds, at most `limit` frames; the frames taken, or -1.
  template <class F> int stepUntil(F done, int limit) {
    // The condition is asked after each frame and not before the first, so one that already holds
    // still costs a frame and returns 1.
    for (int n = 1; n <= limit; ++n) {
      driver->step(1);
      if (done()) return n;
    }
    return -1;
  }
  /// From the start overlay to a running race, the guide already seen.
  void startRace() {
    // Needs a scene opened with start(1). With the guide unseen this tap opens the guide instead,
    // and the wait below runs out. Its 240 frames are four seconds, against a countdown of about
    // 3.1.
    tap(kStartButton);
    ASSERT_NE(stepUntil([&] { return screen->isRunning; }, 240), -1) << "the countdown did not start the race";
  }
  Runtime& runtime() { return driver->runtime(); }
  // Null when the object, its renderer or the sprite is missing. Callers compare the raw pointer,
  // so equal means the very same sprite object.
  const Sprite* spriteOf(const std::string& path) {
    GameObject* o = driver->find(path);
    auto* r = o ? o->GetComponent<SpriteRenderer>() : nullptr;
    return r ? r->sprite.get() : nullptr;
  }
  std::string spriteName(const std::string& path) {
    const Sprite* s = spriteOf(path);
    return s ? s->name : "(none)";
  }
  int plays(const std::string& clip) const {
    int n = 0;
    // The condition adds 0 or 1 per event. Plays marked silent are left out, and counting starts
    // at the last clearEvents().
    for (const AudioEvent& e : Audio::events()) n += e.kind == AudioEvent::Kind::Play && e.clip == clip && !e.silent;
    return n;
  }

};

// The guide has four pages. Taps 1 to 3 turn to guides[1] to guides[3]; the fourth closes the
// guide, stores the flag and switches the countdown on. The input mode stays "dialog" through all
// of it and becomes "gamescreen" when the race runs.
TEST_F(RaceOverlaysTest, FirstRaceShowsTheGuidePagesThenTheCountdownAndRemembersTheGuide) {
  EXPECT_EQ(InputController::Name, "dialog");
  ASSERT_NE(runtime().findObjectOfType<ButtonStartClickListener>(), nullptr);
  tap(kStartButton);
  EXPECT_EQ(driver->find("GUI/StartLayer"), nullptr) << "the start overlay stayed";
  auto* guide = runtime().findObjectOfType<GuideLayer>();
  ASSERT_NE(guide, nullptr) << "a fresh store opens the guide";
  EXPECT_EQ(guide->getGameScreen(), screen);
  auto* next = runtime().findObjectOfType<NextGuideClickListener>();
  ASSERT_NE(next, nullptr);
  // One renderer serves the whole loop, because turning a page swaps its sprite and keeps the
  // object.
  auto* page = next->guideObject->GetComponent<SpriteRenderer>();
  EXPECT_EQ(page->sprite, next->guides[0]);
  EXPECT_EQ(InputController::Name, "dialog");
  for (int i = 1; i <= 3; ++i) {
    tapNext();
    EXPECT_EQ(page->sprite, next->guides[std::size_t(i)]) << "tap " << i << " shows page " << i + 1;
    // The name check guards the order of the list itself: after the second tap the sprite is
    // guides[2], and its name must contain guide_2.
    EXPECT_NE(page->sprite->name.find("guide_" + std::to_string(i)), std::string::npos) << page->sprite->name;
    EXPECT_FALSE(screen->counterLayer->activeSelf()) << "the countdown began before the last page";
  }
  // The flag is written by the tap that closes the guide, not by reaching the last page.
  EXPECT_EQ(Data::getData(Data::KEY_GUIDE), 0);
  tapNext();
  EXPECT_EQ(runtime().findObjectOfType<GuideLayer>(), nullptr) << "the fourth tap keeps the guide";
  EXPECT_EQ(Data::getData(Data::KEY_GUIDE), 1);
  ASSERT_TRUE(screen->counterLayer);
  EXPECT_TRUE(screen->counterLayer->activeSelf()) << "expected the countdown";
  EXPECT_EQ(InputController::Name, "dialog") << "the first race counts down in the dialog mode";
  EXPECT_FALSE(screen->isRunning);
  EXPECT_NE(stepUntil([&] { return screen->isRunning; }, 240), -1);
  EXPECT_EQ(InputController::Name, "gamescreen");
}

// The pause button is tapped twice, in the empty mode and again once the race runs. The second tap
// working shows that the first one hit a real button and was ignored because of the mode.
TEST_F(RaceOverlaysTest, LaterRacesGoStraightToTheCountdownAndNothingReactsUntilItEnds) {
  start(1);
  tap(kStartButton);
  EXPECT_EQ(runtime().findObjectOfType<GuideLayer>(), nullptr) << "the guide came up again";
  ASSERT_TRUE(screen->counterLayer);
  EXPECT_TRUE(screen->counterLayer->activeSelf());
  EXPECT_EQ(InputController::Name, "") << "expected the empty mode during the countdown";
  // The pause button, a tap on the track and the space key all go unheard.
  auto* player = screen->getAnimal(0)->GetComponent<Animal>();
  // Taken before the inputs, so the check below is for a change and does not depend on the
  // starting value.
  const int steps = player->stepJump;
  tap(kPauseButton);
  driver->tap({400, 300});
  driver->pressKey(KeyCode::Space);
  driver->step(3);
  EXPECT_FALSE(screen->pauseLayer->activeSelf()) << "the pause button reacted during the countdown";
  EXPECT_EQ(player->stepJump, steps) << "the player jumped during the countdown";
  EXPECT_FALSE(screen->isRunning);
  EXPECT_NE(stepUntil([&] { return screen->isRunning; }, 240), -1);
  EXPECT_EQ(InputController::Name, "gamescreen");
  tap(kPauseButton);
  EXPECT_TRUE(screen->pauseLayer->activeSelf()) << "the pause button does not pause the race";
}

// Samples the number's sprite after every frame, notes the frames where it changes, and checks the
// order and the timing separately: changes near frames 60, 120 and 180, the race near 186.
TEST_F(RaceOverlaysTest, CountdownShowsItsSpritesAtOneTwoAndThreeSecondsAndRacesATenthLater) {
  start(1);
  auto* counter = screen->counterLayer->GetComponent<CounterLayer>();
  ASSERT_NE(counter, nullptr);
  // A Ref and not a raw pointer, because the countdown's overlay is removed at the end; the loop
  // tests it before each read.
  const Ref<GameObject> number = counter->numberObject;
  ASSERT_TRUE(number);
  // The picture shown before the countdown, then its three numbers in order. It has to be
  // collected before the tap, while the first picture is still up.
  const std::vector<const Sprite*> expected{number->GetComponent<SpriteRenderer>()->sprite.get(), counter->numbers[0].get(),
                                            counter->numbers[1].get(), counter->numbers[2].get()};
  Audio::clearEvents();
  tap(kStartButton);
  // Frames from the countdown's first update: it is activated by the release and starts the frame after.
  int frame = 2;
  std::vector<int> changes;
  int raceFrame = -1;
  const Sprite* shown = expected[0];
  std::vector<const Sprite*> seen{shown};
  // The limit ends the loop when no race starts; raceFrame then stays -1 and fails the timing
  // check below.
  for (; frame < 400 && raceFrame < 0; ++frame) {
    driver->step(1);
    if (screen->isRunning) raceFrame = frame;
    if (number) {
      const Sprite* now = number->GetComponent<SpriteRenderer>()->sprite.get();
      // Updating shown in the same statement records each change once, on the frame where it
      // happens.
      if (now != shown) changes.push_back(frame), seen.push_back(shown = now);
    }
  }
  ASSERT_EQ(changes.size(), 3u) << "expected three sprites after the first picture, changes at " << ::testing::PrintToString(changes);
  EXPECT_EQ(seen, expected) << "the sprites came in the wrong order";
  // 60 frames a second; the activation frame's own update does not count.
  EXPECT_NEAR(changes[0], 60, 1) << "first sprite at frame " << changes[0];
  EXPECT_NEAR(changes[1], 120, 1);
  EXPECT_NEAR(changes[2], 180, 1);
  EXPECT_NEAR(raceFrame, 186, 1) << "expected the race a tenth of a second after the third sprite";
  EXPECT_EQ(driver->find("GUI/CounterLayer"), nullptr) << "the countdown overlay stayed";
  EXPECT_FALSE(screen->counterLayer);
  EXPECT_EQ(plays("Sounds/counting"), 1);
  EXPECT_GE(plays("Sounds/bg1"), 1) << "the race music did not start";
  // Allows the race clock at most three frames, 3/60 of a second; had it run during the countdown
  // it would read about 3.1.
  EXPECT_NEAR(screen->m_time, 1.0f / 60, 2.0f / 60) << "the clock counted the countdown";
}

// Closing the guide leads to two places: from the start overlay into the countdown, from the pause
// overlay back to that overlay with the race still frozen.
TEST_F(RaceOverlaysTest, GuideOpenedFromThePauseOverlayReturnsToIt) {
  start(1);
  startRace();
  tap(kPauseButton);
  ASSERT_TRUE(screen->pauseLayer->activeSelf());
  tap("GUI/PauseLayer/Guide");
  EXPECT_FALSE(screen->pauseLayer->activeSelf());
  ASSERT_NE(runtime().findObjectOfType<GuideLayer>(), nullptr);
  // Three taps turn the pages and the fourth closes the guide, as on the first run.
  for (int i = 0; i < 4; ++i) tapNext();
  EXPECT_EQ(runtime().findObjectOfType<GuideLayer>(), nullptr);
  EXPECT_TRUE(screen->pauseLayer->activeSelf()) << "expected the pause overlay back";
  EXPECT_FALSE(screen->isRunning) << "the guide's end started the race";
  EXPECT_EQ(InputController::Name, "dialog");
  // Longer than the 186 frames a countdown takes, so one started by the guide's end would show up
  // as a running race.
  driver->step(240);
  EXPECT_FALSE(screen->isRunning) << "a countdown ran after the guide";
}

// Each button gets a race of its own and the same gesture: press on it, slide away, release
// elsewhere. The checks afterwards cover what any of the six could have done, so a single list
// serves them all.
TEST_F(RaceOverlaysTest, PressingAPauseButtonAndSlidingOffDoesNothing) {
  const char* buttons[] = {"Music", "Sound", "Guide", "Resume", "Restart", "Quit"};
  for (const char* name : buttons) {
    SCOPED_TRACE(name);
    start(1);
    startRace();
    tap(kPauseButton);
    ASSERT_TRUE(screen->pauseLayer->activeSelf());
    const std::string path = std::string("GUI/PauseLayer/") + name;
    GameObject* button = driver->find(path);
    ASSERT_NE(button, nullptr);
    const std::string musicBefore = spriteName("GUI/PauseLayer/Music");
    auto& timeline = driver->timeline();
    const Vector2 at = onScreen(*button);
    // Events are queued by frame number. The press is set for the frame about to run, so the
    // single step below plays it and the button can be seen held down.
    timeline.add({driver->frame(), TimelineEvent::Kind::Press, at, KeyCode::Escape});
    driver->step(1);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 0.9f) << "the press did not shrink the button";
    // The finger leaves the button while still down, and the release follows one frame later at
    // the same far point. The four steps play both and leave two frames for any reaction.
    timeline.add({driver->frame(), TimelineEvent::Kind::Move, {60, 420}, KeyCode::Escape});
    timeline.add({driver->frame() + 1, TimelineEvent::Kind::Release, {60, 420}, KeyCode::Escape});
    driver->step(4);
    EXPECT_FLOAT_EQ(button->transform().localScale().x, 1) << "the button stayed small";
    EXPECT_EQ(runtime().activeScene().name(), "GameScene");
    // A load can be requested without the active scene having changed yet, so the name alone would
    // not prove that nothing happened.
    EXPECT_FALSE(runtime().hasPendingSceneLoad());
    EXPECT_TRUE(screen->pauseLayer->activeSelf());
    EXPECT_FALSE(screen->isRunning);
    EXPECT_EQ(runtime().findObjectOfType<GuideLayer>(), nullptr);
    EXPECT_TRUE(SoundManager::isMusic);
    EXPECT_TRUE(SoundManager::isSound);
    EXPECT_EQ(spriteName("GUI/PauseLayer/Music"), musicBefore);
  }
}

TEST_F(RaceOverlaysTest, MusicSwitchedOffStaysSilentAfterResumeAndShowsOffNextTime) {
  start(1);
  startRace();
  // In both sprite lists index 0 belongs to the music switch and index 1 to the sound switch.
  auto* layer = screen->pauseLayer->GetComponent<PauseLayer>();
  ASSERT_NE(layer, nullptr);
  tap(kPauseButton);
  EXPECT_EQ(spriteOf("GUI/PauseLayer/Music"), layer->onSprites[0].get());
  tap("GUI/PauseLayer/Music");
  EXPECT_FALSE(SoundManager::isMusic);
  EXPECT_EQ(spriteOf("GUI/PauseLayer/Music"), layer->offSprites[0].get());
  EXPECT_EQ(spriteOf("GUI/PauseLayer/Sound"), layer->onSprites[1].get()) << "the sound switch changed too";
  // From here on only the events of resuming and the second after it are recorded, so the search
  // below cannot meet the music played before the switch was turned off.
  Audio::clearEvents();
  tap("GUI/PauseLayer/Resume");
  EXPECT_TRUE(screen->isRunning);
  driver->step(60);
  for (const AudioEvent& e : Audio::events())
    EXPECT_FALSE((e.kind == AudioEvent::Kind::Play || e.kind == AudioEvent::Kind::Resume) && e.clip == "Sounds/bg1")
        << "the race music came back with music switched off";
  // The overlay is opened a second time to see that its picture follows the stored switch and not
  // the state it was first shown in.
  tap(kPauseButton);
  ASSERT_TRUE(screen->pauseLayer->activeSelf());
  EXPECT_EQ(spriteOf("GUI/PauseLayer/Music"), layer->offSprites[0].get()) << "the switch shows on again";
  tap("GUI/PauseLayer/Sound");
  EXPECT_FALSE(SoundManager::isSound);
  EXPECT_EQ(spriteOf("GUI/PauseLayer/Sound"), layer->offSprites[1].get());
}

TEST_F(RaceOverlaysTest, BackKeyAtTheStartOverlayOpensTheWorldMapWithTheMenuMusic) {
  // Drops the sounds of opening the race, so the menu music counted below was started by the back
  // key.
  Audio::clearEvents();
  driver->pressKey(KeyCode::Escape);
  driver->step(3);
  EXPECT_EQ(runtime().activeScene().name(), "MapScene");
  EXPECT_GE(plays("Sounds/menu"), 1) << "expected the menu music";
}

TEST_F(RaceOverlaysTest, TheStartOverlayShowsTheLevelAndTheStarsItsRecordEarned) {
  struct Case {
    int world, level, record;
    const char* title;
  };
  // Levels are numbered through the worlds, fifteen to each, and shown from 1: world 1, level 4
  // gives 1 * 15 + 4 + 1 = 20, and world 3, level 14 gives 60.
  const Case cases[] = {{0, 0, 0, "Level1"}, {1, 4, 2, "Level20"}, {3, 14, 3, "Level60"}, {2, 0, 1, "Level31"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    start(1, c.world, c.level, c.record);
    auto* goals = runtime().findObjectOfType<PurposeLabel>();
    ASSERT_NE(goals, nullptr);
    int earned = 0;
    for (int i = 0; i < 3; ++i) {
      const bool on = goals->stars[std::size_t(i)]->GetComponent<SpriteRenderer>()->sprite == goals->starSprite;
      earned += on;
      // Stars fill from index 0: a record of 2 lights stars 0 and 1 and leaves star 2 unlit.
      EXPECT_EQ(on, i < c.record) << "star " << i;
    }
    EXPECT_EQ(earned, c.record);
    auto* title = runtime().findObjectOfType<LevelText>();
    ASSERT_NE(title, nullptr);
    std::string text;
    // The title exists only as glyph objects, one child per character and named after it, so
    // joining the names in order gives the text back.
    if (const GameObject* glyphs = title->writer()->fontObject())
      for (std::size_t g = 0; g < glyphs->childCount(); ++g) text += glyphs->child(g).name();
    EXPECT_EQ(text, c.title);
    ASSERT_NE(goals->writer(2), nullptr);
    // A positive width shows that text was laid out; the wording of the goals is not compared.
    EXPECT_GT(goals->writer(2)->width, 0) << "the goals were not written";
  }
}

} // namespace

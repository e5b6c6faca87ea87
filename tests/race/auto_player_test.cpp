// The bot's use of the skill buttons: what it fires at, when it holds, how its taps reach the
// buttons, and its watch on the player's animal leaving the view.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/sound_manager.h"
#include "input/input_processor.h"
#include "platform/render/camera.h"
#include "race/auto_player.h"
#include "race/camera_controller.h"
#include "skill_race_fixture.h"

namespace {

using namespace platform;
using namespace GamePlay;

/// The fixture race with the bot attached before the start, so that it presses start itself.
class BotSkillTest : public SkillRaceTest {
protected:
  void startWithBot(std::array<int, 3> loadout) {
    start({.loadout = loadout});
    bot = screen->gameObject().AddComponent<AutoPlayer>();
    // The bot taps start, pages through the guide and waits out the countdown.
    stepUntil([&] { return screen->isRunning; }, 600);
    ASSERT_TRUE(screen->isRunning) << "the bot did not start the race";
    driver->step(40); // everyone lands and runs
  }
  /// The player past the fixture's jump mark and booster, every rival far behind it out of
  /// reach of every rule; a case places its own.
  void clearTheField() {
    put(0, 26);
    for (int i = 1; i < kRacers; ++i) put(i, 10);
  }
  /// Player bullets of `kind` in flight.
  int ourBullets(SkillType kind) const {
    int n = 0;
    for (Bullet* b : bullets()) n += b->animalIndex == 0 && b->skillType == kind;
    return n;
  }

  AutoPlayer* bot = nullptr;
};

TEST_F(BotSkillTest, EachKindIsFiredWhenItPaysAndHeldWhenItCannot) {
  const float up = 1.2f; // above the running line: over a straight shot
  struct Case {
    const char* what;
    SkillType kind;
    std::function<void()> setUp; // racers placed relative to the player
    bool fires;
  };
  const Case cases[] = {
      {"fire at a rival 5 ahead", LUA, [this] { put(1, at(0).x + 5); }, true},
      {"ice at a rival 2 ahead", DONGBANG, [this] { put(1, at(0).x + 2); }, true},
      {"thunder at a rival 8 ahead", SET, [this] { put(1, at(0).x + 8); }, true},
      {"no fire at a rival 40 ahead: the shot dies first", LUA, [this] { put(1, at(0).x + 40); }, false},
      {"no fire at a rival behind", LUA, [this] { put(1, at(0).x - 3); }, false},
      {"no fire at a rival over the shot's line", LUA,
       [this, up] { put(1, at(0).x + 4, kStandY + up); }, false},
      {"no fire at a stunned rival", LUA,
       [this] {
         put(1, at(0).x + 5);
         animal(1)->setStand(true, 5, Animal::STATE_FIRE);
       },
       false},
      {"no fire at a shielded rival", LUA,
       [this] {
         put(1, at(0).x + 5);
         animal(1)->setProtected();
       },
       false},
      {"swap with a rival well ahead", DOICHO, [this] { put(1, at(0).x + 7); }, true},
      {"swap with the leader just ahead", DOICHO, [this] { put(1, at(0).x + 2); }, true},
      {"no swap with a rival just ahead that does not lead", DOICHO,
       [this, up] {
         put(1, at(0).x + 1.5f);
         put(2, at(0).x + 20, kStandY + up); // the leader, out of the shot's line
       },
       false},
      {"meteors in front of a rival just ahead", THIENTHACH, [this] { put(1, at(0).x + 1); }, true},
      {"no meteors when every rival is long gone", THIENTHACH, [this] { put(1, at(0).x + 15); },
       false},
      {"a bomb for the rival just behind", BOM, [this] { put(1, at(0).x - 2); }, true},
      {"no bomb with nobody behind", BOM, [this] { put(1, at(0).x + 2); }, false},
      {"a shield against a rival's fire coming from behind", BAOVE,
       [this] {
         put(1, at(0).x - 1.5f);
         screen->addSkill(LUA, 1);
       },
       true},
      {"no shield with nothing coming", BAOVE, [this] { put(1, at(0).x - 1.5f); }, false},
      {"a speed-up on open ground", TANGTOC, [] {}, true},
      {"nothing fired while the player is stunned", LUA,
       [this] {
         put(1, at(0).x + 3);
         animal(0)->setStand(true, 5, Animal::STATE_FIRE);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startWithBot({int(c.kind), -1, -1});
    clearTheField();
    driver->step(1);
    ASSERT_EQ(bot->taps(), 0) << "a tap before the charge";
    c.setUp();
    bar->eateSkill(c.kind);
    ASSERT_EQ(bar->numberSkills[0], 1);
    driver->step(12);
    if (!c.fires) {
      EXPECT_EQ(bot->taps(), 0);
      EXPECT_EQ(bar->numberSkills[0], 1) << "expected the charge kept";
      continue;
    }
    EXPECT_EQ(bot->taps(), 1);
    EXPECT_EQ(bar->numberSkills[0], 0) << "expected the charge spent through the button";
    switch (c.kind) {
    case BAOVE: EXPECT_TRUE(animal(0)->IsProtected); break;
    case TANGTOC: EXPECT_TRUE(animal(0)->IsSpeedUp); break;
    case DOICHO: break; // it may have landed already: the swap leaves no bullet
    default: EXPECT_GE(ourBullets(c.kind), 1) << "expected a shot of the player's in flight";
    }
  }
}

TEST_F(BotSkillTest, AShieldedPlayerLetsTheRivalsFirePassAndWithoutTheChargeIsHit) {
  for (const bool charged : {true, false}) {
    SCOPED_TRACE(charged ? "with a shield charge" : "without one");
    startWithBot({BAOVE, -1, -1});
    clearTheField();
    put(1, at(0).x - 1.5f);
    driver->step(1);
    if (charged) bar->eateSkill(BAOVE);
    screen->addSkill(LUA, 1);
    const int hit = stepUntil([&] { return animal(0)->isStanding; }, 60);
    if (charged) EXPECT_EQ(hit, -1) << "the shield came too late";
    else EXPECT_NE(hit, -1) << "the fire was meant to reach the player";
  }
}

TEST_F(BotSkillTest, ATapOnASkillButtonGoesThroughItsListenerAndNeverMakesTheAnimalJump) {
  startWithBot({LUA, -1, -1});
  clearTheField();
  put(1, at(0).x + 6);
  driver->step(1);
  const int shots = plays(Sounds::SHOT);
  const int jumpSounds = plays(Sounds::JUMP);
  bar->eateSkill(LUA);
  bool pressSeen = false, screenTookIt = false;
  for (int frame = 0; frame < 12; ++frame) {
    driver->step(1);
    if (Input::GetMouseButtonDown(0)) {
      pressSeen = true;
      screenTookIt = screenTookIt || InputController::IsScreen;
    }
    EXPECT_EQ(animal(0)->stepJump, 2) << "a jump was asked for in frame " << frame;
    EXPECT_NEAR(at(0).y, kStandY, 0.02f) << "the animal left the ground in frame " << frame;
  }
  EXPECT_TRUE(pressSeen) << "no press reached the input state";
  EXPECT_FALSE(screenTookIt) << "the press was not on the button: the race took it as a jump tap";
  EXPECT_EQ(plays(Sounds::SHOT), shots + 1) << "the button's own press handling did not run";
  EXPECT_EQ(plays(Sounds::JUMP), jumpSounds);
  EXPECT_EQ(ourBullets(LUA), 1);
  EXPECT_EQ(bar->numberSkills[0], 0);

  // The same press and release a little to the left of the buttons is a tap on the race: a jump.
  Vector2 device = driver->toDevice({800 - 120 * 3, 40});
  driver->runtime().input().queuePointerDown(device);
  driver->runtime().input().queuePointerUp(device);
  driver->step(3);
  EXPECT_EQ(animal(0)->stepJump, 1) << "a tap off the buttons was meant to jump";
}

TEST_F(BotSkillTest, TheLongestStretchOutOfViewCountsOnlyWhileTheWaitingBarIsHidden) {
  startWithBot({-1, -1, -1});
  auto* follow = driver->get<CameraController>("Main Camera");
  auto* camera = driver->get<Camera>("Main Camera");
  ASSERT_NE(follow, nullptr);
  ASSERT_NE(camera, nullptr);
  follow->setEnabled(false); // the view is moved by hand from here on
  auto& view = camera->transform();
  auto lookAway = [&] { view.setPosition({at(0).x + 30, 0, view.position().z}); };
  auto lookBack = [&] { view.setPosition({at(0).x + 1, 0, view.position().z}); };

  lookBack();
  driver->step(30);
  EXPECT_FLOAT_EQ(bot->longestUnseen(), 0);
  // Half a second away, back, a second away, back.
  for (int frames : {30, 60}) {
    for (int i = 0; i < frames; ++i) lookAway(), driver->step(1);
    lookBack();
    driver->step(10);
  }
  EXPECT_NEAR(bot->longestUnseen(), 1.0f, 1.5f / 60);
  // Two seconds away with the waiting bar up count for nothing; the half second after it does.
  screen->showRevivalTask(2, BUON);
  for (int i = 0; i < 120 - 2; ++i) lookAway(), driver->step(1);
  ASSERT_TRUE(screen->revivalTask->isVisible);
  for (int i = 0; i < 32; ++i) lookAway(), driver->step(1);
  ASSERT_FALSE(screen->revivalTask->isVisible);
  EXPECT_NEAR(bot->longestUnseen(), 1.0f, 1.5f / 60) << "the bar's time was counted";
  // A pause stops the count: the animal stands still and so does the clock.
  screen->pauseGame();
  for (int i = 0; i < 120; ++i) lookAway(), driver->step(1);
  screen->resumeGame();
  for (int i = 0; i < 45; ++i) lookAway(), driver->step(1);
  lookBack();
  driver->step(1);
  EXPECT_NEAR(bot->longestUnseen(), 1.25f, 2.5f / 60) << "expected the 30 frames after the bar and 45 after the pause";
}

TEST_F(BotSkillTest, TheFinishLogsTheLongestStretchOutOfViewOnce) {
  startWithBot({-1, -1, -1});
  auto* follow = driver->get<CameraController>("Main Camera");
  ASSERT_NE(follow, nullptr);
  follow->setEnabled(false);
  auto& view = driver->find("Main Camera")->transform();
  for (int i = 0; i < 30; ++i) {
    view.setPosition({at(0).x + 30, 0, view.position().z});
    driver->step(1);
  }
  follow->setEnabled(true);
  put(0, 50); // a few units before the finish line
  const int frames = stepUntil([&] { return AutoPlayer::finished.has_value(); }, 600);
  ASSERT_NE(frames, -1) << "no finish";
  driver->step(30);
  int lines = 0;
  std::string line;
  for (const std::string& l : logLines)
    if (l.find("out of view without the waiting bar") != std::string::npos) ++lines, line = l;
  EXPECT_EQ(lines, 1) << "expected one line, got " << lines;
  EXPECT_EQ(line, "out of view without the waiting bar at most 0.5 s");
}

} // namespace

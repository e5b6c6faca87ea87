/*
 * Runs racers through a real physics world without a window and checks how they run, jump, boost,
 * fall, revive, stun and pause. The fixture builds a short strip of track with a controller whose
 * callbacks are called but which never starts a race; each test adds triggers and racers, steps
 * the driver frame by frame and reads velocities, flags, animation states and recorded sounds.
 * Sixty frames make one second, so a racer at speed 3 covers 0.05 units per frame, and the frame
 * counts and positions in the tests are chosen together from that. Separate tests cover the speed
 * formulas and the racers' prefabs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "race/animal.h"
#include "race/game_screen.h"
#include "race/revival_object.h"

namespace {

using namespace platform;
using GamePlay::Animal;
using GamePlay::AnimalProperties;

// The dog without upgrades: runs at 3, jumps at 5; boosted (6, 6); sprung (7, 7).
constexpr float kSpeed = 150, kJump = 250;

// Shop values are divided by 50 to get the plain speeds: 150 and 250 give 3 and 5. The booster
// adds 3 and 1 (6, 6), the springs add 4 and 2 (7, 7).
TEST(AnimalPropertiesTest, SixSpeedsFromTheShopValues) {
  struct Case {
    float speed, jump;
  };
  const Case cases[] = {
      {150, 250}, // the dog, no upgrades
      {190, 290}, // the dog, fully upgraded
      {240, 340}, // the lion's base values
  };
  const float want[][6] = {{3, 5, 6, 6, 7, 7}, {3.8f, 5.8f, 6.8f, 6.8f, 7.8f, 7.8f}, {4.8f, 6.8f, 7.8f, 7.8f, 8.8f, 8.8f}};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const AnimalProperties p(cases[i].speed, cases[i].jump);
    // Must list the values in the same order as the columns of `want`.
    const float got[6] = {p.speedX, p.speedY, p.speedXBooster, p.speedYBooster, p.speedXSprings, p.speedYSprings};
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(got[k], want[i][k], 1e-5f) << "speed " << cases[i].speed << ", jump " << cases[i].jump << ": value " << k;
  }
}

TEST(AnimalPropertiesTest, PrintInfoWritesOneLine) {
  std::vector<std::string> lines;
  Log::setSink([&](LogLevel, const std::string& line) { lines.push_back(line); });
  AnimalProperties(150, 250).printInfo();
  // The sink refers to the local `lines`, so it has to be removed before the ASSERT below can
  // leave the test early.
  Log::setSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "SpeedX=3, speedY=5, SpeedXBooster=6, SpeedYBooster=6, SpeedXSprings=7, SpeedYSprings=7");
}

/// A strip of track in the race's own settings: a flat ground piece from x = -5 to 15 whose top
/// is at y = 0, a race controller that never starts (its callbacks are called directly), and
/// racers made from the real animal prefabs.
class AnimalTest : public testing::Test {
protected:
  void SetUp() override {
    Audio::useRecorder();
    std::string error;
    auto settings = loadProjectSettings(error);
    // A fatal failure only leaves SetUp, but gtest then skips the test body, so a test does not
    // start without a driver.
    ASSERT_TRUE(settings) << error;
    driver = std::make_unique<HeadlessDriver>(*settings);
    rt = &driver->runtime();

    GameObject* race = rt->createObject("Race");
    screen = race->AddComponent<GamePlay::GameScreen>();
    screen->setEnabled(false); // only its callbacks are wanted, not the level it would load
    // Set by hand because the controller never starts by itself; the finish test later watches
    // this flag drop to false.
    screen->isRunning = true;
    shadows = rt->createObject("Shadows");
    screen->shadowLayer = shadows;
    racers = rt->createObject("Animals");
    ground("GroundObject", {5, -0.5f}, {20, 1});
  }
  void TearDown() override {
    driver.reset();
    Audio::shutdown();
  }
  /// A fresh strip for the next case of a table.
  void reset() {
    // Replaces the driver and its runtime. Pointers to objects of the old strip must not be used
    // afterwards, so table tests create their triggers and racers after this call.
    TearDown();
    SetUp();
  }

  // The lookup result is dereferenced unchecked, so the name must be a layer defined in the
  // project settings.
  int layer(const char* name) const { return *rt->settings().layerIndex(name); }

  // `at` is the centre, so the box reaches half of `size` to each side. It has no body of its own;
  // ground() adds one.
  GameObject* box(const char* name, Vector2 at, Vector2 size, bool trigger) {
    GameObject* o = rt->createObject(name);
    o->setLayer(layer("Map"));
    o->transform().setLocalPosition({at.x, at.y, 0});
    auto* c = o->AddComponent<BoxCollider2D>();
    c->size = size;
    c->isTrigger = trigger;
    return o;
  }
  /// A ground piece as the track builds it: a kinematic body without gravity.
  GameObject* ground(const char* name, Vector2 at, Vector2 size) {
    GameObject* o = box(name, at, size, false);
    auto* rb = o->AddComponent<Rigidbody2D>();
    rb->bodyType = RigidbodyType2D::Kinematic;
    rb->gravityScale = 0;
    return o;
  }
  // Centred at height 5 and 10 high, it spans y = 0 to 10, so a racer meets it whether it runs or
  // jumps through.
  GameObject* trigger(const char* name, float x, float width = 0.2f) { return box(name, {x, 5}, {width, 10}, true); }

  /// A racer standing on the ground at `x`, set up the way the start line does it.
  Animal* racer(int index, float x, const char* prefab = "Animals/dog2") {
    GameObject* o = Instantiate(prefab, racers);
    EXPECT_NE(o, nullptr) << prefab;
    if (!o) return nullptr;
    o->transform().setLocalPosition({x, 0.05f, 0});
    auto* a = o->AddComponent<Animal>();
    a->setAnimalName(index == 0 ? "dog2" : "dog_blue");
    a->animalIndex = index;
    a->gameScreen = screen;
    a->setAnimalProperties(kSpeed, kJump);
    // Layer names count from 1: index 0 goes on "Animal1".
    o->setLayer(layer(("Animal" + std::to_string(index + 1)).c_str()));
    return a;
  }
  /// Steps until the racer has landed and runs (state applied), at most `frames`.
  void land(int frames = 60) { driver->step(frames); }
  static Vector2 velocity(const Animal* a) { return a->animalBody->velocity(); }
  static Vector3 where(const Animal* a) { return a->transform().localPosition(); }
  // Counts all plays in the recorder's event list. A test interested in one phase takes the count
  // before it and compares the difference.
  int plays(const char* clip) const {
    return static_cast<int>(std::count_if(Audio::events().begin(), Audio::events().end(), [&](const auto& e) {
      return e.kind == AudioEvent::Kind::Play && e.clip == clip;
    }));
  }
  std::string animation(const Animal* a) const { return a->GetComponent<Animator>()->currentState(); }

  // Owns the running world; the raw pointers below are only valid until it is reset.
  std::unique_ptr<HeadlessDriver> driver;
  Runtime* rt = nullptr;
  GamePlay::GameScreen* screen = nullptr;
  GameObject* shadows = nullptr;
  GameObject* racers = nullptr;
};

TEST_F(AnimalTest, LandsAndRunsAtItsSpeedAlongTheGround) {
  Animal* dog = racer(0, -3);
  land();
  EXPECT_EQ(dog->stepJump, 2);
  EXPECT_EQ(dog->state, Animal::JUMPING) << "the running velocity is applied once, then left to the physics";
  EXPECT_NEAR(velocity(dog).x, 3, 1e-3f);
  EXPECT_NEAR(velocity(dog).y, 0, 0.05f);
  EXPECT_NEAR(where(dog).y, 0.03f, 0.02f) << "the body circle rests on the ground's top";
  const float x = where(dog).x;
  driver->step(60);
  EXPECT_NEAR(where(dog).x - x, 3, 0.05f) << "one second at 3 units per second";
}

TEST_F(AnimalTest, StoppedDeadOnTheGroundRunsOnOnceTheWayIsClear) {
  // Something solid that does not hit it (its own bomb, a bomb while shielded) stops it; there
  // is no landing to come, and it stood still for good.
  Animal* dog = racer(0, -3);
  land();
  // The block's near side is 0.7 ahead of the racer, and it stands on the ground with its top at
  // 0.8. The 60 frames that follow would cover 3 units, far more than it takes to reach it.
  GameObject* block = ground("Block", {where(dog).x + 0.8f, 0.4f}, {0.2f, 0.8f});
  driver->step(60);
  const float stoppedAt = where(dog).x;
  // Ten more frames would move a running racer by 0.5, so a shift below 0.01 proves that it really
  // stands still before the block is removed.
  driver->step(10);
  ASSERT_NEAR(where(dog).x, stoppedAt, 0.01f) << "the block did not stop the racer";
  Destroy(block);
  // Half a second at speed 3 is 1.5 units. The tolerance of 0.3 is worth six frames and leaves
  // room for the racer to get going again.
  driver->step(30);
  EXPECT_NEAR(where(dog).x - stoppedAt, 1.5f, 0.3f) << "expected it to run on at its speed";
  EXPECT_NEAR(velocity(dog).x, 3, 1e-3f);
  EXPECT_EQ(dog->state, Animal::JUMPING);
}

TEST_F(AnimalTest, DoubleJumpThenNoThirdUntilLanding) {
  Animal* dog = racer(0, -3);
  land();
  const int sounds = plays("Sounds/jump");
  dog->Jump();
  driver->step(1);
  // Read one frame after the jump, when gravity has already taken a little off the 5, hence the
  // wide tolerance.
  EXPECT_NEAR(velocity(dog).y, 5, 0.2f) << "first jump";
  driver->step(10);
  dog->Jump();
  driver->step(1);
  EXPECT_NEAR(velocity(dog).y, 5, 0.2f) << "second jump in the air";
  driver->step(5);
  // A third jump would set the speed back to about 5; without one, gravity makes it lower than
  // this sample.
  const float vy = velocity(dog).y;
  dog->Jump();
  driver->step(1);
  EXPECT_EQ(dog->stepJump, 0);
  EXPECT_LT(velocity(dog).y, vy) << "a third tap in the air does nothing";
  EXPECT_EQ(plays("Sounds/jump") - sounds, 2);
  driver->step(120);
  EXPECT_EQ(dog->stepJump, 2) << "landing gives both jumps back";
  dog->Jump();
  driver->step(1);
  EXPECT_NEAR(velocity(dog).y, 5, 0.2f);
}

TEST_F(AnimalTest, BoosterTakesEffectOnlyAtTheNextJumpOrGroundPiece) {
  trigger("BoostObject", -2, 0.9f);
  Animal* dog = racer(0, -3);
  // Forty frames at speed 3 are at most 2 units, enough to get from -3 into the pad, which spans
  // -2.45 to -1.55.
  driver->step(40);
  ASSERT_TRUE(dog->isBooster);
  EXPECT_NEAR(velocity(dog).x, 3, 1e-3f) << "still running on the same ground piece";
  EXPECT_EQ(screen->m_score, 5) << "the player scores 5 for a booster";
  dog->Jump();
  driver->step(1);
  EXPECT_NEAR(velocity(dog).x, 6, 1e-3f);
  EXPECT_NEAR(velocity(dog).y, 6, 0.2f);
  driver->step(5);
  EXPECT_GT(shadows->childCount(), 0u) << "a boosted animal leaves a trail";
  // With the 6 frames since the jump this makes 2.1 s, just past the booster's 2 s.
  driver->step(120);
  EXPECT_FALSE(dog->isBooster) << "the booster lasts 2 s";
  driver->step(40);
  EXPECT_EQ(shadows->childCount(), 0u) << "every trail image fades out and is removed";
}

TEST_F(AnimalTest, LandingWhileBoostedRunsAtTheBoostedSpeed) {
  Animal* dog = racer(0, -3);
  land();
  dog->Jump();
  driver->step(5);
  // Switched on in mid-air without a pad, so that the landing is what applies the boosted speed.
  // The 2 s outlast the 70 frames below, and the boost is still active when the speed is read.
  dog->isBooster = true;
  dog->boosterTime = 2;
  driver->step(70);
  EXPECT_NEAR(velocity(dog).x, 6, 1e-3f);
  EXPECT_NEAR(velocity(dog).y, 0, 0.05f);
}

TEST_F(AnimalTest, SpringLaunchUsesSpringSpeedsEvenWhenBoosted) {
  trigger("SpringsObject", -2);
  Animal* dog = racer(0, -3);
  dog->isBooster = true;
  // Ten seconds cannot run out within the 60 frames at most below, so if the booster is gone at
  // the spring, the spring ended it and not the timer.
  dog->boosterTime = 10;
  // Stops in the very frame the spring is touched, so the launch speed can be read before gravity
  // has worn much of it away.
  for (int i = 0; i < 60 && !dog->isSprings; ++i) driver->step(1);
  ASSERT_TRUE(dog->isSprings) << "reached the spring";
  EXPECT_FALSE(dog->isBooster);
  EXPECT_EQ(dog->stepJump, 2);
  driver->step(2);
  EXPECT_NEAR(velocity(dog).y, 7, 0.4f) << "launched at speedY + 2";
  EXPECT_NEAR(velocity(dog).x, 7, 1e-3f);
  EXPECT_EQ(plays("Sounds/springs"), 1);
}

TEST_F(AnimalTest, RivalsJumpAtHolesWhileJumpsAreLeft) {
  struct Case {
    int index, stepJump;
    bool jumps;
  };
  // The first two rows differ only in the jumps left; the last shows that the player does not jump
  // at a hole without a tap.
  const Case cases[] = {{1, 2, true}, {1, 0, false}, {0, 2, false}};
  for (const Case& c : cases) {
    reset();
    trigger("HoleObject", -1);
    Animal* a = racer(c.index, -3);
    // Twenty frames bring the racer to about -2 at most, still short of the hole at -1.
    land(20);
    // Overwritten only after the landing, because landing gives both jumps back and would undo it.
    a->stepJump = c.stepJump;
    bool jumped = false;
    for (int i = 0; i < 40; ++i) {
      driver->step(1);
      // Remembered across frames, since the upward speed soon drops again. The limit of 4 lies
      // below the jump speed of 5 and well above what plain running shows.
      jumped = jumped || velocity(a).y > 4;
    }
    EXPECT_EQ(jumped, c.jumps) << "racer " << c.index << " with " << c.stepJump << " jumps left";
  }
}

TEST_F(AnimalTest, FallingOffTheTrackRevivesAtThePointAheadOfTheLastPassed) {
  struct Case {
    bool passesRevivalPoint;
    Vector3 expected; // world position after the revival
  };
  // Revival points in template units: (100, 50) is world (-3, 3); (300, 50) is (-1, 3).
  const Case cases[] = {{true, {-1, 3, 0}}, {false, {-4, 2.5f, 0}}};
  for (const Case& c : cases) {
    reset();
    screen->revivalPositions = {{100, 50, 0}, {300, 50, 0}};
    if (c.passesRevivalPoint) trigger("RevivalObject", -2)->AddComponent<GamePlay::RevivalObject>()->revialIndex = 0;
    // A trigger from x = -15 to 25 with its top at about -3.15, so it also lies under the spot the
    // racer is moved to. The box below it is solid.
    box("DeadLine", {5, -3.4f}, {40, 0.5f}, true);
    box("HellObject", {5, -6}, {40, 0.5f}, false);
    Animal* dog = racer(0, -3);
    dog->setProtected();
    // Twenty frames are about one unit, from -3 to the revival trigger at -2.
    driver->step(20);
    dog->transform().setLocalPosition({20, 1, 0}); // past the end of the ground
    driver->step(60);
    ASSERT_TRUE(dog->IsRevival()) << "fell through the dead line";
    EXPECT_FALSE(dog->IsProtected) << "falling off the track removes the shield";
    const float vy = velocity(dog).y;
    dog->Jump();
    driver->step(1);
    EXPECT_LE(velocity(dog).y, vy + 0.01f) << "no jump while fallen";
    driver->step(120);
    ASSERT_FALSE(dog->IsRevival());
    // The two possible places are 3 units apart, so a tolerance of 0.3 still tells them apart.
    EXPECT_NEAR(where(dog).x, c.expected.x, 0.3f) << (c.passesRevivalPoint ? "revival point ahead" : "level start");
    EXPECT_GT(where(dog).y, 0) << "put back above the track";
  }
}

TEST_F(AnimalTest, OnlyThePlayerFinishesAndCollectsCoins) {
  struct Case {
    int index;
    bool finishes;
  };
  for (const Case& c : {Case{0, true}, Case{3, false}}) {
    reset();
    GameObject* finish = trigger("FinishObject", 0);
    GameObject* coin = box("Coin", {-2, 0.3f}, {0.3f, 0.3f}, true);
    // The raw pointer would not show that the coin was destroyed; this reference compares equal to
    // null once it is.
    Ref<GameObject> coinRef(coin);
    racer(c.index, -3);
    // At speed 3 this is 4.5 units, from -3 to 1.5, past both the coin at -2 and the finish at 0.
    driver->step(90);
    // Just the collider component is removed, so `finish` itself can still be queried here.
    EXPECT_EQ(finish->GetComponent<BoxCollider2D>() == nullptr, c.finishes)
        << "racer " << c.index << ": the finish's trigger goes once the player touched it";
    EXPECT_EQ(screen->isRunning, !c.finishes) << "the finish freezes the race";
    EXPECT_EQ(coinRef == nullptr, c.finishes) << "racer " << c.index << ": the coin is taken";
    EXPECT_EQ(screen->m_gold, c.finishes ? 1 : 0);
  }
}

TEST_F(AnimalTest, StunShowsTheLookAndStandsForItsTime) {
  struct Case {
    int index;
    const char* run;
    const char* shock;
  };
  // Rivals use the "_blue" variants of the looks, the player the plain ones.
  for (const Case& c : {Case{0, "run", "run_choang"}, Case{2, "run_blue", "run_choang_blue"}}) {
    reset();
    Animal* a = racer(c.index, -3);
    land(30);
    a->setStand(true, 2, Animal::STATE_SHOCK);
    driver->step(1);
    EXPECT_EQ(animation(a), c.shock);
    EXPECT_EQ(a->gameObject().layer(), layer("AnimalStand"));
    a->Jump();
    driver->step(1);
    EXPECT_EQ(a->stepJump, 2) << "no jump while stunned";
    // Together with the two frames above this is slightly more than the 2 s stun, after which look
    // and layer must be back to normal.
    driver->step(120);
    EXPECT_FALSE(a->isStanding);
    EXPECT_EQ(animation(a), c.run);
    EXPECT_EQ(a->gameObject().layer(), layer(("Animal" + std::to_string(c.index + 1)).c_str()));
    a->changeToState(Animal::STATE_FIRE);
    driver->step(1);
    EXPECT_EQ(animation(a), "run_black") << "burnt looks the same for everyone";
  }
}

TEST_F(AnimalTest, PausingFreezesBodyAnimationAndTimers) {
  Animal* dog = racer(0, -3);
  land(30);
  dog->Jump();
  // A running booster gives the test a timer to watch, and the jump has the body moving on both
  // axes when the pause comes.
  dog->isBooster = true;
  dog->boosterTime = 2;
  driver->step(5);
  dog->setRunning(false);
  // One frame for the pause to take hold before the samples are taken. After that, position and
  // timer must be exactly equal, not just close.
  driver->step(1);
  const Vector3 at = where(dog);
  const float boost = dog->boosterTime;
  driver->step(60);
  EXPECT_EQ(where(dog), at);
  EXPECT_EQ(dog->boosterTime, boost);
  EXPECT_FALSE(dog->GetComponent<Animator>()->enabled());
  dog->setRunning(true);
  driver->step(10);
  EXPECT_GT(where(dog).x, at.x);
  EXPECT_LT(dog->boosterTime, boost);
}

TEST_F(AnimalTest, FrozenBeforeItsFirstFrameStaysFrozen) {
  Animal* dog = racer(0, -3);
  dog->setRunning(false); // the race freezes the racers in its first frame
  driver->step(30);
  EXPECT_FALSE(dog->isRunning);
  // An unfrozen racer would have dropped to about 0.03 by now, as in the landing test; this one is
  // still at its starting height.
  EXPECT_NEAR(where(dog).y, 0.05f, 1e-4f) << "the body does not fall while frozen";
}

TEST_F(AnimalTest, SpeedUpClimbsThenFliesLevelForFiveSeconds) {
  Animal* dog = racer(0, -3);
  land(30);
  dog->setSpeedUp();
  driver->step(2);
  // The climb uses its own forward speed of 4. It changes to 12 with no vertical speed once the
  // racer has passed a height of 1.
  EXPECT_NEAR(velocity(dog).x, 4, 0.05f);
  driver->step(40);
  EXPECT_TRUE(dog->IsSpeedUpStart) << "passed the height of 1";
  EXPECT_NEAR(velocity(dog).x, 12, 1e-3f);
  EXPECT_NEAR(velocity(dog).y, 0, 0.2f);
  // Five seconds at 12 units per second are 60 units, far beyond the end of the strip, so this
  // part of the flight has no ground below it.
  driver->step(5 * 60);
  EXPECT_FALSE(dog->IsSpeedUp);
}

/// Every racer's prefab, with the art folder its pictures come from.
TEST(AnimalPrefabTest, EveryAnimalHasItsFiveLooksAndTrails) {
  Audio::useRecorder();
  std::string error;
  auto settings = loadProjectSettings(error);
  ASSERT_TRUE(settings) << error;
  HeadlessDriver driver(*settings);
  const std::vector<std::string> names = {"dog2", "hedgehog", "sheep", "chicken", "cat", "rabbit", "horse",
                                          "crocodile", "hippo", "lion2", "dog", "lion"};
  const std::set<std::string> looks = {"run", "run_blue", "run_choang", "run_choang_blue", "run_black"};
  for (const std::string& name : names) {
    GameObject* o = Instantiate("Animals/" + name);
    ASSERT_NE(o, nullptr) << name;
    ASSERT_NE(o->GetComponent<SpriteRenderer>(), nullptr) << name;
    auto* animator = o->GetComponent<Animator>();
    ASSERT_NE(animator, nullptr) << name;
    // Collected as a set and compared as a whole, so an extra look fails just like an absent one,
    // while the order of the states does not matter.
    std::set<std::string> got;
    for (const AnimatorState& s : animator->states) {
      got.insert(s.name);
      EXPECT_EQ(s.frames.size(), 4u) << name << " " << s.name;
      for (const SpritePtr& f : s.frames)
        EXPECT_NE(f->texture, Texture::placeholder()) << name << " " << s.name << ": a frame's picture is missing";
    }
    EXPECT_EQ(got, looks) << name;
    for (const std::string& trail : {"Animals/Shadows/" + name, "Animals/Shadows/" + name + "_blue"}) {
      // The plain trail is required for every name. The "_blue" one is not for dog2 and lion2:
      // "Animals/Shadows/dog2_blue" is skipped, "Animals/Shadows/dog_blue" must load.
      const bool needed = trail.ends_with("_blue") ? name != "dog2" && name != "lion2" : true;
      if (needed) {
        EXPECT_NE(Resources::Load<Sprite>(trail), nullptr) << trail;
      }
    }
  }
  Audio::shutdown();
}

} // namespace

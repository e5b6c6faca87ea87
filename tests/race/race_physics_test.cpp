#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/attr.h"
#include "core/data.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/random.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/prefs/prefs.h"
#include "race/animal.h"
#include "race/dots.h"
#include "race/game_screen.h"

namespace {

using namespace platform;
using GamePlay::Animal;
using GamePlay::GameScreen;

/// Whole races on jungle level 1 (world 0, level 0) with the racers' own physics. The player's
/// animal never jumps: it falls into the holes and revives ahead, so it still reaches the finish.
class WholeRaceTest : public testing::Test {
protected:
  /// What a race ends with.
  struct Outcome {
    float time = 0;
    int place = 0, score = 0, gold = 0;
    int boosters = 0;          // times the player's booster sound played
    int runningFrames = 0;
    std::vector<Vector2> bodies; // every racer's body position at the finish
    std::vector<Vector3> shown;  // and where its transform shows it
  };

  void SetUp() override {
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    std::string error;
    auto loaded = loadProjectSettings(error);
    ASSERT_TRUE(loaded) << error;
    settings = *loaded;
  }
  void TearDown() override {
    driver.reset();
    Audio::shutdown();
    Prefs::setBackend(nullptr);
    Attr::reset();
  }

  /// A fresh race, started (the first frame freezes it; the start overlay's place is taken here).
  void startRace() {
    driver.reset();
    Audio::useRecorder();
    Audio::clearEvents();
    Attr::reset();
    Attr::currentWorld = 0;
    Attr::currentLevel = 0;
    InputController::Name.clear();
    InputController::IsScreen = true;
    Random::InitState(7); // the rivals' coin tosses at the jump marks
    driver = std::make_unique<HeadlessDriver>(settings);
    ASSERT_TRUE(driver->loadScene("GameScene"));
    screen = driver->runtime().findObjectOfType<GameScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->mapObject) << "jungle1 did not load";
    screen->resumeGame();
  }
  Animal* racer(int index) const {
    GameObject* o = screen->getAnimal(index);
    return o ? o->GetComponent<Animal>() : nullptr;
  }
  static int boosterSounds() {
    return static_cast<int>(std::count_if(Audio::events().begin(), Audio::events().end(), [](const AudioEvent& e) {
      return e.kind == AudioEvent::Kind::Play && e.clip == Sounds::BOOSTER;
    }));
  }
  /// Runs frames until the finish freezes the race (at most five minutes of racing). After each
  /// racing frame `between` may act (pause, say) before the next one.
  Outcome runToFinish(const std::function<void(int runningFrame)>& between = nullptr) {
    Outcome out;
    for (; out.runningFrames < 60 * 300; ++out.runningFrames) {
      driver->step(1);
      if (!screen->isRunning) break;
      if (between) between(out.runningFrames);
    }
    out.time = screen->m_time;
    out.score = screen->m_score;
    out.gold = screen->m_gold;
    if (const auto* dots = driver->runtime().findObjectOfType<GamePlay::Dots>()) out.place = dots->getRankPlayer();
    out.boosters = boosterSounds();
    for (int i = 0; i < 8; ++i) {
      Animal* a = racer(i);
      if (!a || !a->animalBody) continue;
      out.bodies.push_back(a->animalBody->position());
      out.shown.push_back(a->transform().position());
    }
    return out;
  }

  ProjectSettings settings;
  std::unique_ptr<HeadlessDriver> driver;
  GameScreen* screen = nullptr;
};

TEST_F(WholeRaceTest, PauseKeepsContactsAndTheRaceEndsAsWithoutIt) {
  startRace();
  const Outcome straight = runToFinish();
  ASSERT_FALSE(screen->isRunning) << "the race without pauses did not finish";
  ASSERT_GT(straight.boosters, 0) << "the player takes no booster on this track: nothing to pause on";
  ASSERT_EQ(straight.bodies.size(), 8u);

  // The same race paused three times for 45 frames: on the frame the player takes its first
  // booster (the booster's contact is live during the pause), the first time it falls through
  // the air, and the first time it lies fallen below the dead line. Racers must neither take
  // anything again nor move while paused.
  startRace();
  int pauses = 0;
  bool pausedOn[3] = {false, false, false};
  int soundsAtResume = -1; // checked after the first frame past a pause
  const Outcome paused = runToFinish([&](int frame) {
    if (soundsAtResume >= 0) {
      EXPECT_EQ(boosterSounds(), soundsAtResume) << "the first frame after the pause before frame " << frame
                                                 << " took a booster again";
      soundsAtResume = -1;
    }
    Animal* player = racer(0);
    const bool now[3] = {boosterSounds() > 0, player->animalBody->velocity().y < -2, player->IsRevival()};
    int which = 0;
    while (which < 3 && (pausedOn[which] || !now[which])) ++which;
    if (which == 3) return;
    pausedOn[which] = true;
    std::vector<Vector2> before;
    for (int i = 0; i < 8; ++i) before.push_back(racer(i)->animalBody->position());
    screen->pauseGame();
    driver->step(45);
    for (int i = 0; i < 8; ++i)
      EXPECT_EQ(racer(i)->animalBody->position(), before[i]) << "racer " << i << " moved while paused at frame " << frame;
    screen->resumeGame();
    soundsAtResume = boosterSounds();
    ++pauses;
  });
  EXPECT_EQ(pauses, 3) << "on a booster, in the air, fallen";
  // Exactly the same race: the same figures and every racer in the same place, to the bit.
  EXPECT_EQ(paused.time, straight.time);
  EXPECT_EQ(paused.place, straight.place);
  EXPECT_EQ(paused.score, straight.score) << "expected " << straight.score << " (one payment per booster), got " << paused.score;
  EXPECT_EQ(paused.gold, straight.gold);
  EXPECT_EQ(paused.boosters, straight.boosters);
  ASSERT_EQ(paused.bodies.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(paused.bodies[i], straight.bodies[i]) << "racer " << i << ": expected (" << straight.bodies[i].x << ", "
                                                    << straight.bodies[i].y << "), got (" << paused.bodies[i].x << ", "
                                                    << paused.bodies[i].y << ")";
    EXPECT_EQ(paused.shown[i], straight.shown[i]) << "racer " << i;
  }
}

TEST_F(WholeRaceTest, EveryRevivalLandsAboveTheDeadLineUnderWindowFrameTimes) {
  // A window's frames, interpolated: every other frame is shorter than what is left to the next
  // physics step, so some frames run no step at all.
  startRace();
  driver->setInterpolation(true);
  driver->setFrameTimes({0.033f, 0.008f});
  Animal* player = racer(0);
  ASSERT_NE(player, nullptr);
  const float deadLine = screen->deadLine->transform().position().y;
  int revivals = 0;
  for (int frame = 0; frame < 60 * 300 && screen->isRunning; ++frame) {
    const bool fallen = player->IsRevival();
    driver->step(1);
    if (!fallen || player->IsRevival()) continue;
    // Revived in this frame's update: the next frame shows the animal above the dead line, and
    // the body is there after the next physics step (which that frame may not have run).
    ++revivals;
    const int steps = PhysicsWorld::of(driver->runtime()).stepCount();
    driver->step(1);
    EXPECT_GT(player->transform().position().y, deadLine) << "revival " << revivals << " (frame " << frame << ")";
    if (PhysicsWorld::of(driver->runtime()).stepCount() == steps) driver->step(1);
    EXPECT_GT(player->animalBody->position().y, deadLine)
        << "revival " << revivals << " (frame " << frame << "): the body stayed below";
  }
  EXPECT_GT(revivals, 0) << "the player never fell: the case is not exercised";
  EXPECT_FALSE(screen->isRunning) << "the player did not finish within five minutes after " << revivals << " revivals";
}

} // namespace

// A session recorded as it is played (uneven frame times, taps, keys) and
// replayed from the written file alone: the same finish and the same last picture.
#include <cstdio>
#include <filesystem>
#include <unistd.h>

#include "platform/input/input_recorder.h"
#include "platform/window/screen.h"
#include "race/skill_race_fixture.h"

namespace {

using namespace platform;
using namespace GamePlay;

// What the played and the replayed run are compared by.
struct Outcome {
  bool finished = false;
  int place = 0, score = 0, gold = 0;
  float time = 0;
  int frames = 0;
  std::vector<std::uint32_t> pixels;
};

class RecordReplayTest : public SkillRaceTest {
protected:
  // Reads the figures first, then renders and copies the 800 x 480 picture row by row, 384000
  // values in all.
  Outcome finish(int frames) {
    Outcome o;
    o.finished = screen->isFinished();
    o.place = screen->finishPlace();
    o.score = screen->getScore();
    o.gold = screen->getGold();
    o.time = screen->m_time;
    o.frames = frames;
    std::string error;
    EXPECT_TRUE(driver->renderFrame(error)) << error;
    for (int y = 0; y < 480; ++y)
      for (int x = 0; x < 800; ++x) o.pixels.push_back(driver->screenshotPixel(x, y));
    return o;
  }
  // The process id keeps test processes running side by side off each other's file. TearDown
  // removes it even when an assertion ends the test early.
  std::filesystem::path file = std::filesystem::temp_directory_path() / ("cd_record_" + std::to_string(::getpid()) + ".txt");
  void TearDown() override {
    std::filesystem::remove(file);
    SkillRaceTest::TearDown();
  }
};

TEST_F(RecordReplayTest, ASessionWithUnevenFramesReplaysFromItsFileToTheSameFinishAndPicture) {
  constexpr int kLimit = 20000;
  Outcome played;
  {
    start({.loadout = {LUA, BAOVE, -1}, .seed = 7});
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.open(file, error)) << error;
    recorder.writeSeed(7);
    recorder.attach(driver->runtime().input(), [](Vector2 d) { return d; }); // 800 x 480: device is virtual
    driver->runtime().hooks().focusChanged = [&](bool gained) { recorder.focus(gained); };
    // Six uneven lengths used in turn, so a replay that assumed a fixed frame time would drift
    // from the recording.
    driver->setFrameTimes({0.011f, 0.024f, 0.0167f, 0.033f, 0.0167f, 0.009f});
    driver->setInterpolation(true);
    screen->resumeGame();
    const int begin = driver->frame();
    int after = -1;
    // Until the finish, after is -1 and only kLimit ends the loop; then it runs 90 more frames, so
    // the recording also covers what follows the finish.
    while (driver->frame() < kLimit && (after < 0 || driver->frame() < after)) {
      const int f = driver->frame() - begin;
      // Input starts after frame 60 at fixed periods: the first tap falls on frame 82, the first
      // key on 97 and the first skill button on 301.
      if (f > 60 && f % 41 == 0) driver->tap({500, 300});
      if (f > 60 && f % 97 == 0) driver->pressKey(KeyCode::Space);
      if (f > 60 && f % 301 == 0) driver->tap({755, 50}); // a skill button
      // Called before the step, while nextFrameSeconds() still tells the length of the frame about
      // to run.
      recorder.beginFrame(driver->frame(), driver->nextFrameSeconds());
      driver->step(1);
      if (after < 0 && screen->isFinished()) after = driver->frame() + 90;
    }
    recorder.finish();
    ASSERT_TRUE(screen->isFinished()) << "the recorded race did not finish by frame " << driver->frame() << ", running " << screen->isRunning << " mode " << InputController::Name;
    played = finish(driver->frame());
    // The hook holds recorder by reference, and recorder ends with this block while the driver
    // lives on.
    driver->runtime().hooks().focusChanged = nullptr;
  }

  std::string text, error;
  ASSERT_TRUE(Resources::readText(file, text, &error)) << error;
  auto timeline = InputTimeline::parse(text, file.string(), error);
  ASSERT_TRUE(timeline) << error;
  ASSERT_EQ(timeline->seed(), std::optional<std::uint64_t>(7));
  ASSERT_EQ(timeline->recordedFrames(), played.frames);

  // The loadout must repeat the recorded one. The seed is taken from the file, and no frame times
  // are set here: they have to come from the timeline.
  start({.loadout = {LUA, BAOVE, -1}, .seed = *timeline->seed()});
  driver->setTimeline(*timeline);
  driver->setInterpolation(true);
  screen->resumeGame();
  while (driver->frame() < timeline->recordedFrames()) driver->step(1);
  const Outcome replayed = finish(driver->frame());

  EXPECT_TRUE(replayed.finished);
  EXPECT_EQ(replayed.place, played.place);
  EXPECT_EQ(replayed.score, played.score);
  EXPECT_EQ(replayed.gold, played.gold);
  // Exact equality on purpose: the same frame lengths must add up to the same float.
  EXPECT_EQ(replayed.time, played.time);
  EXPECT_TRUE(replayed.pixels == played.pixels) << "the last pictures differ";
}

} // namespace

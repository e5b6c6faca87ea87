// The game in a real window loop, on SDL's dummy video driver (no display needed): what it
// draws, frame by frame, while nothing moves and while the race runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct FrameCounts {
  int run = 0, presented = 0;
};

class WindowLoopTest : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cd_window_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  /// Runs the first race in an 800x480 window for `frames` frames, with `timeline` as input,
  /// and adds up the frame counts the game logs.
  FrameCounts run(int frames, const std::string& timeline) {
    std::ofstream(dir / "input.txt") << timeline;
    const fs::path log = dir / "log.txt";
    const std::string cmd = "SDL_VIDEODRIVER=dummy CRITTERDASH_FRAME_STATS=1 " + std::string(CD_GAME_EXE) +
                            " --scene GameScene --world 0 --level 0 --animal 0 --windowed 800x480 --mute" +
                            " --frames " + std::to_string(frames) + " --input " + (dir / "input.txt").string() +
                            " --data-dir " + (dir / "data").string() + " --log " + log.string() +
                            " >/dev/null 2>&1 </dev/null";
    const int status = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
    std::ifstream in(log);
    FrameCounts counts;
    for (std::string line; std::getline(in, line);) {
      const auto at = line.find("frames: ");
      int run = 0, presented = 0;
      if (at != std::string::npos && std::sscanf(line.c_str() + at, "frames: %d run, %d presented", &run, &presented) == 2) {
        counts.run += run;
        counts.presented += presented;
      }
    }
    return counts;
  }
  fs::path dir;
};

TEST_F(WindowLoopTest, StillPictureIsDrawnOnce) {
  // The race waits for its first tap: nothing moves. Half a second at the full rate, then the
  // slow pace.
  const FrameCounts c = run(36, "");
  EXPECT_EQ(c.run, 36) << "every frame runs its updates";
  EXPECT_LE(c.presented, 3) << "expected the still picture to be drawn once or twice, got " << c.presented
                            << " of " << c.run << " frames drawn";
  EXPECT_GE(c.presented, 1);
}

TEST_F(WindowLoopTest, TapAfterAStillSpellWakesTheLoopAndEveryRaceFrameIsDrawn) {
  // Idle by frame 30; the tap starts the race, which moves every frame.
  const FrameCounts c = run(60, "30 tap 400 240\n");
  EXPECT_EQ(c.run, 60);
  EXPECT_GE(c.presented, 27) << "expected the 29 race frames after the tap to be drawn, got " << c.presented
                             << " frames drawn in all";
}

} // namespace

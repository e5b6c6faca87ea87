// The game in a real window loop, on SDL's dummy video driver (no display needed): what it
// draws, frame by frame, while nothing moves and while the race runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct FrameCounts {
  int run = 0, presented = 0;
  /// The frames logged one line (about a second) at a time, in order.
  std::vector<std::pair<int, int>> lines; // run, presented

  /// At least how many of the frames from `frame` on were drawn: a line reaching back before
  /// it may owe its draws to the frames before.
  int presentedFrom(int frame) const {
    int start = 0, drawn = 0;
    for (const auto& [run, presented] : lines) {
      drawn += std::max(0, presented - std::clamp(frame - start, 0, run));
      start += run;
    }
    return drawn;
  }
  /// Frames from `frame` on that were not drawn, counting only lines that begin there or later.
  int skippedFrom(int frame) const {
    int start = 0, skipped = 0;
    for (const auto& [run, presented] : lines) {
      if (start >= frame) skipped += run - presented;
      start += run;
    }
    return skipped;
  }
  /// Frames counted in lines that begin at `frame` or later.
  int runFrom(int frame) const {
    int start = 0, total = 0;
    for (const auto& [run, presented] : lines) {
      if (start >= frame) total += run;
      start += run;
    }
    return total;
  }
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
        counts.lines.emplace_back(run, presented);
      }
    }
    return counts;
  }
  fs::path dir;
};

/// The first race on a fresh store, up to its pause overlay: the start button, the guide's four
/// pages, the countdown, a second of racing and the pause button. Nothing moves after that.
std::string toThePause() {
  return "2 tap 400 60\n12 tap 655 100\n22 tap 655 100\n32 tap 655 100\n42 tap 655 100\n290 tap 755 440\n";
}

TEST_F(WindowLoopTest, StillPictureIsDrawnOnce) {
  // The pause overlay is up from frame 292 (the release); 44 frames of it: half a second at the
  // full rate, then the slow pace.
  const FrameCounts c = run(336, toThePause());
  EXPECT_EQ(c.run, 336) << "every frame runs its updates";
  const int drawn = c.presentedFrom(292);
  EXPECT_LE(drawn, 3) << "expected the still picture to be drawn once or twice, got at least " << drawn
                      << " of the 44 frames after the pause drawn";
  EXPECT_GE(c.presented, 1);
}

TEST_F(WindowLoopTest, TapAfterAStillSpellWakesTheLoopAndEveryRaceFrameIsDrawn) {
  // Idle on the pause overlay by frame 330; the resume button (released at 331) lets the race
  // run again, and it moves every frame.
  const FrameCounts c = run(440, toThePause() + "330 tap 250 130\n");
  EXPECT_EQ(c.run, 440);
  ASSERT_GE(c.runFrom(336), 50) << "expected a second of racing logged on its own";
  EXPECT_LE(c.skippedFrom(336), 2) << "expected every race frame after the wake to be drawn, " << c.skippedFrom(336)
                                   << " of " << c.runFrom(336) << " were not";
}

TEST_F(WindowLoopTest, SessionRecordedInALetterboxedWindowReplaysHeadlessToTheSamePicture) {
  // The guide, the countdown and some racing with two jumps, in a window wider than the game
  // (bars left and right) at the loop's own uneven pace; the shot is of the frame it ended on.
  std::ofstream(dir / "input.txt") << toThePause().substr(0, toThePause().find("290 ")) << "240 tap 300 250\n262 tap 300 250\n";
  const fs::path rec = dir / "session.timeline", played = dir / "played.png", replayed = dir / "replayed.png";
  const std::string game = std::string(CD_GAME_EXE) + " --scene GameScene --world 0 --level 0 --animal 0 --mute --windowed 960x480";
  const std::string window = "SDL_VIDEODRIVER=dummy " + game + " --frames 300 --input " + (dir / "input.txt").string() +
                             " --record " + rec.string() + " --screenshot " + played.string() + " --data-dir " +
                             (dir / "a").string() + " >/dev/null 2>&1 </dev/null";
  int status = std::system(window.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << window;
  const std::string headless = game + " --headless --input " + rec.string() + " --screenshot " + replayed.string() +
                               " --data-dir " + (dir / "b").string() + " >/dev/null 2>&1 </dev/null";
  status = std::system(headless.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << headless;

  auto bytes = [](const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  const std::string a = bytes(played), b = bytes(replayed);
  ASSERT_GT(a.size(), 1000u) << "expected the window's picture";
  EXPECT_TRUE(a == b) << "the headless replay drew another picture than the recorded window's last frame";
  std::ifstream timeline(rec);
  int timeLines = 0;
  for (std::string line; std::getline(timeline, line);) timeLines += line.find(" time ") != std::string::npos;
  EXPECT_GT(timeLines, 2) << "expected the window's own frame times in the recording";
}

} // namespace

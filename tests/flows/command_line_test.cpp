#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

struct RunResult {
  int exitCode = -1;
  std::string err;
  std::string out;
};

/// Runs the game program with `args` (already shell-safe) and collects its output.
RunResult runGame(const std::string& args, const fs::path& scratch) {
  const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  const std::string cmd = std::string(CD_GAME_EXE) + " " + args + " >" + out.string() + " 2>" + err.string() +
                          " </dev/null";
  const int status = std::system(cmd.c_str());
  RunResult r;
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  auto slurp = [](const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  r.err = slurp(err);
  r.out = slurp(out);
  return r;
}

std::map<std::string, std::int32_t> readStore(const fs::path& file) {
  auto store = platform::openSqlitePrefs(file);
  std::map<std::string, std::int32_t> m;
  if (!store) return m;
  for (auto& [k, v] : store->all()) m[k] = v;
  return m;
}

class CommandLineTest : public testing::Test {
protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("cd_cli_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  std::string data() const { return (dir / "data").string(); }
  fs::path dir;
};

TEST_F(CommandLineTest, FirstStartWritesTheFirstRunValuesAndASecondStartKeepsEdits) {
  RunResult r = runGame("--headless --frames 3 --data-dir " + data(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto first = readStore(dir / "data" / "progress.db");
  EXPECT_EQ(first.size(), 97u);
  EXPECT_EQ(first["key_coin"], 1000);
  EXPECT_EQ(first.count("key_current_animal"), 0u);
  int stars = 0, upgrades = 0, unlocks = 0;
  for (auto& [k, v] : first) {
    stars += k.starts_with("key_star");
    upgrades += k.starts_with("key_upgrade");
    unlocks += k.starts_with("key_animal_unlock");
  }
  EXPECT_EQ(stars, 60);
  EXPECT_EQ(upgrades, 20);
  EXPECT_EQ(unlocks, 10);

  {
    auto store = platform::openSqlitePrefs(dir / "data" / "progress.db");
    ASSERT_TRUE(store);
    store->set("key_coin", 37);
  }
  auto edited = readStore(dir / "data" / "progress.db");
  r = runGame("--headless --frames 3 --data-dir " + data(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readStore(dir / "data" / "progress.db"), edited);
}

TEST_F(CommandLineTest, CorruptStoreIsMovedAsideAndTheGameStartsFresh) {
  fs::create_directories(dir / "data");
  const std::string garbage(4096, 'x');
  std::ofstream(dir / "data" / "progress.db", std::ios::binary) << garbage;

  RunResult r = runGame("--headless --frames 3 --data-dir " + data(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("corrupt"), std::string::npos) << r.err;
  int aside = 0;
  for (auto& entry : fs::directory_iterator(dir / "data"))
    if (entry.path().filename().string().find("corrupt") != std::string::npos) {
      ++aside;
      EXPECT_EQ(fs::file_size(entry.path()), garbage.size()) << "the old file is kept as it was";
    }
  EXPECT_EQ(aside, 1);
  EXPECT_EQ(readStore(dir / "data" / "progress.db")["key_coin"], 1000);
}

TEST_F(CommandLineTest, BadOptionsAndFilesGiveOneLineAndExitCode2) {
  std::ofstream(dir / "bad.timeline") << "0 press 10 10\n3 jump\n";
  const std::string cases[] = {
      "--bogus",
      "--frames",
      "--frames zero",
      "--windowed huge",
      "--input " + (dir / "missing.timeline").string(),
      "--input " + (dir / "bad.timeline").string(),
      "--log " + (dir / "no" / "such" / "dir" / "log.txt").string(),
  };
  for (const auto& args : cases) {
    RunResult r = runGame("--headless --frames 1 --data-dir " + data() + " " + args, dir);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << " printed:\n" << r.err;
  }
  RunResult timeline = runGame("--headless --frames 1 --input " + (dir / "bad.timeline").string(), dir);
  EXPECT_NE(timeline.err.find("bad.timeline:2:"), std::string::npos) << timeline.err;
}

TEST_F(CommandLineTest, UnknownSceneExitsNonZero) {
  RunResult r = runGame("--headless --frames 5 --scene NoSuchScene --data-dir " + data(), dir);
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find("NoSuchScene"), std::string::npos) << r.err;
}

TEST_F(CommandLineTest, HelpListsTheOptions) {
  RunResult r = runGame("--help", dir);
  EXPECT_EQ(r.exitCode, 0);
  for (const char* option : {"--headless", "--frames", "--scene", "--data-dir", "--seed", "--log", "--input",
                             "--fullscreen", "--windowed"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
}

TEST_F(CommandLineTest, LogFileGetsTheLines) {
  RunResult r = runGame("--headless --frames 2 --scene NoSuchScene --log " + (dir / "game.log").string() +
                            " --data-dir " + data(),
                        dir);
  std::ifstream in(dir / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_NE(s.str().find("NoSuchScene"), std::string::npos) << s.str();
}

} // namespace

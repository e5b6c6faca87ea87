/*
 * Runs the built game as a child process through the shell and judges it from outside: by its exit
 * code, what it prints on each stream, and the files it leaves, such as the progress store, logs,
 * screenshots and recordings. The fixture gives a test its own temporary folder, and most runs
 * keep their store inside it. A test typically prepares files there, calls runGame, then reads the
 * results back through the small parsers at the top. Stores are opened in short scopes, so they
 * are closed again before the game opens the same file. Pictures are compared byte for byte, which
 * relies on equal runs drawing equal frames.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <cstdio>
#include <optional>
#include <sstream>
#include <vector>

#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

// What is left of a finished run. exitCode stays -1 when the command ended without an exit code,
// for example by a signal.
struct RunResult {
  int exitCode = -1;
  std::string err;
  std::string out;
};

/// Runs the game program with `args` (already shell-safe), after `env` (variable assignments),
/// and collects its output.
/// With `limitSeconds` the run is killed after that long (exit code 124 or 137).
RunResult runGame(const std::string& args, const fs::path& scratch, const std::string& env = "", int limitSeconds = 0) {
  // Both files lie in the scratch folder, which must exist, and the next run with the same folder
  // overwrites them. Separate files keep the two streams apart.
  const fs::path out = scratch / "stdout.txt", err = scratch / "stderr.txt";
  // timeout sends its first signal when the limit is reached and kills the run 5 seconds later if
  // it is still there.
  const std::string limit = limitSeconds > 0 ? "timeout -k 5 " + std::to_string(limitSeconds) + " " : "";
  // The parts nest from left to right: timeout starts env, and env starts the game with the
  // variables set. The paths are put in unquoted, so they have to be free of spaces and shell
  // characters. Input comes from /dev/null, so a read from stdin ends at once instead of waiting
  // for a terminal.
  const std::string cmd = limit + (env.empty() ? "" : "env " + env + " ") + std::string(CD_GAME_EXE) + " " + args + " >" +
                          out.string() + " 2>" + err.string() + " </dev/null";
  const int status = std::system(cmd.c_str());
  RunResult r;
  // std::system returns a wait status, not the exit code itself, so it has to be decoded.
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

// A file that cannot be opened reads as an empty string. Two missing files would therefore compare
// equal, so a comparison needs a check that the content is not empty.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A newline at the end adds no empty last line: "a\nb\n" gives two lines, and empty text gives
// none. Tests can therefore compare the size with the number of lines printed.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The time is kept as text, so tests can check how many decimals were printed and look for the
// same digits in the log.
struct ResultLine {
  int place = 0, score = 0, gold = 0;
  std::string time;
};

/// "race finished: place P, time T, score S, gold G", exactly; nothing if the line differs.
std::optional<ResultLine> parseResult(const std::string& line) {
  ResultLine r;
  char time[32] = {};
  // The width 31 leaves room for the terminating zero in the 32 characters of time.
  if (std::sscanf(line.c_str(), "race finished: place %d, time %31[0-9.], score %d, gold %d", &r.place, time, &r.score,
                  &r.gold) != 4)
    return std::nullopt;
  r.time = time;
  // sscanf is lenient: it accepts extra spaces, leading zeros and any text after the last number.
  // Putting the line together again from the parsed values and comparing it catches these, so
  // "place 03" or a trailing word is refused.
  const std::string rebuilt = "race finished: place " + std::to_string(r.place) + ", time " + r.time + ", score " +
                              std::to_string(r.score) + ", gold " + std::to_string(r.gold);
  if (rebuilt != line || r.place < 1 || r.place > 8) return std::nullopt;
  return r;
}

// Copies the store into a map and closes it on return, so the game can open the file afterwards. A
// store that cannot be opened gives an empty map. Looking up an absent key with [] yields 0 and
// adds the key, so a test that cares whether a key exists has to use count.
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
    // The test's name and the process id keep tests that run at the same time out of each other's
    // folders.
    dir = fs::temp_directory_path() /
          ("cd_cli_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
           std::to_string(::getpid()));
    // Clears what an earlier process with the same id may have left.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The folder itself is not created by the fixture. A test that puts files into it beforehand
  // creates it first.
  std::string data() const { return (dir / "data").string(); }
  fs::path dir;
};

TEST_F(CommandLineTest, FirstStartWritesTheFirstRunValuesAndASecondStartKeepsEdits) {
  RunResult r = runGame("--headless --frames 3 --data-dir " + data(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  auto first = readStore(dir / "data" / "progress.db");
  // The size is checked before the lookups below, since [] would add a missing key and change the
  // count.
  EXPECT_EQ(first.size(), 97u);
  EXPECT_EQ(first["key_coin"], 1000);
  EXPECT_EQ(first.count("key_current_animal"), 0u);
  int stars = 0, upgrades = 0, unlocks = 0;
  for (auto& [k, v] : first) {
    // starts_with gives a bool, which adds 1 for a match and 0 otherwise.
    stars += k.starts_with("key_star");
    upgrades += k.starts_with("key_upgrade");
    unlocks += k.starts_with("key_animal_unlock");
  }
  EXPECT_EQ(stars, 60);
  EXPECT_EQ(upgrades, 20);
  EXPECT_EQ(unlocks, 10);

  {
    // The inner scope closes the store before it is read again and before the second run opens it.
    auto store = platform::openSqlitePrefs(dir / "data" / "progress.db");
    ASSERT_TRUE(store);
    store->set("key_coin", 37);
  }
  // The whole store is compared after the second run, not just the coins, so writing any first-run
  // value again over a changed one would show.
  auto edited = readStore(dir / "data" / "progress.db");
  r = runGame("--headless --frames 3 --data-dir " + data(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readStore(dir / "data" / "progress.db"), edited);
}

// Four runs with a data folder each. The plain start must look like an explicit main menu and
// unlike a race. The run with just --world 0 must look like the race that names world, level and
// animal, which proves that the animal came from the store.
TEST_F(CommandLineTest, PlainStartOpensTheMainMenuAndAChosenAnimalTheRaceOfTheSelection) {
  // The animal last confirmed in the shop is the current one; world and level start at 0.
  {
    auto store = platform::openSqlitePrefs(dir / "chosen" / "progress.db");
    ASSERT_TRUE(store);
    // The same number goes to --animal in the explicit race below; the two pictures can match only
    // while they agree.
    store->set("key_current_animal", 3);
  }
  const std::string frames = "--headless --frames 3 --screenshot ";
  RunResult plain = runGame(frames + (dir / "plain.png").string() + " --data-dir " + (dir / "plain").string(), dir);
  ASSERT_EQ(plain.exitCode, 0) << plain.err;
  RunResult menu = runGame(frames + (dir / "menu.png").string() + " --scene MainMenuScene --data-dir " +
                               (dir / "menu").string(),
                           dir);
  ASSERT_EQ(menu.exitCode, 0) << menu.err;
  RunResult race = runGame(frames + (dir / "race.png").string() + " --scene GameScene --world 0 --level 0 --animal 3" +
                               " --data-dir " + (dir / "race").string(),
                           dir);
  ASSERT_EQ(race.exitCode, 0) << race.err;
  RunResult chosen =
      runGame(frames + (dir / "chosen.png").string() + " --world 0 --data-dir " + (dir / "chosen").string(), dir);
  ASSERT_EQ(chosen.exitCode, 0) << chosen.err;

  const std::string shown = readFile(dir / "plain.png");
  // Without this check two runs that wrote no picture would pass the comparison below.
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown, readFile(dir / "menu.png")) << "a plain start must show the main menu";
  EXPECT_NE(shown, readFile(dir / "race.png")) << "a plain start showed a race";
  EXPECT_EQ(readFile(dir / "chosen.png"), readFile(dir / "race.png"))
      << "--world alone must open the race of the selection, with the animal last confirmed in the shop";
  EXPECT_EQ(readStore(dir / "plain" / "progress.db")["key_coin"], 1000) << "the first-run values are written";
}

TEST_F(CommandLineTest, ProgressInTheOldDataFolderMovesToTheNewOne) {
  // SDL's per-user folder on Linux follows XDG_DATA_HOME.
  const fs::path data = dir / "xdg";
  // Both variables point into the test's folder, so the run cannot touch the real user's progress.
  // This test gives no --data-dir, because the default place is what it is about.
  const std::string env = "XDG_DATA_HOME=" + data.string() + " HOME=" + (dir / "home").string();
  const fs::path oldFile = data / "CritterDash" / "CritterDash" / "progress.db";
  const fs::path newFile = data / "CritterDash" / "progress.db";
  {
    auto store = platform::openSqlitePrefs(oldFile);
    ASSERT_TRUE(store);
    store->set("key_coin", 37);
    store->set("key_star0", 3);
  }
  RunResult r = runGame("--headless --frames 2", dir, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_FALSE(fs::exists(oldFile)) << "expected the store moved, it is still at " << oldFile;
  auto moved = readStore(newFile);
  EXPECT_EQ(moved["key_coin"], 37) << "the player's gold was lost";
  EXPECT_EQ(moved["key_star0"], 3);
  EXPECT_NE(r.err.find("moved"), std::string::npos) << r.err;

  // A store in the new place is never replaced by an old one.
  {
    // Puts an old store beside the one already moved. The next run finds both, and neither may
    // change: 37 stays in the new file and 5 in the old.
    auto store = platform::openSqlitePrefs(oldFile);
    ASSERT_TRUE(store);
    store->set("key_coin", 5);
  }
  r = runGame("--headless --frames 2", dir, env);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(readStore(newFile)["key_coin"], 37);
  EXPECT_EQ(readStore(oldFile)["key_coin"], 5) << "the old store is left as it was";
}

TEST_F(CommandLineTest, AutoplayPrintsOneResultLineWithTheTimeAsTheLabelShowsIt) {
  const fs::path log = dir / "game.log";
  RunResult r = runGame("--headless --autoplay --world 0 --level 0 --data-dir " + data() + " --log " + log.string(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto out = linesOf(r.out);
  ASSERT_EQ(out.size(), 1u) << r.out;
  const auto r1 = parseResult(out[0]);
  ASSERT_TRUE(r1) << "expected one result line, got \"" << out[0] << "\"";
  const std::string time = r1->time;
  const auto dot = time.find('.');
  // Counts the digits behind the dot: for "73.25" the size is 5 and the dot is at 2, so 5 - 2 - 1
  // = 2. A time without a dot passes as well.
  EXPECT_TRUE(dot == std::string::npos || time.size() - dot - 1 <= 2) << "time " << time << " is not cut to hundredths";
  // find is case-sensitive, so the result line's "finished" and the capitalised form are looked
  // for separately.
  EXPECT_EQ(r.err.find("finished"), std::string::npos) << "a second result line on stderr:\n" << r.err;
  EXPECT_EQ(r.err.find("Finished"), std::string::npos) << "a second result line on stderr:\n" << r.err;
  // The game's own line stays in the log, with the same time.
  const std::string logged = readFile(log);
  EXPECT_NE(logged.find("Race finished: "), std::string::npos) << logged;
  // The spaces on both sides make the whole value match. Without the one behind it, "time=73.2"
  // would also be found in "time=73.25".
  EXPECT_NE(logged.find(" time=" + time + " "), std::string::npos) << "expected time=" << time << " in\n" << logged;
}

TEST_F(CommandLineTest, AutoplayRacesOnAcrossAPauseAndReportsOnlyTheFinish) {
  struct Case {
    const char* what;
    const char* timeline;
    int exitCode;
  };
  const Case cases[] = {
      // The race runs from about frame 265 on: the guide's pages, then the countdown. The first
      // back key asks to quit, the second shows the pause overlay, the third resumes.
      {"paused and resumed", "400 key escape\n500 key escape\n600 key escape\n", 0},
      {"paused for good", "400 key escape\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // the game reads it.
    std::ofstream(dir / "pause.timeline") << c.timeline;
    // Each case starts with a fresh store, so the second does not race with what the first one
    // earned.
    fs::remove_all(dir / "data");
    // The frame limit ends the run that stays paused. It then exits with 3 and prints no result,
    // while the resumed race finishes within the limit and exits with 0.
    RunResult r = runGame("--headless --autoplay --frames 9000 --input " + (dir / "pause.timeline").string() +
                              " --data-dir " + data(),
                          dir);
    EXPECT_EQ(r.exitCode, c.exitCode) << r.out << r.err;
    if (c.exitCode != 0) {
      EXPECT_EQ(r.out, "") << "a pause was reported as the finish";
      continue;
    }
    // The check for an empty list comes first because front() on an empty vector is undefined. An
    // empty string then fails to parse, and the assertion reports it.
    const auto result = parseResult(linesOf(r.out).empty() ? "" : linesOf(r.out).front());
    ASSERT_TRUE(result) << r.out;
    // A time of a few seconds would mean that the race was reported before it was really run.
    EXPECT_GT(std::stof(result->time), 10.0f) << "expected the whole race, got " << r.out;
  }
}

TEST_F(CommandLineTest, CorruptStoreIsMovedAsideAndTheGameStartsFresh) {
  fs::create_directories(dir / "data");
  // 4096 bytes of 'x' lack the header that a SQLite file begins with, so the file cannot be opened
  // as a database.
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
  // Exactly one file set aside: none would mean that the old content was lost, more would mean
  // that other files were renamed or copied along with it.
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
    // The case's arguments come last, so the bare "--frames" really is without a value.
    RunResult r = runGame("--headless --frames 1 --data-dir " + data() + " " + args, dir);
    EXPECT_EQ(r.exitCode, 2) << args << "\n" << r.err;
    // Counting the newlines shows that one line was printed, with no usage text or second message
    // after it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << args << " printed:\n" << r.err;
  }
  RunResult timeline = runGame("--headless --frames 1 --input " + (dir / "bad.timeline").string(), dir);
  EXPECT_NE(timeline.err.find("bad.timeline:2:"), std::string::npos) << timeline.err;
}

TEST_F(CommandLineTest, UnreadableInputAndUnwritableOutputsAreRefusedBeforeTheRun) {
  // Opening a pipe for reading blocks while it has no writer, so a game that opened it without
  // checking its kind first would hang.
  const fs::path fifo = dir / "no_writer.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_directories(dir / "folder");
  const fs::path missingFolder = dir / "no" / "such" / "dir";
  struct Case {
    std::string args, expected;
  };
  const std::vector<Case> cases = {
      {"--input " + (dir / "folder").string(), "cannot read the input file \"" + (dir / "folder").string() + "\": is a folder, not a file"},
      {"--input /dev/zero", "cannot read the input file \"/dev/zero\": not a regular file"},
      {"--input " + fifo.string(), "cannot read the input file \"" + fifo.string() + "\": not a regular file"},
      {"--audio-log " + (missingFolder / "audio.txt").string(), "cannot write the audio log \"" + (missingFolder / "audio.txt").string() + "\": no such folder"},
      {"--audio-log " + (dir / "folder").string(), "cannot write the audio log \"" + (dir / "folder").string() + "\": is a folder"},
      {"--audio-log " + fifo.string(), "cannot write the audio log \"" + fifo.string() + "\": is a pipe"},
      {"--log " + fifo.string(), "cannot write the log file \"" + fifo.string() + "\": is a pipe"},
      {"--screenshot " + (dir / "folder").string(), "cannot write the screenshot \"" + (dir / "folder").string() + "\": is a folder"},
      {"--screenshot " + (missingFolder / "shot.png").string(), "cannot write the screenshot \"" + (missingFolder / "shot.png").string() + "\": no such folder"},
  };
  for (const auto& c : cases) {
    // The time limit turns a hang on the pipe or an endless read of /dev/zero into a wrong exit
    // code instead of a stalled test run.
    RunResult r = runGame("--headless --frames 2 --data-dir " + data() + " " + c.args, dir, "", 60);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.err;
    // The whole of stderr is compared, so one more line, or a different reason for the refusal,
    // fails the case.
    EXPECT_EQ(r.err, "critterdash: " + c.expected + "\n") << c.args;
  }
  // Refused before the run: no progress store was made.
  EXPECT_FALSE(fs::exists(dir / "data" / "progress.db"));
}

// The scene name is unknown, so the run fails after its options were accepted. The exit code must
// therefore not be 2, the code for a bad option, and the screenshot path must be as empty as
// before.
TEST_F(CommandLineTest, WritableOutputsAreKeptAndTheProbeLeavesNoFile) {
  // A device that takes writes is a fine target, and an output checked before a failed run
  // is not left behind empty.
  RunResult r = runGame("--headless --frames 2 --data-dir " + data() + " --audio-log /dev/null --scene NoSuchScene --screenshot " +
                            (dir / "shot.png").string(),
                        dir, "", 60);
  EXPECT_NE(r.exitCode, 2) << r.err;
  EXPECT_EQ(r.err.find("cannot write"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(dir / "shot.png"));
}

// A race whose own content is broken never starts: a map with no finish would never end, a
// rival table that does not parse would race the player alone, a coin that cannot be made would
// pay nothing. Each is a load failure that names what is wrong.
TEST_F(CommandLineTest, RaceWithBrokenContentExitsOneAndNamesIt) {
  struct Case {
    const char* name;
    std::string file;    // under the overlay folder
    std::string content; // written there; empty: the built map without its finish
    std::vector<std::string> expected;
  };
  std::string noFinish = readFile(fs::path(CD_SOURCE_ASSET_DIR) / "Maps" / "jungle1.tmx");
  const auto from = noFinish.find("<objectgroup id=\"6\" name=\"FinishObject\"");
  // The search text includes the group's id and name. If the map changes, the test stops here
  // instead of erasing from a wrong position.
  ASSERT_NE(from, std::string::npos) << "jungle1 has no finish group to take out";
  // Erases the group together with its closing tag, which is 14 characters long. With the group at
  // 100 and the closing tag at 180, the length is 180 + 14 - 100 = 94.
  noFinish.erase(from, noFinish.find("</objectgroup>", from) + 14 - from);
  const Case cases[] = {
      {"no_finish", "Maps/jungle1.tmx", noFinish, {"Maps/jungle1: no finish", "cannot be raced"}},
      {"rivals", "Levels/WorldMap1.xml", "<WorldMap>\n<Level id=\"0\"><Animal", {"no rivals for this race", "WorldMap1.xml:2:"}},
      {"coin", "Coin.prefab.json", R"({ "objects": [ { "name": "Coin", "components": [ { "type": "NoSuchThing" } ] } ] })",
       {"unknown component type \"NoSuchThing\"", "\"Coin\" cannot be made"}},
  };
  for (const Case& c : cases) {
    const fs::path overlay = dir / c.name;
    // Some files sit in a subfolder of the overlay, which has to exist before the file can be
    // written.
    fs::create_directories((overlay / c.file).parent_path());
    std::ofstream(overlay / c.file) << c.content;
    // The overlay holds just the one broken file; everything else still comes from the built
    // assets, as the run with an empty overlay at the end confirms. The frame limit keeps a race
    // that starts by mistake from running on.
    RunResult r = runGame("--headless --autoplay --frames 600 --world 0 --level 0 --data-dir " + data() +
                              " --assets " + overlay.string(),
                          dir, "", 60);
    // Broken content exits with 1, which keeps it apart from a bad option, which exits with 2.
    EXPECT_EQ(r.exitCode, 1) << c.name << "\n" << r.err;
    EXPECT_EQ(r.out.find("race finished"), std::string::npos) << c.name << ": " << r.out;
    for (const std::string& fragment : c.expected) EXPECT_NE(r.err.find(fragment), std::string::npos) << c.name << ": " << r.err;
  }
  // The folder does not exist yet at this point, and that is what the run is about. It is created
  // just below for the second run, which has to finish a whole race and so gets a longer limit.
  RunResult unchanged = runGame("--headless --autoplay --world 0 --level 0 --data-dir " + data() + " --assets " +
                                    (dir / "empty").string(),
                                dir, "", 60);
  EXPECT_EQ(unchanged.exitCode, 2) << "a missing asset folder is a bad option: " << unchanged.err;
  fs::create_directories(dir / "empty");
  unchanged = runGame("--headless --autoplay --world 0 --level 0 --data-dir " + data() + " --assets " + (dir / "empty").string(), dir, "", 120);
  EXPECT_EQ(unchanged.exitCode, 0) << "an empty overlay leaves the built assets: " << unchanged.err;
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
  // An unknown scene is used because its failure is sure to put a recognisable name into the log.
  RunResult r = runGame("--headless --frames 2 --scene NoSuchScene --log " + (dir / "game.log").string() +
                            " --data-dir " + data(),
                        dir);
  std::ifstream in(dir / "game.log");
  std::stringstream s;
  s << in.rdbuf();
  EXPECT_NE(s.str().find("NoSuchScene"), std::string::npos) << s.str();
}

/// The bot leaves the result by the asked button through the pointer; the run ends when that
/// button's scene has loaded, with the one result line on stdout and the store as the result
/// left it. A race without a star has no next button: the log says so and the run ends.
TEST_F(CommandLineTest, AfterRaceTapsTheResultButtonAndEndsWhenItsSceneHasLoaded) {
  struct Case {
    const char* button;
    const char* race; // world, level and animal
    int place;
    std::vector<std::string> logged;
    // star0 is the number of stars expected for the raced level, level0 the value of key_level0,
    // and coinAtLeast a lower bound, because the gold picked up on the way comes on top. For a win
    // that bound is the starting 1000 plus a bonus of 200.
    int star0, level0, coinAtLeast;
  };
  const Case cases[] = {
      {"menu", "--world 0 --level 0 --animal 5", 1, {"the bot taps Bt_Menu", "the result's Bt_Menu opened MapScene"}, 3, 2, 1200},
      {"replay", "--world 0 --level 0 --animal 5", 1, {"the result's Bt_Replay opened GameScene"}, 3, 2, 1200},
      {"next", "--world 0 --level 0 --animal 5", 1, {"the result's Bt_Next opened ShopScene"}, 3, 2, 1200},
      {"next", "--world 0 --level 9 --animal 0", 8, {"the result shows no Bt_Next button (0 stars)"}, 0, 1, 1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.button) + " after " + c.race);
    // A fresh store for each case, so stars and gold come from this one race.
    fs::remove_all(dir / "data");
    const fs::path log = dir / "game.log";
    RunResult r = runGame(std::string("--headless --after-race ") + c.button + " " + c.race + " --data-dir " + data() +
                              " --log " + log.string(),
                          dir, "", 120);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = linesOf(r.out);
    ASSERT_EQ(out.size(), 1u) << r.out;
    const auto line = parseResult(out[0]);
    ASSERT_TRUE(line) << out[0];
    EXPECT_EQ(line->place, c.place);
    const std::string logged = readFile(log);
    for (const auto& l : c.logged) EXPECT_NE(logged.find(l), std::string::npos) << "expected \"" << l << "\" in\n" << logged;
    auto store = readStore(dir / "data" / "progress.db");
    // The races are on level 0 or level 9 and the store started empty of stars, so the sum is the
    // raced level's stars whichever of the two it was.
    EXPECT_EQ(store["key_star0"] + store["key_star9"], c.star0);
    EXPECT_EQ(store["key_level0"], c.level0);
    EXPECT_GE(store["key_coin"], c.coinAtLeast);
    // A place behind the fifth earns no star. The lower bound above would let extra gold pass, so
    // the amount is checked exactly here.
    if (c.place > 5) {
      EXPECT_EQ(store["key_coin"], 1000) << "a race without a star banks nothing";
    }
  }
  RunResult bad = runGame("--headless --after-race home", dir);
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("--after-race takes menu, replay or next"), std::string::npos) << bad.err;
  RunResult help = runGame("--help", dir);
  EXPECT_NE(help.out.find("--after-race menu|replay|next"), std::string::npos) << help.out;
}

TEST_F(CommandLineTest, FromMenuPlaysTheRoadThroughEveryScreenToTheNextLevelsShop) {
  const fs::path log = dir / "game.log";
  RunResult r = runGame("--headless --autoplay --from-menu --data-dir " + data() + " --log " + log.string(), dir, "", 180);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const auto out = linesOf(r.out);
  // One line for the race and one for the campaign totals.
  ASSERT_EQ(out.size(), 2u) << r.out;
  const auto line = parseResult(out[0]);
  ASSERT_TRUE(line) << out[0];
  // The starter dog with what a fresh store pays for wins a star on the first level.
  EXPECT_LE(line->place, 5);
  const std::string logged = readFile(log);
  // Every screen of the road was reached by taps, in this order.
  const char* steps[] = {"road: tap Text",          // the main menu's tap-to-play label
                         "road: tap World0",        // the jungle's page on the world map
                         "road: tap Bg",            // level 1's cell on the board
                         "road: upgrade speed",     // the shop: 1000 gold pays for two upgrades
                         "road: tap NextButton",    // the dog confirmed
                         "road: tap Skill",         // a skill picked
                         "road: tap PlayButton",    // into the race
                         "Race finished",           //
                         "the bot taps Bt_Next",    // the result left by Next
                         "the road ends on ShopScene"};
  std::size_t at = 0;
  // Each search begins where the last step was found, so the steps have to appear in this order.
  // Other log lines may stand between them.
  for (const char* step : steps) {
    const std::size_t found = logged.find(step, at);
    ASSERT_NE(found, std::string::npos) << "expected \"" << step << "\" after offset " << at << " in\n" << logged;
    at = found;
  }
  auto store = readStore(dir / "data" / "progress.db");
  EXPECT_GE(store["key_star0"], 1);
  EXPECT_EQ(store["key_level0"], 2) << "the next level opens";
  // Both upgrades ended at 2, which took all of the starting gold at 500 each.
  EXPECT_EQ(store["key_upgrade00"], 2);
  EXPECT_EQ(store["key_upgrade10"], 2);
  EXPECT_EQ(store["key_current_animal"], 0);
  // 1000 at the start, 500 for each upgrade, then the race's gold and bonus.
  EXPECT_EQ(store["key_coin"], line->gold + 50 * (line->place >= 4) + 100 * (line->place == 2 || line->place == 3) +
                                   200 * (line->place == 1));
  // The totals are put together from the store, so the printed line and the saved progress have to
  // agree. One race opens a second level and leaves the player in the first world.
  EXPECT_EQ(out[1], "campaign: races 1, stars " + std::to_string(store["key_star0"]) + ", levels 2, worlds 1, gold " +
                        std::to_string(store["key_coin"]));
}

TEST_F(CommandLineTest, CampaignPrintsARaceLineEachAndTotalsThatMatchTheStore) {
  RunResult r = runGame("--headless --autoplay --from-menu --races 3 --data-dir " + data(), dir, "", 300);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto out = linesOf(r.out);
  // Three race lines and the line of totals after them.
  ASSERT_EQ(out.size(), 4u) << r.out;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(parseResult(out[std::size_t(i)])) << out[std::size_t(i)];
  auto store = readStore(dir / "data" / "progress.db");
  int stars = 0;
  // Goes through all 60 level keys; a key that is absent counts as 0.
  for (int n = 0; n < 60; ++n) stars += store["key_star" + std::to_string(n)];
  int levels = 0;
  // Adds up the levels of the opened worlds alone, as the printed total does. With one world open
  // and key_level0 at 2 the total is 2, whatever is stored for the later worlds.
  for (int w = 0; w < store["key_world_map"]; ++w) levels += store["key_level" + std::to_string(w)];
  EXPECT_GE(levels, 2) << "three races on the first levels open one at least";
  EXPECT_EQ(out[3], "campaign: races 3, stars " + std::to_string(stars) + ", levels " + std::to_string(levels) + ", worlds " +
                        std::to_string(store["key_world_map"]) + ", gold " + std::to_string(store["key_coin"]));

  struct Bad {
    const char* args;
    const char* says;
  };
  // Options that contradict each other or are out of range count as bad options, so they exit with
  // 2 and the message names the option.
  const Bad bad[] = {{"--races 3", "--races needs --from-menu"},
                     {"--from-menu --races 0", "--races takes a whole number above 0"},
                     {"--from-menu --after-race next", "--from-menu plays the whole road"}};
  for (const Bad& b : bad) {
    RunResult e = runGame(std::string("--headless ") + b.args, dir);
    EXPECT_EQ(e.exitCode, 2) << b.args;
    EXPECT_NE(e.err.find(b.says), std::string::npos) << "expected \"" << b.says << "\", got " << e.err;
  }
}

} // namespace

namespace {

/// Width and height from a PNG's header; nothing if the bytes are not a PNG.
std::optional<std::pair<int, int>> pngSize(const fs::path& file) {
  // A PNG begins with an 8-byte signature, followed by the header chunk's length and type at 4
  // bytes each. Width and height therefore start at bytes 16 and 20, and the first 24 bytes are
  // enough. A shorter file fails the read and gives nothing.
  std::ifstream in(file, std::ios::binary);
  unsigned char h[24] = {};
  if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return std::nullopt;
  // PNG stores its numbers with the highest byte first: 00 00 03 20 is 3 * 256 + 32 = 800.
  auto be = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
  return std::make_pair(be(16), be(20));
}

} // namespace

TEST_F(CommandLineTest, TourWritesOneDistinctPictureOfEachStopAndLeavesTheStoreAlone) {
  // Neither "tour" nor "new" exists yet, so the tour has to create the whole path.
  const fs::path tour = dir / "tour" / "new";
  RunResult r = runGame("--tour " + tour.string() + " --data-dir " + data(), dir);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "") << "a tour logs only what goes wrong";
  EXPECT_FALSE(fs::exists(dir / "data" / "progress.db")) << "the tour opened the player's store";

  std::ifstream index(tour / "index.txt");
  std::vector<std::string> names;
  // The file name is the part of an index line before the first space; a line without a space is
  // taken whole.
  for (std::string line; std::getline(index, line);) names.push_back(line.substr(0, line.find(' ')));
  // The screens and overlays a reviewer looks for, whatever else joins them.
  for (const char* must : {"menu.png", "menu_settings.png", "shop_owned.png", "shop_skills.png", "map_fresh.png", "map_three_worlds.png", "board_world1.png", "help_page_4.png",
                           "race_start.png", "race_guide_1.png", "race_countdown.png", "race_pause.png",
                           "race_quit_dialog.png", "race_result_3_stars.png", "race_result_0_stars.png",
                           "ads_interstitial.png", "ads_rewarded.png"})
    EXPECT_NE(std::find(names.begin(), names.end(), must), names.end()) << "expected " << must << " in the index";

  std::map<std::string, std::string> seen; // picture bytes -> first stop that showed them
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const auto size = pngSize(tour / name);
    ASSERT_TRUE(size) << "not a PNG";
    EXPECT_EQ(*size, std::make_pair(800, 480));
    std::ifstream in(tour / name, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // emplace does not overwrite an existing entry, so on a repeat the iterator still leads to the
    // stop that showed the picture first, and the message can name it.
    const auto [it, fresh] = seen.emplace(bytes, name);
    EXPECT_TRUE(fresh) << "expected a picture of its own, got the same as " << it->second;
  }

  // An ordinary file in place of the target folder has to be refused as a bad option.
  std::ofstream(dir / "a_file") << "x";
  RunResult onFile = runGame("--tour " + (dir / "a_file").string(), dir);
  EXPECT_EQ(onFile.exitCode, 2);
  EXPECT_NE(onFile.err.find("is not a folder"), std::string::npos) << onFile.err;
}

TEST_F(CommandLineTest, RecordingRemembersWhereTheSessionBeganSoTheFileAloneReplaysIt) {
  const fs::path rec = dir / "session.timeline", shotA = dir / "recorded.png", shotB = dir / "replayed.png";
  // The frames are counted from 0, so @39 is the last of the 40. World, level, animal and skills
  // all differ from a plain start, which makes a replay that ignores one of them likely to look
  // different.
  RunResult a = runGame("--headless --world 1 --level 2 --animal 3 --skills fire,shield --frames 40 --record " +
                            rec.string() + " --screenshot " + shotA.string() + "@39 --data-dir " + data(),
                        dir);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  // The replay gets no world, level, animal, skills or frame count, and its data folder is a new
  // one, so neither the options nor a store can supply what the recording leaves out.
  RunResult b = runGame("--headless --input " + rec.string() + " --screenshot " + shotB.string() + "@39 --data-dir " +
                            (dir / "other").string(),
                        dir);
  ASSERT_EQ(b.exitCode, 0) << b.err;
  std::ifstream fa(shotA, std::ios::binary), fb(shotB, std::ios::binary);
  const std::string pa((std::istreambuf_iterator<char>(fa)), {}), pb((std::istreambuf_iterator<char>(fb)), {});
  ASSERT_FALSE(pa.empty());
  // Compared inside EXPECT_TRUE, so a failure prints the message and not the bytes of two
  // pictures.
  EXPECT_TRUE(pa == pb) << "the replay without options began elsewhere than the recorded session";
}

TEST_F(CommandLineTest, ScreenshotWithoutAFrameIsOfTheFrameTheRunEndedOn) {
  // The bot ends the run at the finish; the recording's last time line names that frame.
  const fs::path rec = dir / "race.timeline", atEnd = dir / "end.png", named = dir / "named.png";
  const std::string race = "--headless --autoplay --world 0 --level 0 --mute";
  RunResult a = runGame(race + " --record " + rec.string() + " --screenshot " + atEnd.string() + " --data-dir " +
                            (dir / "a").string(),
                        dir);
  ASSERT_EQ(a.exitCode, 0) << a.err;
  // Stays at -1 when the recording is missing or holds no time line, and the assertion below then
  // stops the test.
  int last = -1;
  std::ifstream in(rec);
  for (std::string line; std::getline(in, line);) {
    int frame = 0;
    float seconds = 0;
    // Both numbers must be read for a line to count, so pointer and key events are passed over.
    // Each match replaces the one before, which leaves the frame of the last time line.
    if (std::sscanf(line.c_str(), "%d time %f", &frame, &seconds) == 2) last = frame;
  }
  ASSERT_GT(last, 600) << "expected a whole race in the recording";
  // The same race again, but with the frame named in the option. Its own data folder keeps the
  // first run's earnings from changing the race, so both runs should draw the same picture at that
  // frame.
  RunResult b = runGame(race + " --screenshot " + named.string() + "@" + std::to_string(last) + " --data-dir " +
                            (dir / "b").string(),
                        dir);
  ASSERT_EQ(b.exitCode, 0) << b.err;
  const std::string shot = readFile(atEnd);
  ASSERT_FALSE(shot.empty()) << "expected a picture when the run ended";
  EXPECT_EQ(shot, readFile(named)) << "the picture is not of frame " << last << ", the run's last";
}

// Kills a writer on the game's progress store at random moments and checks what the store kept.
//
// Each round forks a child that opens the SQLite store, runs the first-run set-up and then writes
// a stream of increasing values (single writes and batches, as results and purchases are), telling
// the parent through a pipe about every write the store acknowledged. The parent SIGKILLs it after
// a random delay, then checks that the store passes integrity_check, opens without being moved
// aside, holds every acknowledged write (and nothing that was never written), kept a batch whole,
// and that a restart completes the first-run keys without touching the present ones.
//
// With --game the writer is the game itself in the shop scene (kill/game_kill.cpp): purchases,
// upgrades, a confirmed animal and race results, each of which must land whole.
//
//   store_kill_test [--game] [--kills N] [--seed S] [--dir FOLDER] [--keep]

#include "core/data.h"
#include "kill/game_kill.h"
#include "kill/kill_support.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::Prefs;
using namespace killtest;

namespace {

// Step 0 on the pipe means "first run done"; step s > 0 means "every write of step s is in".
constexpr std::int64_t kFirstRunDone = 0;
// A kill lands anywhere from the open to deep in the stream of writes.
constexpr double kMinDelayUs = 20;
constexpr double kMaxDelayUs = 50'000;

struct Options {
  int kills = 30;
  std::uint64_t seed = 1;
  fs::path dir;
  bool keep = false;
  bool game = false;
};

// The keys a step writes, all with the step number as value: every fourth step is a batch of
// three (a race result: star, level, gold), the others one write (a purchase, a selection).
std::vector<std::string> stepKeys(std::int64_t step, const std::vector<std::string>& counters) {
  const std::size_t n = counters.size();
  const std::size_t first = static_cast<std::size_t>((step * 2654435761u) % n);
  if (step % 4 != 0) return {counters[first]};
  return {counters[first], counters[(first + 1) % n], counters[(first + 2) % n]};
}

bool sendStep(int fd, std::int64_t step) {
  // One record is far below PIPE_BUF, so a kill never leaves half of one.
  return ::write(fd, &step, sizeof step) == static_cast<ssize_t>(sizeof step);
}

// The child: never returns. _exit skips the leak check, which a killed process never gets to.
[[noreturn]] void runWriter(const fs::path& file, const std::vector<std::string>& counters,
                            std::int64_t firstStep, int fd) {
  auto store = platform::openSqlitePrefs(file);
  if (!store) ::_exit(3);
  Prefs::setBackend(std::move(store));
  Data::InitData();
  if (!sendStep(fd, kFirstRunDone)) ::_exit(4);
  auto& backend = Prefs::backend();
  for (std::int64_t step = firstStep;; ++step) {
    const auto keys = stepKeys(step, counters);
    const auto value = static_cast<std::int32_t>(step);
    bool acknowledged = true;
    if (keys.size() == 1) {
      acknowledged = backend.set(keys[0], value);
    } else {
      Prefs::Batch batch;
      for (const auto& key : keys) backend.set(key, value);
      acknowledged = batch.commit();
    }
    if (acknowledged && !sendStep(fd, step)) ::_exit(4);
  }
}

// What the child acknowledged before it died.
struct Heard {
  bool firstRunDone = false;
  std::int64_t lastStep = -1; // -1: no write acknowledged
};

// Waits `delay` while draining the pipe, kills the child, then reads what is left.
Heard killAfter(pid_t child, int fd, std::chrono::microseconds delay, int& status) {
  Heard heard;
  std::vector<char> buffer;
  auto drain = [&](int timeoutMs) { return killtest::readPipe(fd, buffer, timeoutMs); };
  const auto deadline = std::chrono::steady_clock::now() + delay;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    if (left.count() < 1000) {
      // poll counts milliseconds; the short end of the range needs a finer sleep.
      ::usleep(static_cast<useconds_t>(left.count()));
      break;
    }
    drain(static_cast<int>(left.count() / 1000));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, &status, 0);
  while (drain(0)) {
  }
  for (std::size_t at = 0; at + sizeof(std::int64_t) <= buffer.size(); at += sizeof(std::int64_t)) {
    std::int64_t step;
    std::memcpy(&step, buffer.data() + at, sizeof step);
    if (step == kFirstRunDone) heard.firstRunDone = true;
    else heard.lastStep = std::max(heard.lastStep, step);
  }
  return heard;
}

struct Round {
  int index;
  fs::path file;
  Values floor;           // what the store held (verified) before this child started
  std::int64_t firstStep; // the child's first step number
};

class Checker {
public:
  Checker(const Values& firstRun, const std::vector<std::string>& counters)
      : firstRun_(firstRun), counters_(counters) {}

  // Checks the store after the kill; returns what it holds after the restart (for the next round).
  Values check(const Round& round, const Heard& heard) {
    round_ = round.index;
    // A kill before the open got far leaves no file at all, which is a sound (empty) store.
    std::error_code ec;
    if (fs::exists(round.file, ec)) {
      ++checkedFiles_;
      const std::string integrity = integrityCheck(round.file);
      if (integrity != "ok") fail("integrity_check says \"" + integrity + "\"");
    }

    auto store = platform::openSqlitePrefs(round.file);
    if (!store) {
      fail("the store does not open");
      return {};
    }
    if (anyMovedAside(round.file.parent_path())) fail("the store was moved aside as damaged");
    const Values stored = readAll(*store);

    checkFirstRun(stored, heard);
    checkWrites(stored, round, heard);

    // The restart: the first-run set-up completes what is missing and keeps the rest.
    Prefs::setBackend(std::move(store));
    Data::InitData();
    Prefs::setBackend(platform::openSqlitePrefs(round.file)); // what the file holds, not memory
    const Values restarted = readAll(Prefs::backend());
    Prefs::setBackend(platform::makeMemoryPrefs());
    for (const auto& [key, value] : firstRun_) {
      const auto now = restarted.find(key);
      const auto before = stored.find(key);
      if (now == restarted.end())
        fail("after the restart \"" + key + "\" is missing");
      else if (before != stored.end() && now->second != before->second)
        fail("the restart changed \"" + key + "\": expected " + std::to_string(before->second) +
             ", got " + std::to_string(now->second));
      else if (before == stored.end() && now->second != value)
        fail("the restart wrote \"" + key + "\" = " + std::to_string(now->second) + ", expected " +
             std::to_string(value));
    }
    return restarted;
  }

  int violations() const { return violations_; }
  int partialFirstRuns() const { return partialFirstRuns_; }
  int checkedFiles() const { return checkedFiles_; }

private:
  void fail(const std::string& what) {
    ++violations_;
    if (violations_ <= 20) std::cerr << "kill " << round_ << ": " << what << "\n";
    else if (violations_ == 21) std::cerr << "(further violations not shown)\n";
  }

  // A first run is one batch: none of its keys or all of them, and all once acknowledged.
  void checkFirstRun(const Values& stored, const Heard& heard) {
    std::size_t present = 0;
    for (const auto& [key, value] : firstRun_) present += stored.count(key);
    if (present != 0 && present != firstRun_.size()) {
      ++partialFirstRuns_;
      fail("the first run left " + std::to_string(present) + " of " +
           std::to_string(firstRun_.size()) + " keys");
    } else if (heard.firstRunDone && present != firstRun_.size()) {
      fail("the first run was acknowledged but left " + std::to_string(present) + " of " +
           std::to_string(firstRun_.size()) + " keys");
    }
  }

  // Each key holds the value of its last acknowledged step (or what it held before), or the
  // step the kill cut short; for a batch, all of that step's keys or none.
  void checkWrites(const Values& stored, const Round& round, const Heard& heard) {
    Values expected = round.floor;
    for (std::int64_t step = round.firstStep; step <= heard.lastStep; ++step)
      for (const auto& key : stepKeys(step, counters_)) expected[key] = static_cast<std::int32_t>(step);
    const std::int64_t inFlight = std::max(heard.lastStep + 1, round.firstStep);
    const auto cutShort = stepKeys(inFlight, counters_);
    const auto inFlightValue = static_cast<std::int32_t>(inFlight);

    std::size_t cutShortLanded = 0;
    for (const auto& key : counters_) {
      const auto found = stored.find(key);
      const bool inStep = std::find(cutShort.begin(), cutShort.end(), key) != cutShort.end();
      if (inStep && found != stored.end() && found->second == inFlightValue) {
        ++cutShortLanded;
        continue;
      }
      const auto want = expected.find(key);
      if (want == expected.end()) {
        // Never acknowledged: absent, or a first-run value the batch put in.
        if (found != stored.end() && !(firstRun_.count(key) && firstRun_.at(key) == found->second))
          fail("\"" + key + "\" holds " + std::to_string(found->second) + ", which was never written");
        continue;
      }
      if (found == stored.end())
        fail("\"" + key + "\" is missing; acknowledged " + std::to_string(want->second));
      else if (found->second != want->second)
        fail("\"" + key + "\": expected " + std::to_string(want->second) + " (acknowledged), got " +
             std::to_string(found->second));
    }
    if (cutShortLanded != 0 && cutShortLanded != cutShort.size())
      fail("step " + std::to_string(inFlight) + " landed " + std::to_string(cutShortLanded) + " of its " +
           std::to_string(cutShort.size()) + " writes");
  }

  const Values& firstRun_;
  const std::vector<std::string>& counters_;
  int round_ = 0;
  int violations_ = 0;
  int partialFirstRuns_ = 0;
  int checkedFiles_ = 0;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (arg == "--kills") {
      const char* v = value();
      char* end = nullptr;
      const long n = v ? std::strtol(v, &end, 10) : 0;
      if (!v || *end || n < 1 || n > 1'000'000) return std::nullopt;
      options.kills = static_cast<int>(n);
    } else if (arg == "--seed") {
      const char* v = value();
      char* end = nullptr;
      const unsigned long long s = v ? std::strtoull(v, &end, 10) : 0;
      if (!v || *end) return std::nullopt;
      options.seed = s;
    } else if (arg == "--dir") {
      const char* v = value();
      if (!v) return std::nullopt;
      options.dir = v;
    } else if (arg == "--keep") {
      options.keep = true;
    } else if (arg == "--game") {
      options.game = true;
    } else {
      return std::nullopt;
    }
  }
  return options;
}

} // namespace

int main(int argc, char** argv) {
  const auto parsed = parse(argc, argv);
  if (!parsed) {
    std::cerr << "usage: store_kill_test [--game] [--kills N (1 to 1000000)] [--seed S] [--dir FOLDER] [--keep]\n";
    return 2;
  }
  Options options = *parsed;
  if (options.dir.empty())
    options.dir = fs::temp_directory_path() / ("critterdash-kill-" + std::to_string(::getpid()));
  std::error_code ec;
  fs::create_directories(options.dir, ec);
  if (ec) {
    std::cerr << "cannot create " << options.dir << ": " << ec.message() << "\n";
    return 2;
  }
  // The child's store may log a refused write; the parent's checks are what count.
  platform::Log::setStderrLevel(platform::LogLevel::Error);
  if (options.game) {
    const int status = runGameKills(options.kills, options.seed, options.dir);
    if (!options.keep) fs::remove_all(options.dir, ec);
    return status;
  }

  // The first-run set, as the game writes it.
  Prefs::setBackend(platform::makeMemoryPrefs());
  Data::InitData();
  Values firstRun = readAll(Prefs::backend());
  Prefs::setBackend(platform::makeMemoryPrefs());
  // Results and purchases rewrite first-run keys; the selection is written outside the first run.
  std::vector<std::string> counters;
  for (const auto& [key, value] : firstRun) counters.push_back(key);
  counters.push_back(Data::KEY_CURRENT_ANIMAL);

  std::mt19937_64 random(options.seed);
  std::uniform_real_distribution<double> logDelay(std::log(kMinDelayUs), std::log(kMaxDelayUs));
  std::bernoulli_distribution freshStore(0.5);
  std::signal(SIGPIPE, SIG_IGN);

  Checker checker(firstRun, counters);
  int inFirstRun = 0;
  int inRestart = 0; // killed during the open and set-up of a store that had been set up
  int notKilled = 0;
  std::int64_t acknowledged = 0;
  Round round{0, {}, {}, 1};
  for (int k = 0; k < options.kills; ++k) {
    // Half the rounds start on a new store (the kill may land in the first run), half go on
    // with the last one (a restart, then more results).
    const bool fresh = k == 0 || freshStore(random);
    if (fresh) {
      round.file = options.dir / ("store" + std::to_string(k)) / "progress.db";
      round.floor.clear();
    }
    round.index = k + 1;
    const auto delay =
        std::chrono::microseconds(static_cast<std::int64_t>(std::exp(logDelay(random))));

    int readEnd = -1;
    const pid_t child = forkWithPipe([&](int fd) { runWriter(round.file, counters, round.firstStep, fd); }, readEnd);
    if (child < 0) return 2;
    int status = 0;
    const Heard heard = killAfter(child, readEnd, delay, status);
    ::close(readEnd);
    if (!(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) {
      ++notKilled;
      std::cerr << "kill " << round.index << ": the writer ended by itself (status " << status << ")\n";
    }
    if (!heard.firstRunDone) ++(fresh ? inFirstRun : inRestart);
    if (heard.lastStep >= round.firstStep) acknowledged += heard.lastStep - round.firstStep + 1;

    const Values after = checker.check(round, heard);
    round.floor.clear();
    for (const auto& key : counters)
      if (const auto found = after.find(key); found != after.end()) round.floor[key] = found->second;
    // Past anything the child may have written unacknowledged.
    round.firstStep = std::max(round.firstStep, heard.lastStep + 1) + 1;
  }

  const int violations = checker.violations() + notKilled;
  std::cout << "kills " << options.kills << ", in the first run " << inFirstRun
            << ", in a restart " << inRestart << ", files checked " << checker.checkedFiles() << ", acknowledged steps " << acknowledged << ", partial first runs "
            << checker.partialFirstRuns() << ", violations " << violations << " (seed "
            << options.seed << ")\n";
  if (!options.keep) fs::remove_all(options.dir, ec);
  return violations == 0 ? 0 : 1;
}

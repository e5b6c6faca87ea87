// What a write to the progress store costs the frame that makes it: a single durable write, a
// race result's batch of three, and a write while another program holds the file's lock (the
// frame lock wait, then held in memory). Each should stay within a few milliseconds; the worst
// write of the run is reported as max_ms beside the mean.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;
using platform::PrefsBackend;

struct ScratchStore {
  ScratchStore() {
    platform::Log::setStderrLevel(platform::LogLevel::Error);
    dir = fs::temp_directory_path() / ("cd_store_bench_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    store = platform::openSqlitePrefs(dir / "progress.db");
    store->setLockWait(PrefsBackend::kFrameLockWait);
  }
  ~ScratchStore() {
    store.reset();
    fs::remove_all(dir);
    platform::Log::setStderrLevel(platform::LogLevel::Info);
  }
  fs::path dir;
  std::unique_ptr<PrefsBackend> store;
};

// Times each write on its own so that the worst one is seen, not only the mean.
template <class Write> void timeWrites(benchmark::State& state, Write write) {
  double worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    write();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    worst = std::max(worst, ms);
    state.SetIterationTime(ms / 1000.0);
  }
  state.counters["max_ms"] = worst;
  state.counters["limit_ms"] = 4;
}

void StoreWrite(benchmark::State& state) {
  ScratchStore s;
  int value = 0;
  timeWrites(state, [&] { benchmark::DoNotOptimize(s.store->set("key_coin", ++value)); });
}
BENCHMARK(StoreWrite)->UseManualTime()->Unit(benchmark::kMillisecond);

void StoreResultBatch(benchmark::State& state) {
  ScratchStore s;
  int value = 0;
  timeWrites(state, [&] {
    ++value;
    s.store->beginBatch();
    s.store->set("key_coin", value);
    s.store->set("key_star_0_0", value % 4);
    s.store->set("key_level_0", value % 15);
    benchmark::DoNotOptimize(s.store->commitBatch());
  });
}
BENCHMARK(StoreResultBatch)->UseManualTime()->Unit(benchmark::kMillisecond);

void StoreWriteWhileHeldElsewhere(benchmark::State& state) {
  ScratchStore s;
  sqlite3* other = nullptr;
  sqlite3_open((s.dir / "progress.db").string().c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  int value = 0;
  // The first refusal and every later one: each is a frame's worth of waiting at most.
  timeWrites(state, [&] { benchmark::DoNotOptimize(s.store->set("key_coin", ++value)); });
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
}
BENCHMARK(StoreWriteWhileHeldElsewhere)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(50);

} // namespace

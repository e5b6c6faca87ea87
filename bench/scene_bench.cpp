// Scene changes headless, each beside its limit: every screen loaded from the one before it in
// play, "GameScene" over every level, and a hundred races chained by the result's replay button
// in one process, its memory after the tenth and the hundredth.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench_race.h"
#include "core/event_manager.h"
#include "core/scenes.h"
#include "race/result_click_listener.h"

namespace {

using namespace platform;
using namespace bench;
using Clock = std::chrono::steady_clock;

/// A driver with the kept objects the game's first screen finds (the event bus), as the game
/// makes them before its first scene.
std::unique_ptr<HeadlessDriver> gameDriver(const ProjectSettings& settings) {
  auto driver = std::make_unique<HeadlessDriver>(settings);
  driver->runtime().createObject("EventManager")->AddComponent<EventManager>();
  return driver;
}

/// The frame that takes a requested scene in: the old scene torn down, the new one built,
/// awoken and started. Milliseconds.
double timedSceneChange(HeadlessDriver& driver, const char* scene) {
  Scenes::Load(scene);
  const auto t = Clock::now();
  driver.step(1);
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

/// Median and worst of `ms` as counters, beside `limit`.
void report(benchmark::State& state, std::vector<double> ms, double limit) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["worst_ms"] = ms.back();
  state.counters["limit_ms"] = limit;
}

struct Change {
  const char* from;
  const char* to;
};
// Each screen as play reaches it: the menu's tap to the map, a world to its board, a level to
// the shop, the shop's start to the race, the race's result back to the board, the map's back
// key to the menu.
constexpr Change kChanges[] = {
    {Scenes::MAIN_MENU, Scenes::MAP}, {Scenes::MAP, Scenes::LEVEL},   {Scenes::LEVEL, Scenes::SHOP},
    {Scenes::SHOP, Scenes::GAME},     {Scenes::GAME, Scenes::LEVEL},  {Scenes::MAP, Scenes::MAIN_MENU},
};

/// One scene change (arg: its row in kChanges), timed alone; the scene it leaves has run a
/// second first, so that its intro and pop-ins are under way as a player would leave it.
void SceneChange(benchmark::State& state) {
  RaceSetup setup;
  const Change& change = kChanges[state.range(0)];
  state.SetLabel(std::string(change.from) + " -> " + change.to);
  Attr::currentWorld = 1;
  Attr::currentLevel = 3;
  auto driver = gameDriver(setup.settings);
  std::vector<double> ms;
  for (auto _ : state) {
    Scenes::Load(change.from);
    driver->step(61);
    const double t = timedSceneChange(*driver, change.to);
    if (driver->runtime().sceneLoadFailed() || driver->runtime().activeScene().name() != change.to)
      return state.SkipWithError("the scene did not load");
    state.SetIterationTime(t / 1000);
    ms.push_back(t);
  }
  report(state, std::move(ms), 50);
}
BENCHMARK(SceneChange)->DenseRange(0, std::size(kChanges) - 1)->UseManualTime()->Unit(benchmark::kMillisecond);

/// "GameScene" loaded over and over from the race before it (as the replay button does), on
/// every level of every world in turn: the map's template, the track, eight racers, the task bar
/// and the overlays. The worst level is named in the label.
void GameSceneEveryLevel(benchmark::State& state) {
  RaceSetup setup;
  auto driver = gameDriver(setup.settings);
  std::vector<double> ms;
  double worst = 0;
  int at = 0;
  char worstLevel[32] = "";
  for (auto _ : state) {
    Attr::currentWorld = (at / 15) % 4;
    Attr::currentLevel = at % 15;
    ++at;
    const double t = timedSceneChange(*driver, Scenes::GAME);
    if (driver->runtime().sceneLoadFailed()) return state.SkipWithError("GameScene did not load");
    state.SetIterationTime(t / 1000);
    ms.push_back(t);
    if (t > worst) {
      worst = t;
      std::snprintf(worstLevel, sizeof worstLevel, "worst: world %d level %d", Attr::currentWorld, Attr::currentLevel);
    }
  }
  state.SetLabel(worstLevel);
  report(state, std::move(ms), 20);
}
BENCHMARK(GameSceneEveryLevel)->Iterations(240)->UseManualTime()->Unit(benchmark::kMillisecond);

/// Resident memory and heap in use, KiB.
struct Memory {
  double rssKiB = 0, heapKiB = 0, soundEvents = 0;
  static Memory now() {
    Memory m;
    if (std::FILE* f = std::fopen("/proc/self/status", "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmRSS:", 6) == 0) m.rssKiB = std::atof(line + 6);
      std::fclose(f);
    }
    m.heapKiB = static_cast<double>(mallinfo2().uordblks) / 1024;
    m.soundEvents = static_cast<double>(Audio::events().size());
    return m;
  }
};

/// A hundred races in one process, one after the other through the result's replay button, the
/// bot racing each (jungle level 2). Memory after the tenth and the hundredth race, as they load
/// the next: what every race leaves behind shows as growth from one to the other. SOUND_LOG 1
/// keeps the log of sounds played as every run does (it holds the last Audio::kMaxEvents);
/// SOUND_LOG 0 empties it after every race, which leaves what the races themselves keep.
void ChainedRaces(benchmark::State& state) {
  constexpr int kRaces = 100;
  RaceSetup setup;
  const bool keepSoundLog = state.range(0) != 0;
  Attr::currentWorld = 0;
  Attr::currentLevel = 1;
  Random::InitState(1);
  auto driver = gameDriver(setup.settings);
  Memory at10, at100;
  int races = 0, frames = 0;
  for (auto _ : state) {
    Scenes::Load(Scenes::GAME);
    driver->step(1);
    GamePlay::AutoPlayer::left.reset();
    while (races < kRaces && frames < kRaces * 20000) {
      driver->step(1);
      ++frames;
      if (GamePlay::AutoPlayer::left == GamePlay::AutoPlayer::Leaving::NoButton)
        return state.SkipWithError("the result had no replay button");
      auto* screen = driver->runtime().findObjectOfType<GamePlay::GameScreen>();
      if (!screen || screen->GetComponent<GamePlay::AutoPlayer>()) continue;
      // A race without its bot: the first, or the one the last bot's replay tap loaded.
      if (GamePlay::AutoPlayer::left == GamePlay::AutoPlayer::Leaving::Tapped) {
        ++races;
        if (!keepSoundLog) Audio::clearEvents();
        if (races == 10) at10 = Memory::now();
        if (races == kRaces) at100 = Memory::now();
      }
      auto* bot = screen->gameObject().AddComponent<GamePlay::AutoPlayer>();
      bot->afterRace = GamePlay::ResultClickListener::REPLAY;
    }
  }
  if (races < kRaces) return state.SkipWithError("the races did not all finish");
  state.counters["races"] = races;
  state.counters["frames_a_race"] = static_cast<double>(frames) / races;
  state.counters["rss_10_MiB"] = at10.rssKiB / 1024;
  state.counters["rss_100_MiB"] = at100.rssKiB / 1024;
  state.counters["heap_10_MiB"] = at10.heapKiB / 1024;
  state.counters["heap_100_MiB"] = at100.heapKiB / 1024;
  state.counters["sound_log_10"] = at10.soundEvents;
  state.counters["sound_log_100"] = at100.soundEvents;
  state.counters["heap_KiB_a_race"] = (at100.heapKiB - at10.heapKiB) / (kRaces - 10);
}
BENCHMARK(ChainedRaces)->ArgName("SOUND_LOG")->Arg(1)->Arg(0)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

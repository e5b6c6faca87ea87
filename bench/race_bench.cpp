#include <benchmark/benchmark.h>

#include "core/attr.h"
#include "core/data.h"
#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/prefs.h"
#include "race/game_screen.h"

namespace {

using namespace platform;

struct RaceSetup {
  RaceSetup() {
    Log::setStderrLevel(LogLevel::Error);
    Prefs::setBackend(makeMemoryPrefs());
    Data::InitData();
    Audio::useRecorder();
    std::string error;
    settings = loadProjectSettings(error).value_or(ProjectSettings{});
  }
  ~RaceSetup() {
    Audio::shutdown();
    Prefs::setBackend(nullptr);
  }
  ProjectSettings settings;
};

/// Building "GameScene" on jungle level 1: the map, the track, eight racers, the task bar.
void LoadGameScene(benchmark::State& state) {
  RaceSetup setup;
  Attr::currentWorld = 0;
  Attr::currentLevel = 0;
  for (auto _ : state) {
    HeadlessDriver driver(setup.settings);
    if (!driver.loadScene("GameScene")) state.SkipWithError("GameScene did not load");
  }
}
BENCHMARK(LoadGameScene)->Unit(benchmark::kMillisecond);

/// One race frame headless while the race runs: physics, eight racers, all updates. A race
/// that reaches its finish is started again outside the timing.
void RaceFrame(benchmark::State& state) {
  RaceSetup setup;
  std::unique_ptr<HeadlessDriver> driver;
  GamePlay::GameScreen* screen = nullptr;
  auto restart = [&] {
    driver = std::make_unique<HeadlessDriver>(setup.settings);
    driver->loadScene("GameScene");
    screen = driver->runtime().findObjectOfType<GamePlay::GameScreen>();
    if (screen) screen->resumeGame();
    driver->step(60);
  };
  restart();
  if (!screen) return state.SkipWithError("GameScene did not load");
  for (auto _ : state) {
    if (!screen->isRunning) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
    driver->step(1);
  }
}
BENCHMARK(RaceFrame)->Unit(benchmark::kMicrosecond);

/// The same race's Box2D world stepped bare, for the ratio against a whole frame.
void RaceWorldStepBare(benchmark::State& state) {
  RaceSetup setup;
  HeadlessDriver driver(setup.settings);
  driver.loadScene("GameScene");
  auto* screen = driver.runtime().findObjectOfType<GamePlay::GameScreen>();
  if (!screen) return state.SkipWithError("GameScene did not load");
  screen->resumeGame();
  driver.step(120);
  PhysicsWorld& world = PhysicsWorld::of(driver.runtime());
  for (auto _ : state) world.stepWorldOnly(1.0f / 60);
}
BENCHMARK(RaceWorldStepBare)->Unit(benchmark::kMicrosecond);

} // namespace

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench_race.h"

#include "platform/app/headless_driver.h"
#include "platform/core/random.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace {

using namespace platform;

/// One frame of 300 sprites (a few textures, mixed sorting, some rotated) through the software
/// renderer at the virtual size: the cost of a screenshot frame, and an upper bound for a GPU one.
void SoftwareFrame300Sprites(benchmark::State& state) {
  ProjectSettings settings;
  settings.sortingLayers = {"Background", "Default", "GUI"};
  HeadlessDriver driver(settings, 800, 480);
  Runtime& rt = driver.runtime();
  rt.createObject("Camera")->AddComponent<Camera>();
  std::vector<std::shared_ptr<const Texture>> textures;
  for (std::uint32_t colour : {0xff8040ffu, 0x40c060ffu, 0x4080ffffu, 0xffffffffu}) {
    std::vector<std::uint32_t> px(64 * 64, colour);
    textures.push_back(Texture::fromPixels(64, 64, std::move(px), 2));
  }
  Random::InitState(7);
  for (int i = 0; i < 300; ++i) {
    GameObject* o = rt.createObject("s");
    o->transform().setLocalPosition({Random::Range(-4.0f, 4.0f), Random::Range(-2.4f, 2.4f), 0});
    o->transform().setLocalEulerAngles({0, 0, (i % 5 == 0) ? Random::Range(0.0f, 360.0f) : 0.0f});
    auto* sr = o->AddComponent<SpriteRenderer>();
    const auto& t = textures[static_cast<std::size_t>(i) % textures.size()];
    sr->sprite = Sprite::Create(t, {0, 0, t->width(), t->height()}, {0.5f, 0.5f});
    sr->sortingLayerName = (i % 3 == 0) ? "Background" : "Default";
    sr->sortingOrder = i % 7;
  }
  driver.step(1);
  std::string error;
  for (auto _ : state)
    if (!driver.renderFrame(error)) state.SkipWithError(error.c_str());
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(SoftwareFrame300Sprites)->Unit(benchmark::kMillisecond);

/// A mid-race frame of "GameScene" drawn by the headless software renderer at 800 x 480: the
/// backdrop, the track, eight racers, bullets and effects of a fight (see fightFrame), the task
/// bar and the skill buttons. The race runs on a frame between draws, off the clock, so each
/// draw is of a new picture; the pictures were decoded by a first draw before the timing.
void SoftwareRaceFrame(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  bench::RaceSetup setup;
  const int world = static_cast<int>(state.range(0)), level = static_cast<int>(state.range(1));
  auto race = std::make_unique<bench::BenchRace>(setup.settings, world, level, 0);
  if (!race->screen) return state.SkipWithError("GameScene did not load");
  int frame = 0;
  for (; frame < 600 && race->running(); ++frame) bench::fightFrame(*race, frame + 1); // ten seconds in
  std::string error;
  if (!race->driver->renderFrame(error)) return state.SkipWithError(error.c_str());
  std::vector<double> ms;
  for (auto _ : state) {
    if (!race->running()) {
      race = std::make_unique<bench::BenchRace>(setup.settings, world, level, 0);
      frame = 0;
      if (!race->screen || !race->driver->renderFrame(error)) return state.SkipWithError("the next race did not start");
    }
    bench::fightFrame(*race, ++frame);
    const auto t = Clock::now();
    if (!race->driver->renderFrame(error)) return state.SkipWithError(error.c_str());
    const double elapsed = std::chrono::duration<double>(Clock::now() - t).count();
    state.SetIterationTime(elapsed);
    ms.push_back(elapsed * 1000);
  }
  std::sort(ms.begin(), ms.end());
  state.counters["median_ms"] = ms[ms.size() / 2];
  state.counters["p99_ms"] = ms[ms.size() * 99 / 100];
  state.counters["limit_ms"] = 3;
}
BENCHMARK(SoftwareRaceFrame)->ArgNames({"W", "L"})->Args({0, 0})->Args({2, 2})->Args({3, 8})->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

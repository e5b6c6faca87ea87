#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"

namespace {

class Spinner : public platform::Component {
public:
  float angle = 0;

protected:
  void Update() override {
    angle += 1.5f;
    transform().setLocalEulerAngles({0, 0, angle});
  }
};

void CreateAndDestroy10k(benchmark::State& state) {
  platform::Runtime rt;
  for (auto _ : state) {
    std::vector<platform::GameObject*> objects;
    objects.reserve(10000);
    for (int i = 0; i < 10000; ++i) objects.push_back(rt.createObject("o"));
    for (auto* o : objects) rt.destroy(*o);
    rt.frame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(CreateAndDestroy10k)->Unit(benchmark::kMillisecond);

void FrameWith1000Updating(benchmark::State& state) {
  platform::Runtime rt;
  for (int i = 0; i < 1000; ++i) rt.createObject("spinner")->AddComponent<Spinner>();
  rt.frame(1.0f / 60); // Starts
  for (auto _ : state) rt.frame(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameWith1000Updating)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

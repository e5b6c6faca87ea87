#include <benchmark/benchmark.h>

#include <cstdio>

#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/bitmap_font.h"
#include "toolkit/label.h"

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

/// Goes after a number of frames, as a hit spark or a trail piece does.
class ShortLived : public platform::Component {
public:
  int framesLeft = 20;

protected:
  void Update() override {
    if (--framesLeft == 0) platform::Destroy(&gameObject());
  }
};

/// The same 1000 updating objects with a race clock: a label whose text changes every frame.
void FrameWith1000UpdatingAndATimeLabel(benchmark::State& state) {
  platform::Runtime rt;
  for (int i = 0; i < 1000; ++i) rt.createObject("spinner")->AddComponent<Spinner>();
  const BitmapFont font("Fonts/font_time", "Fonts/font_time_xml", nullptr);
  if (!font.loaded()) return state.SkipWithError("Fonts/font_time did not load");
  auto* label = rt.createObject("Time")->AddComponent<Label>();
  label->setFont(font);
  rt.frame(1.0f / 60);
  int hundredths = 1000;
  char text[16];
  for (auto _ : state) {
    std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
    hundredths += 2;
    label->setText(text, 0, 0);
    rt.frame(1.0f / 60);
  }
}
BENCHMARK(FrameWith1000UpdatingAndATimeLabel)->Unit(benchmark::kMicrosecond);

/// The same 1000 updating objects under a few parents, and an effect object made every frame
/// that goes 20 frames later: components come and go every frame.
void FrameWith1000UpdatingAndEffectsComingAndGoing(benchmark::State& state) {
  platform::Runtime rt;
  platform::GameObject* layers[4];
  for (auto& layer : layers) layer = rt.createObject("layer");
  for (int i = 0; i < 1000; ++i) rt.createObject("spinner", layers[i % 4])->AddComponent<Spinner>();
  rt.frame(1.0f / 60);
  for (auto _ : state) {
    platform::GameObject* effect = rt.createObject("effect", layers[1]);
    effect->AddComponent<platform::SpriteRenderer>();
    effect->AddComponent<ShortLived>();
    rt.frame(1.0f / 60);
  }
}
BENCHMARK(FrameWith1000UpdatingAndEffectsComingAndGoing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

#include <benchmark/benchmark.h>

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

} // namespace

/*
 * Times whole runtime frames while a thousand actors each run an endless chain of eased scale and
 * move actions, reporting the rate per actor.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/core/runtime.h"
#include "toolkit/actions.h"

namespace {

// One frame of a busy menu screen: every actor pulses and drifts for ever, eased.
void FrameWith1000PulsingActors(benchmark::State& state) {
  platform::Runtime rt;
  for (int i = 0; i < 1000; ++i) {
    auto* actor = rt.createObject("pulse")->AddComponent<Actor>();
    // The last two steps lead back to scale 1 and position 0, 0, so later rounds repeat the same
    // motion; repeating for ever keeps the load up however many iterations the library picks.
    actor->addAction(std::make_unique<ActionRepeat>(
        ActionRepeat::FOREVER,
        std::make_unique<ActionSequence>(actionList(
            std::make_unique<ActionScaleTo>(0.9f, 0.9f, 0.2f, Interpolation::sine),
            std::make_unique<ActionMoveTo>(1.0f, 0.5f, 0.5f, Interpolation::swingOut),
            std::make_unique<ActionScaleTo>(1.0f, 1.0f, 0.2f, Interpolation::sine),
            std::make_unique<ActionMoveTo>(0.0f, 0.0f, 0.5f, Interpolation::bounceOut)))));
  }
  // Run before the timed loop, so the first frame's one-off work stays out of the result.
  rt.frame(1.0f / 60); // Starts
  for (auto _ : state) rt.frame(1.0f / 60);
  // One item is one actor in one frame: 60 iterations count as 60,000 items.
  state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(FrameWith1000PulsingActors)->Unit(benchmark::kMicrosecond);

} // namespace

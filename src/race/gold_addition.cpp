#include "race/gold_addition.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "toolkit/bezier.h"

namespace GamePlay {

namespace {
constexpr platform::Vector2 kSkillSpot{1.2f, 1.2f};
constexpr platform::Vector2 kItemSpot{1.2f, 0.6f};
/// Range of the random bends of a flight, world units.
constexpr float kBendMin = 0.1f, kBendMax = 1.5f;
} // namespace

void GoldAddition::Update() {
  const float dt = platform::Time::deltaTime();
  // A queue that has once waited its `duration` launches one coin in every frame it has one.
  if (numberCoins1 >= 1) {
    stateTime1 += dt;
    if (stateTime1 >= duration) {
      launch(kSkillSpot.x, kSkillSpot.y);
      --numberCoins1;
    }
  }
  if (numberCoins2 >= 1) {
    stateTime2 += dt;
    if (stateTime2 >= duration) {
      launch(kItemSpot.x, kItemSpot.y);
      --numberCoins2;
    }
  }
}

void GoldAddition::launch(float x, float y) {
  platform::GameObject* coin = platform::Instantiate(kCoinTemplate, &gameObject());
  if (!coin) return; // the loader has logged the missing template
  coin->transform().setLocalPosition({x, y, 0});
  // Coins live two seconds: the list keeps only the ones still flying.
  if (coins.size() == coins.capacity()) std::erase_if(coins, [](const auto& c) { return !c; });
  coins.emplace_back(coin);

  const float s = platform::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
  const float a = platform::Random::Range(kBendMin, kBendMax);
  const float b = platform::Random::Range(kBendMin, kBendMax);
  const float c = platform::Random::Range(kBendMin, kBendMax);
  auto* path = coin->AddComponent<Bezier>();
  path->setBezier(kFlightSeconds, {{x, y}, {x, y + s * a}, {destX + b, y + s * c}, {destX, destY}});
  platform::Destroy(coin, kFlightSeconds);
}

} // namespace GamePlay

CD_REGISTER_COMPONENT(GamePlay::GoldAddition, "GamePlay.GoldAddition",
                      .field("duration", &GamePlay::GoldAddition::duration)
                      .field("destX", &GamePlay::GoldAddition::destX)
                      .field("destY", &GamePlay::GoldAddition::destY));

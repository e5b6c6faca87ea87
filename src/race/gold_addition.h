#pragma once
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace GamePlay {

/// Coin pictures flying from a combo banner to the task bar's gold counter along random
/// curves. Two queues, one per combo display; each launches at most one coin a frame once it
/// has waited `duration`. Positions are local to this object, in world units.
class GoldAddition : public platform::Component {
public:
  static constexpr const char* kCoinTemplate = "Add/Gold";
  static constexpr float kFlightSeconds = 2;

  std::vector<platform::Ref<platform::GameObject>> coins; // coin pictures launched (live ones kept)
  float duration = 0.05f;   // seconds a queue waits before it starts launching
  int numberCoins1 = 0;     // waiting at the skill-combo spot
  int numberCoins2 = 0;     // waiting at the item-combo spot
  float stateTime1 = 0;     // seconds each queue has accumulated; never reset
  float stateTime2 = 0;
  float destX = -2, destY = 1.7f; // where the coins fly to

  void addGold1(int gold) { numberCoins1 += gold; }
  void addGold2(int gold) { numberCoins2 += gold; }

protected:
  void Update() override;

private:
  void launch(float x, float y);
};

} // namespace GamePlay

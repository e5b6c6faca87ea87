#pragma once
#include <algorithm>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

namespace GamePlay {

class Animals;

/// The player's place and the progress bar: one marker per racer, moved along the bar by the
/// racer's x. The place is 1 + the number of rivals strictly ahead (a tie counts for the player).
class Dots : public platform::Component {
public:
  /// Ends of the bar, marker x local to it.
  static constexpr float BAR_START = -2.9f, BAR_END = 1.3f;
  /// Marker x (local to the bar) of a racer at local x `animalX` (world units): 0 → −2.9,
  /// 225 → 1.3. A racer past the finish (or behind the start) stays at the bar's end, off the
  /// rank badge.
  static float markerX(float animalX) { return std::clamp(animalX * 4.2f / 225.0f - 2.9f, BAR_START, BAR_END); }

  platform::Ref<Animals> animals;          // found in the scene at start when not set
  std::vector<platform::Ref<platform::GameObject>> dots; // 8 markers, index = animalIndex
  int rankPlayer = 1;                      // 1 = first, 8 = last
  float animalX = 0;                       // the player's x in the last update, world units
  int rankTemp = 8;

  int getRankPlayer() const { return rankPlayer; }

protected:
  void Start() override;
  void Update() override;
};

} // namespace GamePlay

#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

/// Backdrop decoration that drifts left one world unit per second and comes back in at the
/// right edge (x = 8) at a random whole height from -2 to 1 once it has passed x = -6.
class Cloud : public platform::Component {
public:
  platform::Vector3 speed; // world units per second; (-1, 0, 0) from start

protected:
  void Start() override;
  void Update() override;
};

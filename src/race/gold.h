#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace GamePlay {

/// A coin the player took, left behind on the track: it drifts towards the start while the
/// race runs. Its template decides when it goes.
class Gold : public platform::Component {
public:
  platform::Vector3 speedLeft{-2, 0, 0}; // world units per second
  bool isRunning = true;

  void setRunning(bool running) { isRunning = running; }

protected:
  void Update() override;
};

} // namespace GamePlay

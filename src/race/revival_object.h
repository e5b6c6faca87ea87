#pragma once

#include "platform/core/component.h"

namespace GamePlay {

/// A revival point of the track: its index among the level's revival points.
class RevivalObject : public platform::Component {
public:
  int revialIndex = 0;
};

} // namespace GamePlay

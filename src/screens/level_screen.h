#pragma once
#include "platform/core/component.h"

/// Controller of the level board of the current world.
class LevelScreen : public platform::Component {
protected:
  void Start() override;
};

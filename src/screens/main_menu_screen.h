#pragma once
#include "platform/core/component.h"

/// Controller of the main menu, the first screen: writes the first-run progress on start.
class MainMenuScreen : public platform::Component {
protected:
  void Start() override;
};

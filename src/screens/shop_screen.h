#pragma once
#include "platform/core/component.h"

/// Controller of the shop (roster, upgrades, skill choice).
class ShopScreen : public platform::Component {
protected:
  void Start() override;
};

#pragma once
#include "platform/core/component.h"

/// Controller of the world map.
class MapScreen : public platform::Component {};

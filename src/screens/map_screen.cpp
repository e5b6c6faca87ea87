#include "screens/map_screen.h"

#include "platform/core/component_registry.h"

CD_REGISTER_COMPONENT(MapScreen, "MapScreen");

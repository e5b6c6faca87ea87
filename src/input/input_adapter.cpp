#include "input/input_adapter.h"

#include "platform/core/component_registry.h"

// Registered so that listener references in scene files can name the base.
CD_REGISTER_COMPONENT(InputAdapter, "InputAdapter");

#pragma once
// Everything a screen needs to animate its objects: the actor and every kind of action.
#include "toolkit/action.h"
#include "toolkit/actor.h"
#include "toolkit/flow_actions.h"
#include "toolkit/interpolation.h"
#include "toolkit/property_actions.h"

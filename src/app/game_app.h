#pragma once
#include "app/options.h"

namespace app {

/// Wires the backends from the options and runs the game; returns the process exit code.
int runGame(const Options& options);

} // namespace app

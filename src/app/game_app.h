#pragma once
#include <string>

#include "app/options.h"
#include "race/auto_player.h"

namespace app {

/// The one line `--autoplay` prints at the finish:
/// "race finished: place P, time T, score S, gold G", T as the time label shows it.
std::string resultLine(const GamePlay::AutoPlayer::Result& result);

/// Wires the backends from the options and runs the game; returns the process exit code.
int runGame(const Options& options);

} // namespace app

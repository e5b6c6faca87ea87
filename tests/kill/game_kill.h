#pragma once
#include <cstdint>
#include <filesystem>

namespace killtest {

/// Kills the game itself at random moments while it buys animals, buys upgrades, banks race
/// results and confirms animals in the real shop scene on the real store, and checks that the
/// store always holds the state after a whole step, never one in between. Prints a summary line;
/// 0 when no kill left a violation.
int runGameKills(int kills, std::uint64_t seed, const std::filesystem::path& dir);

} // namespace killtest

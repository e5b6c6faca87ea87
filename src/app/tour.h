#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/project_settings.h"

namespace app {

/// One picture of the tour: a name (the PNG is `<name>.png`) and what to show.
struct TourStop {
  std::string name;
  std::string what; // one line for the index
};

/// The stops of the tour, in the order they are taken.
std::vector<TourStop> tourStops();

/// Walks headless through every screen, overlay and dialog the game has and writes one PNG of
/// each into `folder` (made if missing), plus `index.txt` listing them. Each stop starts from a
/// fresh store in memory, so the player's own progress is never read or touched.
/// `installAds` puts a fresh ad bridge in place before each stop (`off`: one without ads). Returns the exit code: 0, or
/// 1 when a stop could not be reached (named on the log).
int runTour(const std::filesystem::path& folder, const platform::ProjectSettings& settings,
            const std::function<void(bool off)>& installAds);

} // namespace app

/*
 * Parses the command line and exits with 2 on a bad option, 0 after help, else with the game's own
 * code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "app/options.h"

int main(int argc, char** argv) {
  // The views borrow argv's text, which lasts until the process ends.
  std::vector<std::string_view> args(argv + 1, argv + argc);
  std::string error;
  auto options = app::parseOptions(args, error);
  if (!options) {
    std::fprintf(stderr, "critterdash: %s\n", error.c_str());
    return 2;
  }
  if (options->help) {
    std::fputs(app::usage().c_str(), stdout);
    return 0;
  }
  return app::runGame(*options);
}

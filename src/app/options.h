#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace app {

/// The screen a plain start opens: the main menu.
inline constexpr const char* FIRST_SCENE = "MainMenuScene";
/// The race screen, which --world, --level, --animal and --autoplay imply.
inline constexpr const char* RACE_SCENE = "GameScene";

/// What the command line asked for.
struct Options {
  bool help = false;
  bool headless = false;
  bool fullscreen = false;
  int windowWidth = 800, windowHeight = 480;   // device pixels
  std::string dataDir;                          // empty: the system's per-user folder
  std::optional<std::uint64_t> seed;
  std::string scene = FIRST_SCENE;
  bool sceneGiven = false;                      // --scene was on the command line
  int frames = -1;                              // -1: until the game quits
  std::string inputFile;
  std::string recordFile;                       // --record: write the session's input there
  std::string logFile;
  std::string screenshotFile;
  int screenshotFrame = -1;                     // -1: the last frame
  bool mute = false;
  bool adsOff = false;                          // --ads off: no ad is shown or offered
  std::string audioLogFile;                     // where to write what played, at exit
  int world = -1, level = -1, animal = -1;      // the current selection; -1 leaves it alone
  bool autoplay = false;                        // a bot races the player's animal
  bool idleBot = false;                         // the bot starts the race and then does nothing
  /// The result button the bot leaves the race by: "menu", "replay" or "next"; empty: none.
  std::string afterRace;
  /// --from-menu: the bot plays the road from the main menu through every screen.
  bool fromMenu = false;
  int races = 1;                                // --races: races in a row on that road
  /// The skill loadout for the race (SkillType values, -1 for an empty slot); none leaves it.
  std::optional<std::array<int, 3>> skills;
  std::string tourDir;                          // --tour: write a picture of every screen there
  std::string assetsDir;                        // looked in before the built assets
};

/// Parses argv (without the program name). On a bad option `error` is one line for stderr.
std::optional<Options> parseOptions(const std::vector<std::string_view>& args, std::string& error);

/// The --help text.
std::string usage();

} // namespace app

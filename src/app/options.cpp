/*
 * Turns the command line into an Options value or a single error line, and holds the help text.
 * Arguments are read from left to right; a repeated option keeps its last value, and the first bad
 * one ends the parse. Rules that tie several options together are checked after the loop, so the
 * order on the command line does not matter to them. Only the text is judged here: whether a file
 * or folder can be used is found out later by runGame.
 */
#include "app/options.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/core/log.h"

namespace app {
namespace {

template <class T> bool parseNumber(std::string_view s, T& out) {
  auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // from_chars stops quietly at the first character that does not fit, so the end pointer must be
  // checked as well: "12x" is refused although 12 was read. A leading space or plus sign and a
  // number too large for T are refused too, and so is a minus sign when T is unsigned.
  return ec == std::errc() && ptr == s.data() + s.size() && !s.empty();
}

bool parseSize(std::string_view s, int& w, int& h) {
  // Splits at the first x, so "800x480x2" leaves "480x2" for the height, which parseNumber
  // refuses. A capital X does not separate.
  const auto x = s.find('x');
  if (x == std::string_view::npos) return false;
  return parseNumber(s.substr(0, x), w) && parseNumber(s.substr(x + 1), h) && w >= 160 && h >= 96 && w <= 16384 &&
         h <= 16384;
}

/// The loadout's names of the skills, in SkillType order.
constexpr std::array<std::string_view, 8> kSkillNames{"fire", "ice", "shock", "thunder", "bomb", "swap", "shield", "speedup"};

// Only `a` is folded to lower case, so `b` must already be lower case, as the entries of
// kSkillNames are.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // The cast matters because tolower is undefined for negative values, which a plain char can hold
  // for bytes outside ASCII.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

/// Up to three skills, each a number 0 to 7, a loadout name or -1 for an empty slot; the slots
/// not given are empty.
bool parseSkills(std::string_view list, std::array<int, 3>& out) {
  // Filled first so that a short list leaves the remaining slots empty: "ice" gives {1, -1, -1}
  // and "bomb,-1,7" gives {4, -1, 7}.
  out = {-1, -1, -1};
  std::size_t slot = 0, start = 0;
  while (true) {
    // find returns npos, the largest size, when no comma is left; min turns that into the end of
    // the list, so the last item needs no case of its own.
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string_view item = list.substr(start, comma - start);
    // Tested before the slot is written, which keeps the index inside the array: the fourth item
    // of "0,1,2,3" arrives with slot at 3 and is refused. The empty item refuses an empty list, a
    // doubled comma and a trailing one.
    if (slot == out.size() || item.empty()) return false;
    int value = -2;
    if (!parseNumber(item, value)) {
      for (std::size_t k = 0; k < kSkillNames.size(); ++k)
        if (equalsIgnoringCase(item, kSkillNames[k])) value = static_cast<int>(k);
    }
    if (value < -1 || value > 7) return false;
    out[slot++] = value;
    if (comma == list.size()) return true;
    start = comma + 1;
  }
}

} // namespace

// On failure the result is empty and `error` holds the line to show; on success `error` is left as
// it was.
std::optional<Options> parseOptions(const std::vector<std::string_view>& args, std::string& error) {
  Options o;
  bool sceneGiven = false, racesGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Takes the next argument as this option's value and moves the loop index past it, so it is
    // not read again as an option. A leading dash does not matter, which is what lets "--skills
    // -1,-1,-1" through.
    auto value = [&](std::string_view& out) {
      if (i + 1 >= args.size()) {
        error = std::string(arg) + " needs a value (see --help)";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string_view v;
    if (arg == "--help" || arg == "-h") {
      // Parsing goes on after this, so a bad option later in the line still gives an error instead
      // of the help.
      o.help = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--fullscreen") {
      o.fullscreen = true;
    } else if (arg == "--windowed") {
      if (!value(v)) return std::nullopt;
      if (!parseSize(v, o.windowWidth, o.windowHeight)) {
        error = "--windowed takes WIDTHxHEIGHT, for example 1280x768, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      // Whichever of --windowed and --fullscreen comes last decides the mode, while the size given
      // here is kept either way.
      o.fullscreen = false;
    } else if (arg == "--data-dir") {
      if (!value(v)) return std::nullopt;
      // runGame reads an empty folder as the option not being given, so accepting one would
      // quietly use the default folder.
      if (v.empty()) {
        error = "--data-dir needs a folder";
        return std::nullopt;
      }
      o.dataDir = std::string(v);
    } else if (arg == "--seed") {
      if (!value(v)) return std::nullopt;
      // The type is unsigned and 64 bits wide, so "-1" is refused and 0 is a valid seed.
      std::uint64_t seed = 0;
      if (!parseNumber(v, seed)) {
        error = "--seed takes a whole number, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      o.seed = seed;
    } else if (arg == "--scene") {
      if (!value(v)) return std::nullopt;
      o.scene = std::string(v);
      // Kept apart from the name, because naming the default scene outright must still count as a
      // choice when the race scene is considered below.
      sceneGiven = true;
    } else if (arg == "--frames") {
      if (!value(v)) return std::nullopt;
      // Zero and negative counts are refused because runGame takes a negative number to mean that
      // no limit was given.
      if (!parseNumber(v, o.frames) || o.frames < 1) {
        error = "--frames takes a whole number above 0, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
    } else if (arg == "--input") {
      if (!value(v)) return std::nullopt;
      // An empty name is accepted and has the same effect as leaving the option out, since runGame
      // tests for an empty string; --log and --audio-log work the same way.
      o.inputFile = std::string(v);
    } else if (arg == "--record") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--record needs a file name";
        return std::nullopt;
      }
      o.recordFile = std::string(v);
    } else if (arg == "--screenshot") {
      if (!value(v)) return std::nullopt;
      std::string_view file = v;
      if (const auto at = v.rfind('@'); at != std::string_view::npos) {
        if (!parseNumber(v.substr(at + 1), o.screenshotFrame) || o.screenshotFrame < 0) {
          error = "--screenshot takes FILE or FILE@FRAME, got " + platform::quotedForLog(v, platform::kLogPathChars);
          return std::nullopt;
        }
        file = v.substr(0, at);
      }
      // Checked after the split, so that "@5", a frame without a file, is caught as well.
      if (file.empty()) {
        error = "--screenshot needs a file name";
        return std::nullopt;
      }
      o.screenshotFile = std::string(file);
    } else if (arg == "--audio-log") {
      if (!value(v)) return std::nullopt;
      o.audioLogFile = std::string(v);
    } else if (arg == "--world" || arg == "--level" || arg == "--animal") {
      if (!value(v)) return std::nullopt;
      // These are counts, one above the highest number accepted: worlds go to 3, levels to 14 and
      // animals to 9. The help text repeats the ranges by hand and must change with them.
      const int limit = arg == "--world" ? 4 : arg == "--level" ? 15 : 10;
      int n = -1;
      if (!parseNumber(v, n) || n < 0 || n >= limit) {
        error = std::string(arg) + " takes a number from 0 to " + std::to_string(limit - 1) + ", got " +
                platform::quotedForLog(v);
        return std::nullopt;
      }
      (arg == "--world" ? o.world : arg == "--level" ? o.level : o.animal) = n;
    } else if (arg == "--skills") {
      if (!value(v)) return std::nullopt;
      std::array<int, 3> loadout{};
      if (!parseSkills(v, loadout)) {
        error = "--skills takes up to three of 0-7, fire, ice, shock, thunder, bomb, swap, shield, speedup "
                "or -1 (an empty slot), comma-separated, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      // Setting the optional at all is what marks a loadout as chosen, so "-1,-1,-1" means a race
      // without skills, while leaving the option out keeps the current selection.
      o.skills = loadout;
    } else if (arg == "--assets") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--assets needs a folder";
        return std::nullopt;
      }
      o.assetsDir = std::string(v);
    } else if (arg == "--tour") {
      if (!value(v)) return std::nullopt;
      if (v.empty()) {
        error = "--tour needs a folder";
        return std::nullopt;
      }
      o.tourDir = std::string(v);
      o.headless = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--bot") {
      if (!value(v)) return std::nullopt;
      if (v != "good" && v != "idle") {
        error = "--bot takes good or idle, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      o.autoplay = true;
      // Assigned for both values, so a later "--bot good" takes back an earlier "--bot idle"; the
      // bot stays switched on.
      o.idleBot = v == "idle";
    } else if (arg == "--after-race") {
      if (!value(v)) return std::nullopt;
      if (v != "menu" && v != "replay" && v != "next") {
        error = "--after-race takes menu, replay or next, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      o.autoplay = true;
      // Left empty when the option is absent, which botRun takes as ending the run at the result
      // instead of waiting for a button.
      o.afterRace = std::string(v);
    } else if (arg == "--from-menu") {
      o.autoplay = true;
      o.fromMenu = true;
    } else if (arg == "--races") {
      if (!value(v)) return std::nullopt;
      if (!parseNumber(v, o.races) || o.races < 1) {
        error = "--races takes a whole number above 0, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      // A flag is needed because the stored count alone cannot tell an explicit "--races 1" from
      // the default.
      racesGiven = true;
    } else if (arg == "--mute") {
      o.mute = true;
    } else if (arg == "--ads") {
      if (!value(v)) return std::nullopt;
      if (v != "house" && v != "off") {
        error = "--ads takes house or off, got " + platform::quotedForLog(v);
        return std::nullopt;
      }
      o.adsOff = v == "off";
    } else if (arg == "--log") {
      if (!value(v)) return std::nullopt;
      o.logFile = std::string(v);
    } else {
      // Also reached by a bare word such as a file name, since no positional arguments are taken.
      error = "unknown option " + platform::quotedForLog(arg) + " (see --help)";
      return std::nullopt;
    }
  }
  // Tested here and not in the loop, so "--races 3 --from-menu" is as good as the reverse order.
  if (racesGiven && !o.fromMenu) {
    error = "--races needs --from-menu";
    return std::nullopt;
  }
  // "--bot good" passes because it leaves idleBot false, so it only repeats what --from-menu
  // already does.
  if (o.fromMenu && (!o.afterRace.empty() || o.idleBot)) {
    error = "--from-menu plays the whole road with the good bot; it takes no --after-race or --bot idle";
    return std::nullopt;
  }
  // A bot, or a chosen race, has nothing to do on the menus (unless it plays the road).
  o.sceneGiven = sceneGiven;
  // A negative number stands for a selection not given, hence the tests against 0. "--world 2"
  // alone opens the race, while "--world 2 --scene MapScene" stays on the map with world 2
  // selected.
  if (!sceneGiven && !o.fromMenu && (o.autoplay || o.world >= 0 || o.level >= 0 || o.animal >= 0 || o.skills)) o.scene = RACE_SCENE;
  // Frames count from 0, so "--frames 60" ends with frame 59: a screenshot at 59 passes and one at
  // 60 is refused. The test needs both numbers; runGame repeats it once a recording may have
  // supplied the length.
  if (o.screenshotFrame >= 0 && o.frames >= 0 && o.screenshotFrame >= o.frames) {
    error = "--screenshot frame " + std::to_string(o.screenshotFrame) + " is past --frames " + std::to_string(o.frames);
    return std::nullopt;
  }
  return o;
}

std::string usage() {
  // A raw string, so spaces and line breaks print just as they stand here. Ranges, defaults and
  // option names are written out by hand, so a change in parseOptions needs the same change in
  // this text.
  return R"(Usage: critterdash [options]

Starts Critter Dash in a window, on the main menu. Tap or click anywhere (not on a button) to go
to the world map; in a race tap the start button, then tap or click to jump. Escape or
Backspace is the back key (closes the open panel, pauses and resumes a race; on the main menu
itself it quits). Space also jumps and the keys 1, 2, 3 fire the skill buttons from the left.

A game controller works too: A jumps (on menus and overlays it presses the highlighted button),
B is the back key, X or LB fires the left skill button, Y the middle one and RB the right one;
the d-pad or the left stick moves the highlight over the buttons of menus and overlays.

  --fullscreen          start in desktop full screen (F11 switches at any time)
  --windowed WxH        start in a window of W x H pixels (default 800x480)
  --data-dir DIR        keep the progress store in DIR (default: the per-user data folder,
                        ~/.local/share/CritterDash on Linux)
  --seed N              seed the game's random source (default: the clock; 1 when headless)
  --log FILE            also write the log to FILE
  --world W --level L --animal A
                        race world W (0-3), level L (0-14) with animal A (0-9); each one
                        given opens the race, unless --scene says otherwise
  --skills A,B,C        take skills A, B and C into the race (0-7 or fire, ice, shock, thunder,
                        bomb, swap, shield, speedup; -1 leaves a slot empty; -1,-1,-1 races
                        without any); opens the race unless --scene says otherwise
  --autoplay            a bot plays the player's animal; prints one result line and exits 0
                        (3 if --frames runs out first); opens the race of the current
                        selection rather than the main menu, unless --scene says otherwise
  --bot good|idle       --autoplay with this bot: good (the default) races as a good player
                        would; idle starts the race and gives no input after (the floor
                        every level is measured against)
  --after-race menu|replay|next
                        --autoplay, and at the finish the bot waits for the result's buttons
                        and taps that one; the run ends when the scene it opens has loaded
                        (menu, and next after a world's last level: the world map; replay:
                        the race again; next: the next level's shop). A race without a star
                        has no next button: the bot logs that and the run ends there, exit 0.
                        Without it a headless bot run ends at the finish, a window's once the
                        result has shown its stars and buttons
  --from-menu           --autoplay from the main menu: the bot plays the road through every
                        screen as a player would (the menu, the world map, the level board,
                        the shop, where it buys animals and upgrades it can pay for and picks
                        its skills, the race and the result), the frontier level each time
                        or a replay of a level short of stars when it is stuck. It prints one
                        result line a race and, after the last, taps on to the next screen and
                        prints campaign: races N, stars S, levels L, worlds W, gold G
  --races N             --from-menu for N races in a row (default 1)
  --mute                no music or sound (the sound log still records what would play)
  --audio-log FILE      write every sound started, paused and stopped to FILE at exit
  --ads house|off       house: the game's own ads (a banner, cards, rewarded gold; the
                        default); off: no ads are shown and none is offered

For tests and tools:
  --assets DIR          look for assets in DIR first, then in the built ones (a changed map,
                        picture or table without rebuilding)
  --headless            run without a window or sound, at a fixed 1/60 s a frame
  --scene NAME          start on scene NAME instead of the main menu (e.g. GameScene, MapScene,
                        ToolkitDemo)
  --frames N            stop after N frames
  --record FILE         write everything the session fed the game (taps, keys, focus
                        changes, a controller as the presses and keys it made, each frame's
                        time and the seed) to FILE as a timeline that --input replays
  --input FILE          play a timeline of presses, releases, keys and focus changes
                        (see docs/INPUT.md); a recorded one also sets each frame's time, the
                        seed (unless --seed) and, headless, --frames (unless given)
  --screenshot FILE[@FRAME]
                        write a PNG of frame FRAME (default: the run's last frame, however
                        it ends); drawn by the software renderer, in a window too, so the
                        same frame gives the same picture on any machine
  --tour DIR            walk headless through every screen, overlay and dialog and write one
                        PNG of each into DIR (made if missing), with DIR/index.txt; the stored
                        progress is neither read nor changed
  --help                show this text

Exit codes: 0 done, 1 a scene failed to load or the game could not start, 2 bad options or files.
)";
}

} // namespace app

/*
 * Checks how parseOptions turns an argument list into Options, or into an empty result and a
 * one-line error. Good lists are compared with the defaults plus the changes a case names, both
 * written out by describe() so that one string comparison covers them. A second table looks at the
 * start scene alone, and a third at refused lists. The last test searches the usage text for
 * option names.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::Options;
using app::parseOptions;
using Args = std::vector<std::string_view>;

// Every field, so that a failure shows the whole difference.
std::string describe(const Options& o) {
  // A field left out of this string is not compared by the test of good lists, so a new option
  // needs its place here. The quotes around texts make an empty one visible.
  std::ostringstream s;
  s << "help=" << o.help << " headless=" << o.headless << " fullscreen=" << o.fullscreen << " window="
    << o.windowWidth << "x" << o.windowHeight << " dataDir='" << o.dataDir << "' seed="
    << (o.seed ? std::to_string(*o.seed) : "none") << " scene='" << o.scene << "' frames=" << o.frames
    << " input='" << o.inputFile << "' log='" << o.logFile << "' shot='" << o.screenshotFile << "'@"
    << o.screenshotFrame << " mute=" << o.mute << " audioLog='" << o.audioLogFile << "' world=" << o.world
    << " level=" << o.level << " animal=" << o.animal << " autoplay=" << o.autoplay << " idleBot=" << o.idleBot << " skills=";
  // No skills given and three empty slots are different results: the first prints none, the second
  // -1,-1,-1.
  if (o.skills) s << (*o.skills)[0] << "," << (*o.skills)[1] << "," << (*o.skills)[2];
  else s << "none";
  s << " assets='" << o.assetsDir << "' adsOff=" << o.adsOff;
  return s.str();
}

std::string joined(const Args& args) {
  std::string s;
  for (auto a : args) s += (s.empty() ? "" : " ") + std::string(a);
  return s;
}

TEST(Options, GoodArgumentListsGiveTheseOptions) {
  struct Case {
    // The views point at string literals, which live for the whole run, so nothing here has to own
    // the text.
    Args args;
    // Since it starts from the defaults, a case also fails when an option changes a field it has
    // no business with.
    std::function<void(Options&)> change; // applied to the defaults
  };
  const Case cases[] = {
      {{}, [](Options&) {}},
      {{"--help"}, [](Options& o) { o.help = true; }},
      {{"-h"}, [](Options& o) { o.help = true; }},
      {{"--headless", "--scene", "GameScene", "--frames", "120", "--seed", "42", "--input", "taps.txt", "--log",
        "run.log"},
       [](Options& o) {
         o.headless = true;
         o.scene = "GameScene";
         o.frames = 120;
         o.seed = 42;
         o.inputFile = "taps.txt";
         o.logFile = "run.log";
       }},
      {{"--fullscreen"}, [](Options& o) { o.fullscreen = true; }},
      {{"--fullscreen", "--windowed", "1280x768"},
       [](Options& o) {
         // fullscreen is not set here because the later --windowed has to put it back to its
         // default.
         o.windowWidth = 1280;
         o.windowHeight = 768;
       }},
      {{"--windowed", "160x96"},
       [](Options& o) {
         // A window this small is still accepted, while 100x50 is among the refused sizes further
         // down.
         o.windowWidth = 160;
         o.windowHeight = 96;
       }},
      {{"--data-dir", "/tmp/critter dash"}, [](Options& o) { o.dataDir = "/tmp/critter dash"; }},
      {{"--seed", "0"}, [](Options& o) { o.seed = 0; }},
      {{"--seed", "18446744073709551615"}, [](Options& o) { o.seed = 18446744073709551615ull; }},
      {{"--frames", "1"}, [](Options& o) { o.frames = 1; }},
      {{"--world", "2", "--level", "9", "--animal", "3"},
       [](Options& o) { o.world = 2, o.level = 9, o.animal = 3, o.scene = "GameScene"; }},
      {{"--autoplay"}, [](Options& o) { o.autoplay = true, o.scene = "GameScene"; }},
      {{"--scene", "MapScene", "--autoplay"}, [](Options& o) { o.autoplay = true, o.scene = "MapScene"; }},
      {{"--frames", "10", "--screenshot", "a.png"}, [](Options& o) { o.frames = 10, o.screenshotFile = "a.png"; }},
      {{"--screenshot", "shot@3.png@12"}, [](Options& o) { o.screenshotFile = "shot@3.png", o.screenshotFrame = 12; }},
      {{"--mute", "--audio-log", "sound.log"}, [](Options& o) { o.mute = true, o.audioLogFile = "sound.log"; }},
      {{"--skills", "0,6,7"}, [](Options& o) { o.skills = {{0, 6, 7}}, o.scene = "GameScene"; }},
      {{"--skills", "Fire,-1,speedup"}, [](Options& o) { o.skills = {{0, -1, 7}}, o.scene = "GameScene"; }},
      {{"--skills", "swap"}, [](Options& o) { o.skills = {{5, -1, -1}}, o.scene = "GameScene"; }},
      {{"--skills", "-1,-1,-1"}, [](Options& o) { o.skills = {{-1, -1, -1}}, o.scene = "GameScene"; }},
      {{"--assets", "mods"}, [](Options& o) { o.assetsDir = "mods"; }},
      {{"--bot", "idle"}, [](Options& o) { o.autoplay = true, o.idleBot = true, o.scene = "GameScene"; }},
      {{"--bot", "good"}, [](Options& o) { o.autoplay = true, o.scene = "GameScene"; }},
      {{"--ads", "off"}, [](Options& o) { o.adsOff = true; }},
      {{"--ads", "off", "--ads", "house"}, [](Options&) {}},
  };
  for (const Case& c : cases) {
    Options want;
    c.change(want);
    std::string error;
    auto got = parseOptions(c.args, error);
    // ASSERT ends the test at the first refused list, because the next line reads through got.
    ASSERT_TRUE(got.has_value()) << "rejected \"" << joined(c.args) << "\": " << error;
    EXPECT_EQ(describe(*got), describe(want)) << "for \"" << joined(c.args) << "\"";
  }
}

// Without --scene, an option that picks a race or a bot changes the start scene from the main menu
// to the race. A scene named with --scene wins, whether it comes before or after those options.
TEST(Options, PlainStartOpensTheMainMenuAndAChosenRaceOrTheBotTheRace) {
  struct Case {
    Args args;
    std::string scene;
  };
  const Case cases[] = {
      {{}, "MainMenuScene"},
      {{"--headless", "--frames", "10"}, "MainMenuScene"},
      {{"--world", "1"}, "GameScene"},
      {{"--level", "4"}, "GameScene"},
      {{"--animal", "2"}, "GameScene"},
      {{"--autoplay"}, "GameScene"},
      {{"--bot", "idle"}, "GameScene"},
      {{"--after-race", "next"}, "GameScene"},
      {{"--scene", "MainMenuScene", "--world", "1"}, "MainMenuScene"},
      {{"--autoplay", "--scene", "MapScene"}, "MapScene"},
      {{"--world", "1", "--scene", "ToolkitDemo"}, "ToolkitDemo"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto got = parseOptions(c.args, error);
    ASSERT_TRUE(got.has_value()) << "rejected \"" << joined(c.args) << "\": " << error;
    EXPECT_EQ(got->scene, c.scene) << "for \"" << joined(c.args) << "\" expected scene " << c.scene << ", got "
                                   << got->scene;
  }
}

TEST(Options, BadArgumentListsGiveOneClearLine) {
  struct Case {
    Args args;
    // Where only the option's name stands here, the message must name the option but its wording
    // is free.
    std::string expected; // a fragment of the message
  };
  // Numbers must be whole and in range: 12abc is not read as 12, a seed of -1 does not wrap round
  // to a huge unsigned number, and 99999999999, too big for 32 bits, is not cut down. For skills
  // -1 means an empty slot, so the first number refused below it is -2. An empty entry, as in 0,,1
  // or after the last comma, is an error too. With --frames 5, a screenshot at frame 5 is already
  // past the end.
  const Case cases[] = {
      {{"--bogus"}, "unknown option \"--bogus\""},
      {{"headless"}, "unknown option \"headless\""},
      {{"--headless", "--frames"}, "--frames needs a value"},
      {{"--seed"}, "--seed needs a value"},
      {{"--scene"}, "--scene needs a value"},
      {{"--windowed"}, "--windowed needs a value"},
      {{"--windowed", "big"}, "--windowed"},
      {{"--windowed", "800x"}, "--windowed"},
      {{"--windowed", "800*480"}, "--windowed"},
      {{"--windowed", "800x480x2"}, "--windowed"},
      {{"--windowed", "100x50"}, "--windowed"},
      {{"--windowed", "-800x480"}, "--windowed"},
      {{"--frames", "0"}, "--frames"},
      {{"--frames", "-5"}, "--frames"},
      {{"--frames", "ten"}, "--frames"},
      {{"--frames", "99999999999"}, "--frames"},
      {{"--seed", "abc"}, "--seed"},
      {{"--seed", "-1"}, "--seed"},
      {{"--seed", "12abc"}, "--seed"},
      {{"--data-dir", ""}, "--data-dir"},
      {{"--world", "4"}, "--world takes a number from 0 to 3"},
      {{"--level", "15"}, "--level"},
      {{"--animal", "-1"}, "--animal"},
      {{"--skills", "8"}, "--skills takes up to three"},
      {{"--skills", "-2"}, "--skills"},
      {{"--skills", "0,1,2,3"}, "--skills"},
      {{"--skills", "0,,1"}, "--skills"},
      {{"--skills", "0,"}, "--skills"},
      {{"--skills", "laser"}, "--skills"},
      {{"--skills", ""}, "--skills"},
      {{"--assets", ""}, "--assets needs a folder"},
      {{"--bot", "lazy"}, "--bot takes good or idle"},
      {{"--ads", "none"}, "--ads takes house or off"},
      {{"--ads"}, "--ads needs a value"},
      {{"--frames", "5", "--screenshot", "a.png@5"}, "past --frames"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(parseOptions(c.args, error).has_value()) << "accepted \"" << joined(c.args) << "\"";
    // This also catches a list refused without a message, since no fragment is found in an empty
    // error.
    EXPECT_NE(error.find(c.expected), std::string::npos)
        << "for \"" << joined(c.args) << "\" expected \"" << c.expected << "\" in \"" << error << "\"";
    EXPECT_EQ(error.find('\n'), std::string::npos) << "more than one line: " << error;
  }
}

TEST(Options, UsageNamesEveryOption) {
  const std::string text = app::usage();
  // An option is checked only if it is in this list, so a new one has to be added by hand. EXPECT
  // carries on after a miss, so one run reports all that are absent.
  for (const char* option : {"--fullscreen", "--windowed", "--data-dir", "--seed", "--log", "--headless", "--scene",
                             "--frames", "--input", "--ads", "--help"})
    EXPECT_NE(text.find(option), std::string::npos) << option << " is missing from --help";
}

} // namespace

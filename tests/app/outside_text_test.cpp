/*
 * Feeds text with line breaks, terminal escapes, broken UTF-8 and great length to the readers of
 * scenes, project settings, input timelines, maps, glyph tables and command lines. Small helpers
 * wrap the text in a file or argument list that is otherwise plain enough to reach the wanted
 * error. One table then holds the messages to the same rules: the reason is there, the start of
 * the text is shown escaped, no raw control byte is left, and the length stays below 1000 bytes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/options.h"
#include "platform/core/json_util.h"
#include "platform/core/project_settings.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/core/tiled_map.h"
#include "platform/input/input_timeline.h"
#include "toolkit/glyph_table.h"

namespace {

using namespace platform;

// Ten thousand characters with a C1 CSI in them, which some terminals act on.
std::string longText() {
  // Each round adds four bytes, a, b and the two bytes of U+009B, so 2500 rounds give exactly
  // 10000 bytes.
  std::string s;
  while (s.size() < 10000) s += "ab\xc2\x9b";
  return s;
}
// What a hostile file or command line puts where a name belongs: a fake log line and a
// terminal colour change before the long text.
std::string hostileText() { return "\n[error] fake\x1b[31m" + longText(); }
// The same without whitespace, for readers that split words, with bytes that are not UTF-8.
std::string hostileWord() { return "fake\x1b[31m\xff\xfe" + longText(); }
// Adds the quotes and escapes, so the text can stand as a key or a value in JSON put together by
// hand. It is given hostileText(), which is valid UTF-8, and not hostileWord().
std::string jsonString(const std::string& s) { return Json(s).dump(); }

// Returns the error of whichever step fails first, parsing the JSON or building the objects from
// it, so a case need not know which one refuses its text.
std::string sceneError(const std::string& text) {
  ProjectSettings settings;
  settings.layers = {"Default"};
  Runtime runtime(settings);
  SceneFile file;
  file.resourcePath = "Scenes/Hostile";
  file.file = "Scenes/Hostile.json";
  std::string error;
  if (!parseJson(text, file.file, file.doc, error)) return error;
  return buildObjectTree(runtime, file).error;
}

// Name and type go in unescaped, so the map reader meets the very bytes of the case. A quote in
// either would end the attribute early.
std::string mapWithObjectProperty(const std::string& name, const std::string& type) {
  return R"(<map orientation="orthogonal" width="10" height="10" tilewidth="32" tileheight="32">
  <objectgroup id="1" name="GroundObject"><object id="1" x="0" y="0" width="10" height="10">
    <properties><property name=")" +
         name + "\" type=\"" + type + R"(" value="1"/></properties>
  </object></objectgroup></map>)";
}

// args is taken by value and outlives the call, so the views into its strings stay valid while
// parseOptions reads them.
std::string optionsError(std::vector<std::string> args) {
  const std::vector<std::string_view> views(args.begin(), args.end());
  std::string error;
  app::parseOptions(views, error);
  return error;
}

/// Where `line` holds a byte that breaks or colours a terminal line or is not UTF-8: a C0
/// control, DEL, a C1 control as UTF-8, or a byte that never starts a character. npos if none.
std::size_t unsafeByteAt(const std::string& line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // The last byte has no follower, and 0 lies outside the range tested for a C1 control.
    const auto next = i + 1 < line.size() ? static_cast<unsigned char>(line[i + 1]) : 0;
    // C2 is a fine first byte for characters such as U+00A9, so it counts only with 80 to 9F after
    // it. In "ab" plus C2 9B the result is 2. An escape written out as \x1b is plain ASCII and
    // passes.
    if (c < 0x20 || c == 0x7F || c == 0xC0 || c == 0xC1 || c >= 0xF5 || (c == 0xC2 && next >= 0x80 && next <= 0x9F))
      return i;
  }
  return std::string::npos;
}

TEST(OutsideText, ReadersQuoteHostileTextOnOneSafeBoundedLine) {
  struct Case {
    const char* reader;
    std::function<std::string()> error;
    std::string reason; // the message must still say what is wrong
    std::string shown;  // and show the start of the outside text, escaped
  };
  // The lambdas below hold these by reference and run only in the loop, so both must be declared
  // before the table and live as long.
  const std::string text = hostileText(), word = hostileWord();
  // The string that is never closed ends in the byte FF after 10000 others, so the parser fails
  // with a very long token in hand and its message has to cut it.
  const Case cases[] = {
      {"scene component type",
       [&] { return sceneError(R"({"objects": [{"name": "A", "components": [{"type": )" + jsonString(text) + "}]}]}"); },
       "unknown component type", "\"\\n[error] fake\\x1b[31mab\\u009b"},
      {"scene key", [&] { return sceneError(R"({"objects": [{"name": "A", )" + jsonString(text) + ": 1}]}"); },
       "unknown key", "/objects/0/\\n[error] fake\\x1b[31m"},
      {"scene string never closed", [&] { return sceneError(R"({"objects": [{"name": ")" + longText() + "\xff"); },
       "ill-formed UTF-8", "last read: '\\\"ab\\u009bab"},
      {"scene number of ten thousand digits",
       [&] { return sceneError(R"({"objects": [{"name": "A", "x": 1)" + std::string(10000, '0') + "}]}"); },
       "number overflow", "'10000"},
      {"project settings layer",
       [&] {
         std::string error;
         ProjectSettings::parse(R"({"layers": ["Default"], "sortingLayers": ["Default"], "ignoreCollisions": [[)" +
                                    jsonString(text) + R"(, "Default"]]})",
                                "ProjectSettings.json", error);
         return error;
       },
       "unknown layer", "\"\\n[error] fake\\x1b[31m"},
      {"timeline event", [&] {
         // The first line is a good event, so the message must count lines and name the second.
         std::string error;
         InputTimeline::parse("0 press 1 2\n5 " + word + "\n", "taps.txt", error);
         return error;
       },
       "taps.txt:2: unknown event", "\"fake\\x1b[31m\\xff\\xfe"},
      {"timeline file name", [&] {
         std::string error;
         InputTimeline::parse("x\n", "taps" + text + ".txt", error);
         return error;
       },
       "is not a frame number", "taps\\n[error] fake\\x1b[31m"},
      {"tiled object property type", [&] {
         std::string error;
         TiledMap::parse(mapWithObjectProperty("p", word), "Maps/hostile.tmx", error);
         return error;
       },
       "unknown property type", "\"fake\\x1b[31m\\xff\\xfe"},
      {"tiled object property name", [&] {
         // The type nosuch is there to bring about the error, whose message then has to show the
         // hostile name.
         std::string error;
         TiledMap::parse(mapWithObjectProperty(word, "nosuch"), "Maps/hostile.tmx", error);
         return error;
       },
       "unknown property type", "property \"fake\\x1b[31m\\xff\\xfe"},
      {"glyph table number", [&] {
         // The other numbers are good, so x is the one the message must quote.
         std::string error;
         GlyphTable::parse("<font><g x=\"" + word + "\" y=\"0\" w=\"1\" h=\"1\" yo=\"0\" xa=\"1\" c=\"A\"/></font>",
                           "Fonts/hostile.xml", error);
         return error;
       },
       "is not a number", "\"fake\\x1b[31m\\xff\\xfe"},
      {"command-line value", [&] { return optionsError({"--frames", text}); }, "--frames takes a whole number",
       "\"\\n[error] fake\\x1b[31m"},
      {"command-line option", [&] { return optionsError({"--headless", text}); }, "unknown option",
       "\"\\n[error] fake\\x1b[31m"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reader);
    const std::string error = c.error();
    EXPECT_NE(error.find(c.reason), std::string::npos) << "expected the reason \"" << c.reason << "\", got: " << error;
    EXPECT_NE(error.find(c.shown), std::string::npos) << "expected the text shown as " << c.shown << ", got: " << error;
    const std::size_t bad = unsafeByteAt(error);
    // The byte is printed as a number, since as a character it could garble the test's own output.
    EXPECT_EQ(bad, std::string::npos) << "expected no control or non-UTF-8 byte, got byte "
                                      << (bad == std::string::npos ? 0 : static_cast<int>(static_cast<unsigned char>(error[bad])))
                                      << " at " << bad << " of: " << error.substr(0, 400);
    // The long text alone has 10000 bytes, so a reader that repeats it whole can't pass.
    EXPECT_LT(error.size(), 1000u) << "expected the outside text cut, got a message of " << error.size() << " bytes";
  }
}

} // namespace

// The eight baked fonts of the build, loaded the way the game loads them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fontbake/font_texts.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/render/texture.h"
#include "toolkit/bitmap_font.h"
#include "toolkit/glyph_table.h"

using platform::GameObject;
using platform::Log;
using platform::LogLevel;
using platform::Resources;

namespace {

// Runs once per entry of gameFontTexts(), with its own runtime. The sink keeps the error lines so
// that a failing check can print why a font did not load.
class GameFonts : public testing::TestWithParam<fontbake::FontTexts> {
protected:
  void SetUp() override {
    Resources::setRoots(Resources::defaultRoots());
    Log::forgetOnceKeys();
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
  }
  // The sink captures this, so an empty one takes its place before the fixture and its errors
  // vector are destroyed.
  void TearDown() override { Log::setSink({}); }

  // Declared before rt, so it is still alive while rt is destroyed.
  std::vector<std::string> errors;
  platform::Runtime rt{[] {
    platform::ProjectSettings s;
    s.layers = {"Default", "GUI"};
    s.sortingLayers = {"Default", "GUI"};
    return s;
  }()};
};

TEST_P(GameFonts, HoldEveryCharacterOfTheirTexts) {
  const std::string name(GetParam().name);
  GameObject* host = rt.createObject("Host");
  BitmapFont font("Fonts/" + name, "Fonts/" + name + "_xml", host);
  ASSERT_TRUE(font.loaded()) << "Fonts/" << name << " did not load (is the 'fonts' target built?): "
                             << testing::PrintToString(errors);

  for (std::string_view text : GetParam().texts) {
    std::set<std::string> missing;
    // Steps by whole UTF-8 characters, because the sprites are keyed by character and not by byte:
    // "aé" gives keys at offsets 0 and 1 and ends at 3. The loop needs utf8CharLength to return at
    // least 1.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t n = utf8CharLength(text, at);
      const std::string c(text.substr(at, n));
      if (!font.getSprites().contains(c)) missing.insert(c);
      at += n;
    }
    EXPECT_TRUE(missing.empty()) << name << " lacks " << testing::PrintToString(missing) << " for \"" << text << "\"";
    font.setText(text, 0, 15, "GUI", "GUI", false);
    EXPECT_GT(font.width, 0) << name << " drew nothing of \"" << text << "\"";
  }
  EXPECT_TRUE(font.getSprites().contains(" ")) << "a text may begin with a space, which is then drawn";
  // Checked last, so errors logged while drawing the texts count as well as those from loading.
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

TEST_P(GameFonts, AreDenseAndShareOneLineHeight) {
  const std::string name(GetParam().name);
  const auto texture = Resources::Load<platform::Texture>("Fonts/" + name);
  ASSERT_TRUE(texture) << "no texture Fonts/" << name;
  EXPECT_EQ(texture->density(), 2) << "fonts are baked at density 2 (\"" << name << "@2x.png\")";

  // Every cell spans the whole line, so a text lines up the same whether the game centres each
  // glyph on the line or stands it on it.
  BitmapFont font("Fonts/" + name, "Fonts/" + name + "_xml", nullptr);
  // Exactly one height may remain. Two different ones give a size of 2, and a font with no glyphs
  // gives 0 and fails too.
  std::set<float> heights;
  for (const auto& [c, rect] : font.getRects()) heights.insert(rect.height);
  EXPECT_EQ(heights.size(), 1u) << name << " has glyphs of heights " << testing::PrintToString(heights);
}

INSTANTIATE_TEST_SUITE_P(Baked, GameFonts, testing::ValuesIn(fontbake::gameFontTexts()),
                         [](const testing::TestParamInfo<fontbake::FontTexts>& info) {
                           // GoogleTest accepts only letters, digits and underscores here and
                           // wants no duplicates, so the font names have to keep to that.
                           return std::string(info.param.name);
                         });

} // namespace

/*
 * Checks how a BitmapFont loads a glyph table, lays text out as one child object per glyph under a
 * container, and reuses or drops those objects when the text changes. Positions are worked out by
 * hand from the fixture font's advances and heights at 100 pixels per unit. Where the sums would
 * get long, a font that has been rewritten many times is compared with a fresh copy through a text
 * description of all it shows. Destroyed objects count as gone at once but stay in their parent
 * until the runtime finishes the frame, so several tests look both before and after rt.frame().
 * The last part feeds broken tables and checks the single error line each one gives.
 */
#include "toolkit/bitmap_font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/label.h"

using platform::GameObject;
using platform::Log;
using platform::LogLevel;
using platform::Ref;
using platform::Resources;
using platform::Runtime;
using platform::SpriteRenderer;
using testing::HasSubstr;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// "GUI" is third in one list and second in the other, so tests look the layer's index up by name
// rather than writing a number.
platform::ProjectSettings guiSettings() {
  platform::ProjectSettings s;
  s.layers = {"Default", "Map", "GUI"};
  s.sortingLayers = {"Default", "GUI"};
  return s;
}

/// Glyph objects of a container that are still alive, in order.
std::vector<GameObject*> glyphsOf(const GameObject* container) {
  // A null container gives an empty list, so a font that has not drawn yet needs no special case.
  std::vector<GameObject*> out;
  if (!container) return out;
  for (std::size_t i = 0; i < container->childCount(); ++i)
    if (!container->child(i).isDestroyed()) out.push_back(&container->child(i));
  return out;
}

std::vector<std::string> namesOf(const std::vector<GameObject*>& objects) {
  std::vector<std::string> names;
  for (const GameObject* o : objects) names.push_back(o->name());
  return names;
}

/// The fixture font (tests/toolkit/data/Fonts/glyphs*): a 128 x 256 texture; advances
/// "1" 20, "2" 22, "A" 25, "B" 23, " " 9, "&" 11.5, "é" 13; heights "1" 30, "2" 28, "A"/"B" 32.
class BitmapFontTest : public testing::Test {
protected:
  // The roots must point at the test folder before any font is made, because the constructor is
  // what loads the texture and table.
  void SetUp() override {
    Resources::setRoots({CD_TEST_DATA_DIR});
    // Errors reported once per key would be missing if an earlier test had triggered them, and the
    // tests count error lines exactly.
    Log::forgetOnceKeys();
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    host = rt.createObject("Host");
  }
  void TearDown() override {
    // The sink writes into this fixture's errors, so it has to go before the fixture does.
    Log::setSink({});
    Resources::setRoots(Resources::defaultRoots());
  }

  // Gives a new font on each call, with host as the parent of its container. Any error from
  // loading lands in errors, as SetUp has already placed the sink.
  BitmapFont font(const char* table = "Fonts/glyphs_xml") { return BitmapFont("Fonts/glyphs", table, host); }

  std::vector<std::string> errors;
  Runtime rt{guiSettings()};
  // Owned by rt, so it is valid as long as the fixture's runtime is.
  GameObject* host = nullptr;
};

TEST_F(BitmapFontTest, TableRectanglesCountFromTheTextureBottom) {
  const BitmapFont f = font();
  ASSERT_TRUE(f.loaded()) << "fixture font did not load: " << testing::PrintToString(errors);
  // "1" sits at x 10, y 0 (from the top), 16 x 30, in a texture 256 high: 256 - 0 - 30 = 226.
  EXPECT_EQ(f.getRects().at("1"), (platform::Rect{10, 226, 16, 30}));
  // Forty pixels down from the top and 32 high gives a bottom edge at 256 - 40 - 32 = 184.
  EXPECT_EQ(f.getRects().at("A"), (platform::Rect{0, 256 - 40 - 32, 24, 32}));
  // The second number is the advance in pixels: 20 here, which moves the next glyph by 0.2 units
  // before kerning.
  EXPECT_EQ(f.getOAs().at("1"), (platform::Vector2{2, 20}));
  EXPECT_EQ(f.getOAs().at("&"), (platform::Vector2{0, 11.5f})) << "entities and decimals in the table";
  EXPECT_EQ(f.getOAs().at("é"), (platform::Vector2{1, 13})) << "a glyph may carry more than seven attributes";

  const platform::Sprite& one = *f.getSprites().at("1");
  EXPECT_EQ(one.rect, f.getRects().at("1"));
  EXPECT_EQ(one.pivot, (platform::Vector2{0, 0})) << "glyph sprites pivot on their bottom-left corner";
  EXPECT_EQ(one.pixelsPerUnit, 100);
}

// The arguments after the text are the kerning and the width of a space, both in pixels, then the
// two layer names and whether to centre.
TEST_F(BitmapFontTest, CenteredOnLineTwelveWithNegativeKerning) {
  BitmapFont f = font();
  f.setText("12", -2, 0, "GUI", "GUI", true);
  const auto glyphs = glyphsOf(f.fontObject());
  ASSERT_EQ(namesOf(glyphs), (std::vector<std::string>{"1", "2"}));
  EXPECT_FLOAT_EQ(glyphs[0]->transform().localPosition().x, 0);
  EXPECT_FLOAT_EQ(glyphs[1]->transform().localPosition().x, 0.18f); // (-2 + 20) / 100
  // Both glyphs add advance plus kerning: (20 - 2 + 22 - 2) / 100 = 0.38. Centring then moves the
  // container left by half of that, 0.19, while the glyphs keep their own positions inside it.
  EXPECT_FLOAT_EQ(f.width, 0.38f) << "the last glyph's advance and kerning count in the width";
  EXPECT_FLOAT_EQ(f.fontObject()->transform().localPosition().x, -0.19f);

  const int gui = *rt.settings().layerIndex("GUI");
  EXPECT_EQ(f.fontObject()->layer(), gui);
  for (GameObject* g : glyphs) {
    EXPECT_FLOAT_EQ(g->transform().localPosition().y, 0) << "bottoms sit on the line";
    EXPECT_EQ(g->layer(), gui);
    ASSERT_NE(g->GetComponent<SpriteRenderer>(), nullptr);
    EXPECT_EQ(g->GetComponent<SpriteRenderer>()->sortingLayerName, "GUI");
  }
  // The renderer must hold the very sprite from the font's map, not an equal copy.
  EXPECT_EQ(glyphs[1]->GetComponent<SpriteRenderer>()->sprite, f.getSprites().at("2"));
}

TEST_F(BitmapFontTest, LayoutVariants) {
  struct Case {
    const char* name;
    std::function<void(BitmapFont&)> write;
    // One entry per expected glyph in both lists. Only the number of xs is checked against the
    // glyphs, so ys must be kept just as long.
    std::vector<float> xs, ys;
    float containerX;
    std::string sortingLayer;
  };
  // In the plain form a glyph is lowered by half its height: "1" is 30 high and sits at -0.15, "2"
  // is 28 high and sits at -0.14. For the leading space, the drawn space advances by its own 9
  // pixels, so "A" is at 0.09; then 25 for "A" and twice 10 for the two later spaces put "B" at
  // 0.54.
  const std::vector<Case> cases{
      // Without layers: always centred, each glyph's middle on the line.
      {"plain", [](BitmapFont& f) { f.setText("12", -2, 0); }, {0, 0.18f}, {-0.15f, -0.14f}, -0.19f, "Default"},
      {"on line, not centred", [](BitmapFont& f) { f.setText("12", -2, 0, "GUI", "GUI"); }, {0, 0.18f}, {0, 0}, 0, "GUI"},
      // "A B": B starts at (kerning + adv(A) + space) / 100 = (-1 + 25 + 15) / 100.
      {"space", [](BitmapFont& f) { f.setText("A B", -1, 15, "GUI", "GUI", false); }, {0, 0.39f}, {0, 0}, 0, "GUI"},
      // The first character is drawn even when it is a space; later spaces only advance.
      {"leading space", [](BitmapFont& f) { f.setText(" A  B", 0, 10, "GUI", "GUI", false); },
       {0, 0.09f, 0.54f}, {0, 0, 0}, 0, "GUI"},
      {"two-byte character", [](BitmapFont& f) { f.setText("é1", 0, 0, "GUI", "GUI", false); }, {0, 0.13f}, {0, 0}, 0, "GUI"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapFont f = font();
    c.write(f);
    const auto glyphs = glyphsOf(f.fontObject());
    // The loop below indexes xs and ys by glyph, so a wrong count has to stop the test here.
    ASSERT_EQ(glyphs.size(), c.xs.size());
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
      EXPECT_NEAR(glyphs[i]->transform().localPosition().x, c.xs[i], 1e-6) << "glyph " << i;
      EXPECT_NEAR(glyphs[i]->transform().localPosition().y, c.ys[i], 1e-6) << "glyph " << i;
      EXPECT_EQ(glyphs[i]->GetComponent<SpriteRenderer>()->sortingLayerName, c.sortingLayer);
    }
    EXPECT_NEAR(f.fontObject()->transform().localPosition().x, c.containerX, 1e-6);
    EXPECT_EQ(f.fontObject()->name(), "BitmapFont");
    EXPECT_EQ(f.fontObject()->parent(), host);
  }
  // Checked after all the cases, so it also covers spaces and the two-byte character: none of them
  // may be reported as missing.
  EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
}

TEST_F(BitmapFontTest, BlankTextLeavesAnEmptyContainerAndTheWidth) {
  // A text of spaces only is treated like an empty one, although a leading space in front of other
  // characters does get a glyph.
  for (const char* blank : {"", "   "}) {
    for (bool plain : {true, false}) {
      SCOPED_TRACE(std::string("\"") + blank + (plain ? "\" plain" : "\" on line"));
      BitmapFont f = font();
      f.setText("AB", 0, 0, "GUI", "GUI", false);
      // Width is left over from "AB", (25 + 23) / 100 = 0.48, and a blank text must not reset it.
      const float before = f.width;
      // The Ref turns false as soon as the container is destroyed, with no frame run in between.
      Ref<GameObject> old(f.fontObject());
      if (plain)
        f.setText(blank, 0, 15);
      else
        f.setText(blank, 0, 15, "GUI", "GUI", true);
      EXPECT_FALSE(old) << "the previous text is destroyed";
      ASSERT_NE(f.fontObject(), nullptr);
      EXPECT_TRUE(glyphsOf(f.fontObject()).empty());
      EXPECT_FLOAT_EQ(f.width, before);
      EXPECT_FLOAT_EQ(f.fontObject()->transform().localPosition().x, 0) << "an empty text is not shifted";
    }
  }
}

TEST_F(BitmapFontTest, ColorTintsTheNextLayoutOnly) {
  BitmapFont f = font();
  f.setText("1", 0, 0, "GUI", "GUI");
  const platform::Color yellow{1, 0.92f, 0.016f, 1};
  f.setColor(yellow);
  // Setting the colour does not touch glyphs that are already there; they keep the default tint
  // until the next setText().
  EXPECT_EQ(glyphsOf(f.fontObject())[0]->GetComponent<SpriteRenderer>()->color, platform::Color{}) << "drawn before";
  f.setText("12", 0, 0, "GUI", "GUI");
  for (GameObject* g : glyphsOf(f.fontObject())) EXPECT_EQ(g->GetComponent<SpriteRenderer>()->color, yellow);
  EXPECT_EQ(BitmapFont(f, host).fontObject(), nullptr) << "a copy starts without a container";
}

TEST_F(BitmapFontTest, RemoveChildrenOnlyWhenThereIsText) {
  BitmapFont f = font();
  f.setText("", 0, 0);
  // Held as a Ref so that the check after removeChildren() can tell a living object from a
  // destroyed one.
  Ref<GameObject> empty(f.fontObject());
  f.removeChildren();
  EXPECT_TRUE(empty) << "an empty container is left alone";

  f.setText("AB", 0, 0);
  Ref<GameObject> container(f.fontObject());
  Ref<GameObject> glyph(glyphsOf(f.fontObject())[0]);
  f.removeChildren();
  EXPECT_FALSE(container);
  EXPECT_FALSE(glyph);
  // Until this frame ends, host still lists the destroyed objects as children; the Refs above were
  // false before that.
  rt.frame(kFrame);
  EXPECT_EQ(host->childCount(), 0u) << "both containers are freed at the end of the frame";
}

TEST_F(BitmapFontTest, TwoLabelsFromOneFontDrawIndependently) {
  // Made without a parent object: it only holds the loaded maps, and each label's copy places its
  // container under the label's own object.
  const BitmapFont shared("Fonts/glyphs", "Fonts/glyphs_xml", nullptr);
  auto* first = rt.createObject("First")->AddComponent<Label>();
  auto* second = rt.createObject("Second")->AddComponent<Label>();
  first->setFont(shared);
  second->setFont(shared);
  // Compares addresses, not contents: setting a font on a label must not load or duplicate the
  // sprite map.
  EXPECT_EQ(&first->font()->getSprites(), &shared.getSprites()) << "copies share the loaded maps";

  first->setText("12", 0, 0);
  second->setText("AB", 0, 0, true);
  const auto secondGlyphs = glyphsOf(second->font()->fontObject());
  // Refs rather than plain pointers, since the test asks whether these objects are still alive
  // after the other label is rewritten.
  std::vector<Ref<GameObject>> kept(secondGlyphs.begin(), secondGlyphs.end());

  first->setText("2", 0, 0);
  rt.frame(kFrame);
  EXPECT_EQ(namesOf(glyphsOf(first->font()->fontObject())), (std::vector<std::string>{"2"}));
  EXPECT_EQ(first->font()->fontObject()->parent(), &first->gameObject());
  for (const auto& g : kept) EXPECT_TRUE(g) << "the other label's glyphs stay";
  EXPECT_EQ(namesOf(glyphsOf(second->font()->fontObject())), (std::vector<std::string>{"A", "B"}));
  // "AB" is (25 + 23) / 100 = 0.48 wide, so centring shifts the container by -0.24.
  EXPECT_NEAR(second->font()->fontObject()->transform().localPosition().x, -0.24f, 1e-6);
  EXPECT_EQ(second->font()->fontObject()->layer(), *rt.settings().layerIndex("GUI"));
}

/// Everything a layout shows: per glyph its name, picture, place, layers and tint; then the
/// container's place and layer and the width.
std::string describe(const BitmapFont& f) {
  std::ostringstream out;
  // Nine significant digits are enough to tell any two different floats apart, so equal text means
  // equal positions.
  out << std::setprecision(9);
  const GameObject* container = f.fontObject();
  if (!container) return "no container";
  // Only living glyphs are listed, which lets a layout be compared before the frame that frees the
  // dropped ones.
  for (const GameObject* g : glyphsOf(container)) {
    const auto* r = g->GetComponent<SpriteRenderer>();
    out << g->name() << " sprite " << (r ? r->sprite.get() : nullptr) << " at " << g->transform().localPosition().x
        << "," << g->transform().localPosition().y << " layer " << g->layer() << " sorting "
        << (r ? r->sortingLayerName : "-") << " tint " << (r ? r->color.g : -1) << "; ";
  }
  out << "container at " << container->transform().localPosition().x << " layer " << container->layer()
      << " width " << f.width;
  return out.str();
}

TEST_F(BitmapFontTest, TextChangingEveryFrameRewritesItsGlyphObjects) {
  const BitmapFont shared("Fonts/glyphs", "Fonts/glyphs_xml", nullptr);
  auto* label = rt.createObject("Time")->AddComponent<Label>();
  label->setFont(shared);
  label->setText("12", -1, 0, true);
  // Lets the first layout settle, so that the version read next already includes the objects it
  // made.
  rt.frame(kFrame);
  // A change in this number stands for an object made or destroyed, so an unchanged value proves
  // the glyphs were rewritten in place.
  std::uint64_t version = rt.structureVersion();
  const Ref<GameObject> container(label->font()->fontObject());
  const auto firstGlyphs = glyphsOf(label->font()->fontObject());

  // Every text has two glyphs, "é2" included although it is three bytes long, so the two objects
  // of the first layout are enough throughout. The last text repeats the first to bring the label
  // back to where it began.
  for (const char* text : {"21", "AB", "B1", "é2", "&A", "12"}) {
    SCOPED_TRACE(text);
    label->setText(text, -1, 0, true);
    rt.frame(kFrame);
    EXPECT_EQ(rt.structureVersion(), version) << "expected no object made or destroyed for a text of as many glyphs";
    EXPECT_EQ(label->font()->fontObject(), container.get()) << "expected the same container";
    EXPECT_EQ(glyphsOf(label->font()->fontObject()), firstGlyphs) << "expected the same glyph objects";
    // Created only after the version check, because its own container and glyphs raise the number;
    // the new value is stored at the end of the loop.
    BitmapFont fresh(shared, rt.createObject("Fresh"));
    fresh.setText(text, -1, 0, "GUI", "GUI", true);
    EXPECT_EQ(describe(*label->font()), describe(fresh));
    version = rt.structureVersion(); // the fresh font's objects
  }
}

TEST_F(BitmapFontTest, RewrittenTextLooksLikeAFreshOne) {
  // Each step is laid out over the one before and compared with a new font given only it.
  struct Step {
    const char* text;
    bool onLine; // variant B
    bool center;
    platform::Color color;
  };
  const platform::Color white{}, yellow{1, 0.92f, 0.016f, 1};
  // The order is part of the test, as each step inherits the objects of the one before. The glyph
  // count shrinks from two to one and grows to three, the placement and the colour change in
  // between, and blank texts and a missing character come in the middle.
  const Step steps[] = {
      {"12", true, false, white},    {"1", true, true, white},     {"A B 1", true, false, yellow},
      {" A  B", true, false, white}, {"é1", true, true, white},    {"12", false, true, white},
      {"AB1", false, true, yellow},  {"2", true, false, white},    {"   ", true, false, white},
      {"21", true, true, white},     {"1Q2", true, false, white},  {"", false, true, white},
      {"", false, true, white},      {"B", false, true, white},
  };
  BitmapFont reused = font();
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(std::to_string(index++) + ": \"" + step.text + "\"" + (step.onLine ? " on line" : " plain"));
    // Copied from the reused font so that both point at the same sprites, but given its own parent
    // and no container, so nothing is carried over from earlier steps.
    BitmapFont fresh = BitmapFont(reused, rt.createObject("Fresh"));
    for (BitmapFont* f : {&reused, &fresh}) {
      f->setColor(step.color);
      if (step.onLine)
        f->setText(step.text, -1, 15, "GUI", "GUI", step.center);
      else
        f->setText(step.text, -1, 15);
    }
    fresh.width = reused.width; // a blank text keeps the width it had
    EXPECT_EQ(describe(reused), describe(fresh));
    // Dropped objects are still children in the first comparison and merely skipped; after this
    // frame they are really gone, and the layout must read the same.
    rt.frame(kFrame);
    EXPECT_EQ(describe(reused), describe(fresh)) << "after the frame that frees what was dropped";
  }
}

TEST_F(BitmapFontTest, MissingCharacterIsLeftOutAndLoggedOnce) {
  BitmapFont f = font();
  // "Q" is met six times, twice in each of three layouts, yet only one error line may result.
  for (int frame = 0; frame < 3; ++frame) {
    f.setText("1Q2Q", 0, 0, "GUI", "GUI");
    rt.frame(kFrame);
  }
  const auto glyphs = glyphsOf(f.fontObject());
  ASSERT_EQ(namesOf(glyphs), (std::vector<std::string>{"1", "2"}));
  // "2" follows directly after the 20 pixel advance of "1", and the width is (20 + 22) / 100 =
  // 0.42, with nothing added for either "Q".
  EXPECT_FLOAT_EQ(glyphs[1]->transform().localPosition().x, 0.2f) << "a missing glyph takes no room";
  EXPECT_FLOAT_EQ(f.width, 0.42f);
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  EXPECT_THAT(errors[0], HasSubstr("Fonts/glyphs_xml"));
  EXPECT_THAT(errors[0], HasSubstr("\"Q\" (U+0051)"));
}

// One broken font: the two paths to load and the pieces that its error line must contain.
struct BadTable {
  const char* name;
  const char* texture;
  const char* table;
  std::vector<const char*> message; // parts of the one error line
};

// Adds a BadTable parameter to the font fixture, so every case gets its own runtime, log sink and
// list of errors.
class BitmapFontBadTable : public BitmapFontTest, public testing::WithParamInterface<BadTable> {};

TEST_P(BitmapFontBadTable, IsRejectedWithFileAndElementAndDrawsNothing) {
  const BadTable& c = GetParam();
  // Loading happens in the constructor, so the one expected error is already logged when the first
  // check runs.
  BitmapFont f(c.texture, c.table, host);
  EXPECT_FALSE(f.loaded());
  EXPECT_TRUE(f.getSprites().empty()) << "nothing of a broken table is kept";
  ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
  for (const char* part : c.message) EXPECT_THAT(errors[0], HasSubstr(part));

  f.setText("AB", 0, 0, "GUI", "GUI");
  // Drawing with a broken font still makes a container, so callers can use fontObject() after
  // setText() whether or not loading worked.
  ASSERT_NE(f.fontObject(), nullptr);
  EXPECT_TRUE(glyphsOf(f.fontObject()).empty());
  EXPECT_EQ(errors.size(), 1u) << "a broken font does not log every character: " << testing::PrintToString(errors);
}

// The name field doubles as the test's name, so it has to be unique and made of letters and digits
// only. Most cases pair the good texture with one bad table; "NoTexture" does the reverse.
INSTANTIATE_TEST_SUITE_P(
    Cases, BitmapFontBadTable,
    testing::Values(
        BadTable{"TooFewAttributes", "Fonts/glyphs", "Fonts/bad_count_xml",
                 {"bad_count_xml.xml:3:", "child 2 of <font> <char>", "expected at least 7 attributes", "got 6"}},
        BadTable{"NumberDoesNotParse", "Fonts/glyphs", "Fonts/bad_number_xml",
                 {"bad_number_xml.xml:4:", "child 3", "x advance", "\"wide\""}},
        BadTable{"RepeatedCharacter", "Fonts/glyphs", "Fonts/bad_repeat_xml",
                 {"bad_repeat_xml.xml:4:", "child 3", "\"A\" already has a glyph (child 1)"}},
        BadTable{"CommentChild", "Fonts/glyphs", "Fonts/bad_comment_xml", {"bad_comment_xml.xml:3:", "child 2", "a comment"}},
        BadTable{"TextChild", "Fonts/glyphs", "Fonts/bad_text_xml", {"bad_text_xml.xml:3:", "child 2", "found text"}},
        BadTable{"TwoCharacters", "Fonts/glyphs", "Fonts/bad_char_xml", {"bad_char_xml.xml:2:", "one character", "\"AB\""}},
        BadTable{"GlyphOutsideTexture", "Fonts/glyphs", "Fonts/bad_bounds_xml",
                 {"bad_bounds_xml.xml:3:", "\"B\"", "outside the 128", "Fonts/glyphs"}},
        BadTable{"NotXml", "Fonts/glyphs", "Fonts/bad_syntax_xml", {"Fonts/bad_syntax_xml", "bad_syntax_xml.xml:4:"}},
        BadTable{"NoTexture", "Fonts/none", "Fonts/glyphs_xml", {"Fonts/none", "no such file"}}),
    [](const testing::TestParamInfo<BadTable>& info) { return std::string(info.param.name); });

} // namespace

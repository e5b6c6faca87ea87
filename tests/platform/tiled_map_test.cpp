/*
 * Exercises the Tiled map reader from three sides: parsing XML held in strings, working out object
 * centres, and loading .tmx files from disk through Resources. The string tests build their
 * documents with mapText, hand them to TiledMap::parse and check either the resulting map or the
 * error text. Since the messages carry line numbers, the exact line breaks in the test documents
 * are part of what is being checked. The loading test goes through a fixture that redirects the
 * resource roots and the log sink before each test and puts them back afterwards.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/tiled_map.h"

namespace {

using namespace platform;

std::string mapText(const std::string& body, const std::string& mapAttrs = R"(width="10" height="6")") {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" )" +
         mapAttrs + R"( tilewidth="100" tileheight="100" infinite="0" nextlayerid="9" nextobjectid="40">
)" + body + "</map>\n";
}

// Every kind of thing a level map holds, as Tiled 1.8 writes it (and one 1.9 "class").
const std::string kSample = mapText(R"( <properties>
  <property name="ground" value="Textures/Game/jungle/ground"/>
  <property name="note">two
lines</property>
 </properties>
 <tileset firstgid="1" name="props" tilewidth="100" tileheight="100" tilecount="1" columns="0"/>
 <layer id="1" name="Backdrop" width="10" height="6"><data encoding="csv">0,0</data></layer>
 <objectgroup id="2" name="GroundObject" offsetx="12.5" offsety="-4" visible="0">
  <properties><property name="order" type="int" value="-3"/></properties>
  <object id="3" name="strip" type="solid" x="100" y="350" width="400" height="190" rotation="-90"/>
  <object id="4" x="700.5" y="345"><point/></object>
  <object id="5" class="prop" x="10" y="300" width="160" height="220" gid="2147483650" visible="0"/>
  <object id="6" x="0" y="0" width="50" height="20"><ellipse/></object>
 </objectgroup>
 <imagelayer id="3" name="Sky"><image source="sky.png" width="800" height="480"/></imagelayer>
 <objectgroup id="4" name="Coin">
  <object id="7" x="1" y="2">
   <properties>
    <property name="ratio" type="float" value="0.25"/>
    <property name="big" type="bool" value="true"/>
    <property name="tint" type="color" value="#ff336699"/>
   </properties>
   <point/>
  </object>
 </objectgroup>
)");

// Uses EXPECT because gtest's ASSERT macros only compile in functions returning void. A failed
// parse therefore still returns null, and the caller has to assert on the result before
// dereferencing it.
std::shared_ptr<TiledMap> parseOk(const std::string& text) {
  std::string error;
  auto map = TiledMap::parse(text, "Maps/test.tmx", error);
  EXPECT_TRUE(map) << error;
  return map;
}

TEST(TiledMap, ReadsLayersObjectsAndPropertiesAsTiledWritesThem) {
  auto map = parseOk(kSample);
  ASSERT_TRUE(map);
  EXPECT_EQ(map->width, 10);
  EXPECT_EQ(map->tileWidth, 100);
  EXPECT_EQ(map->properties.text("ground"), "Textures/Game/jungle/ground");
  EXPECT_EQ(map->properties.text("note"), "two\nlines") << "multi-line strings are the element's text";

  // Layers of all kinds share one list in document order, so indexes 0 to 3 are Backdrop,
  // GroundObject, Sky and Coin. The size is asserted, not just expected, because the lines below
  // index into the list.
  ASSERT_EQ(map->layers.size(), 4u);
  EXPECT_EQ(map->layers[0].kind, TiledLayerKind::Tiles);
  EXPECT_EQ(map->layers[2].kind, TiledLayerKind::Image);
  EXPECT_TRUE(map->layers[0].objects.empty());

  const TiledLayer& ground = map->layers[1];
  EXPECT_EQ(ground.name, "GroundObject");
  EXPECT_EQ(ground.id, 2);
  EXPECT_FALSE(ground.visible);
  EXPECT_EQ(ground.offsetX, 12.5);
  EXPECT_EQ(ground.offsetY, -4);
  // The property is declared as an int, yet number() hands it back as a floating-point value.
  EXPECT_EQ(ground.properties.number("order"), -3.0);
  ASSERT_EQ(ground.objects.size(), 4u);

  const TiledObject& strip = ground.objects[0];
  EXPECT_EQ(strip.id, 3);
  EXPECT_EQ(strip.name, "strip");
  EXPECT_EQ(strip.type, "solid");
  EXPECT_EQ(strip.shape, TiledShape::Rectangle);
  EXPECT_EQ(strip.width, 400);
  // The sample stores -90, and one full turn added gives 270.
  EXPECT_EQ(strip.rotation, 270) << "angles are kept in [0, 360)";

  const TiledObject& point = ground.objects[1];
  EXPECT_TRUE(point.isPoint());
  EXPECT_EQ(point.x, 700.5);

  const TiledObject& tile = ground.objects[2];
  EXPECT_EQ(tile.type, "prop") << "Tiled 1.9 writes the type as class";
  EXPECT_EQ(tile.shape, TiledShape::Tile);
  // The sample's gid is 2147483650, which is 2^31 + 2: the top bit marks a flip, and clearing it
  // leaves tile 2.
  EXPECT_EQ(tile.gid, 2u) << "the flip bits are not part of the tile id";
  EXPECT_FALSE(tile.visible);
  EXPECT_EQ(ground.objects[3].shape, TiledShape::Ellipse);

  // Typed values stay readable as text exactly as written, so the bool gives "true" and the colour
  // keeps its leading # and all eight digits. A name that isn't there yields the caller's
  // fallback.
  const TiledProperties& props = map->layers[3].objects[0].properties;
  EXPECT_EQ(props.number("ratio"), 0.25);
  EXPECT_EQ(props.text("big"), "true");
  EXPECT_EQ(props.text("tint"), "#ff336699");
  EXPECT_EQ(props.text("absent", "fallback"), "fallback");
}

// Expected centres follow from rotating the offset between anchor and centre, with y pointing
// down. For the 40 by 20 rectangle at (100, 200) that offset is (20, 10); a quarter turn clockwise
// maps it to (-10, 20), giving (90, 220). A tile object is anchored at its bottom-left, so its
// offset is (20, -10) and the centre is (120, 190).
TEST(TiledMap, CentreFollowsEachShapesAnchorAndClockwiseRotation) {
  struct Case {
    const char* what;
    TiledShape shape;
    double x, y, w, h, rotation;
    float cx, cy;
  };
  // The point has a rotation of 45 on purpose: with no size there is no offset to turn, so its
  // centre must stay at its own position.
  const Case cases[] = {
      {"rectangle from its top-left corner", TiledShape::Rectangle, 100, 200, 40, 20, 0, 120, 210},
      {"rectangle turned a quarter clockwise about that corner", TiledShape::Rectangle, 100, 200, 40, 20, 90, 90, 220},
      {"tile object from its bottom-left corner", TiledShape::Tile, 100, 200, 40, 20, 0, 120, 190},
      {"point", TiledShape::Point, 100, 200, 0, 0, 45, 100, 200},
  };
  for (const Case& c : cases) {
    TiledObject o;
    o.shape = c.shape;
    o.x = c.x, o.y = c.y, o.width = c.w, o.height = c.h, o.rotation = c.rotation;
    const Vector2 centre = o.centre();
    // The tolerance absorbs floating-point rounding from the rotation.
    EXPECT_NEAR(centre.x, c.cx, 1e-3) << c.what;
    EXPECT_NEAR(centre.y, c.cy, 1e-3) << c.what;
  }
}

TEST(TiledMap, BrokenFilesAreRejectedWithFileLineElementAndReason) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<std::string> expected; // all must appear in the message
  };
  const std::string layerOpen = R"( <objectgroup id="2" name="Coin">
)";
  auto object = [&](const std::string& o) { return mapText(layerOpen + "  " + o + "\n </objectgroup>\n"); };
  // Each case breaks one thing and lists fragments instead of the whole message, so wording can
  // change as long as the location, element and reason survive. The two size cases must fail
  // differently: 999999999 is reported as an out-of-range width, while 900000 tiles of 100 pixels
  // make 90,000,000 pixels and are reported as too large.
  const Case cases[] = {
      {"malformed XML", mapText(" <objectgroup id=\"2\" name=\"Coin\">\n"), {"Maps/test.tmx:"}},
      {"not a map", "<tileset name=\"x\"/>", {"Maps/test.tmx:1:", "not <map>"}},
      {"map without a width", mapText("", R"(height="6")"), {"Maps/test.tmx:2:", "map", "\"width\""}},
      {"absurd map size", mapText("", R"(width="999999999" height="6")"), {"\"width\"", "outside"}},
      {"too many pixels", mapText("", R"(width="900000" height="6")"), {"too large"}},
      {"isometric map", "<map orientation=\"isometric\" width=\"1\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>",
       {"isometric", "orthogonal"}},
      {"object without an id", object(R"(<object x="1" y="2"/>)"), {":4:", "layer \"Coin\" (id 2)", "\"id\""}},
      {"object without x", object(R"(<object id="5" y="2"/>)"), {":4:", "object 5", "missing attribute \"x\""}},
      {"x that is not a number", object(R"(<object id="5" x="12px" y="2"/>)"), {"object 5", "\"12px\""}},
      {"x that is not finite", object(R"(<object id="5" x="nan" y="2"/>)"), {"object 5", "\"nan\""}},
      {"x far outside any level", object(R"(<object id="5" x="1e300" y="2"/>)"), {"object 5", "outside"}},
      {"negative width", object(R"(<object id="5" x="1" y="2" width="-3" height="1"/>)"), {"\"width\"", "outside"}},
      {"visible that is not 0 or 1", object(R"(<object id="5" x="1" y="2" visible="yes"/>)"), {"\"visible\""}},
      {"an object template", object(R"(<object id="5" template="coin.tx" x="1" y="2"/>)"), {"object 5", "templates"}},
      {"the same object id twice", mapText(layerOpen + "  <object id=\"5\" x=\"1\" y=\"2\"/>\n"
                                                       "  <object id=\"5\" x=\"3\" y=\"2\"/>\n </objectgroup>\n"),
       {":5:", "object 5", "used twice"}},
      {"an int property that is not one",
       object(R"(<object id="5" x="1" y="2"><properties><property name="order" type="int" value="1.5"/></properties></object>)"),
       {"object 5, property \"order\"", "whole number", "\"1.5\""}},
      {"a bool property that is not one",
       object(R"(<object id="5" x="1" y="2"><properties><property name="on" type="bool" value="1"/></properties></object>)"),
       {"property \"on\"", "true or false"}},
      {"an unknown property type",
       object(R"(<object id="5" x="1" y="2"><properties><property name="p" type="vector" value="1"/></properties></object>)"),
       {"unknown property type \"vector\""}},
      {"a property given twice",
       mapText(" <properties><property name=\"a\" value=\"1\"/><property name=\"a\" value=\"2\"/></properties>\n"),
       {"property \"a\"", "twice"}},
      {"a layer group", mapText(" <group id=\"3\" name=\"Props\">\n </group>\n"), {":3:", "\"Props\"", "groups"}},
  };
  for (const Case& c : cases) {
    // Declared inside the loop so that a message left by an earlier case can't satisfy this one.
    std::string error;
    EXPECT_FALSE(TiledMap::parse(c.text, "Maps/test.tmx", error)) << c.what;
    for (const std::string& part : c.expected)
      EXPECT_NE(error.find(part), std::string::npos) << c.what << ": expected \"" << part << "\" in: " << error;
  }
}

TEST(TiledMap, EveryTruncationOfAMapFailsCleanlyOrParses) {
  // A file cut short anywhere (a failed save, a broken download) must never crash the parser.
  for (std::size_t n = 0; n < kSample.size(); ++n) {
    std::string error;
    // Success is allowed because some cuts lose nothing that matters: the longest one drops only
    // the line break after the closing map tag.
    auto map = TiledMap::parse(kSample.substr(0, n), "Maps/cut.tmx", error);
    if (!map) {
      // Searching backwards from position 0 can match only at the start, so this checks that the
      // message begins with the file name.
      EXPECT_EQ(error.rfind("Maps/cut.tmx", 0), 0u) << "cut at " << n << ": " << error;
    }
  }
}

// Gives each test its own resource root on disk and collects log lines in memory. The roots and
// the sink are set through static calls and outlive the test object, so anything SetUp changes has
// to be undone in TearDown.
class TiledMapResource : public testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    dir_ = std::filesystem::temp_directory_path() / ("cd_tiled_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "Maps");
    Resources::setRoots({dir_});
    Log::setSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
  }
  void TearDown() override {
    // The sink's lambda captures this, so it has to be replaced before the fixture is destroyed;
    // otherwise a later log line would write into a dead lines_.
    Log::setSink({});
    // Clears the record behind once-only messages, so a report made in this test doesn't silence
    // the same one in a later test.
    Log::forgetOnceKeys();
    Resources::setRoots(Resources::defaultRoots());
    std::filesystem::remove_all(dir_);
  }
  // The stream is a temporary that is flushed and closed at the end of the statement, so the file
  // is complete before a test loads it.
  void write(const std::string& name, const std::string& text) { std::ofstream(dir_ / "Maps" / name) << text; }

  std::filesystem::path dir_;
  std::vector<std::string> lines_;
};

TEST_F(TiledMapResource, LoadsByResourcePathAndReportsABrokenMapOnce) {
  write("good.tmx", kSample);
  write("bad.tmx", mapText(" <objectgroup id=\"2\" name=\"Coin\">\n  <object id=\"5\" x=\"oops\" y=\"2\"/>\n </objectgroup>\n"));

  // The path is relative to the root and leaves out the .tmx extension that the file has on disk.
  auto good = Resources::Load<TiledMap>("Maps/good");
  ASSERT_TRUE(good);
  EXPECT_EQ(good->resourcePath, "Maps/good");
  EXPECT_EQ(good->displayName(), "Maps/good");

  EXPECT_FALSE(Resources::Load<TiledMap>("Maps/bad"));
  EXPECT_FALSE(Resources::Load<TiledMap>("Maps/bad"));
  // Besides proving that the second failed load stays quiet, a count of one shows that loading the
  // good map logged nothing. It is asserted because lines_[0] is read next.
  ASSERT_EQ(lines_.size(), 1u) << "one line for a broken map, however often it is asked for";
  EXPECT_NE(lines_[0].find("level map \"Maps/bad\""), std::string::npos) << lines_[0];
  EXPECT_NE(lines_[0].find("bad.tmx:4: layer \"Coin\" (id 2), object 5"), std::string::npos) << lines_[0];
}

} // namespace

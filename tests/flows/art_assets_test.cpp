// The rasterised pictures of the build, loaded the way the game loads them.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/resources.h"
#include "platform/render/texture.h"

namespace fs = std::filesystem;
using platform::Resources;
using platform::Texture;

namespace {

struct DeclaredSize {
  double width = 0, height = 0;
  std::string error; // empty when both sizes were read
};

/// The width and height attributes of an SVG's root element, in px (a bare number or "px").
DeclaredSize declaredSize(const fs::path& file) {
  DeclaredSize out;
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const std::string svg = text.str();
  static const std::regex root(R"(<svg[\s>][^>]*>)");
  std::smatch tag;
  if (!std::regex_search(svg, tag, root)) {
    out.error = "no <svg> element";
    return out;
  }
  const std::string attributes = tag.str();
  auto read = [&](const char* name, double& value) {
    const std::regex attr(std::string(R"([\s])") + name + R"(\s*=\s*["']([^"']*)["'])");
    std::smatch m;
    if (!std::regex_search(attributes, m, attr)) {
      out.error += std::string(out.error.empty() ? "" : "; ") + "no " + name + " attribute";
      return;
    }
    static const std::regex pixels(R"(\s*([0-9]+(\.[0-9]+)?)\s*(px)?\s*)");
    std::smatch num;
    const std::string v = m[1].str();
    if (!std::regex_match(v, num, pixels) || std::atof(num[1].str().c_str()) <= 0) {
      out.error += std::string(out.error.empty() ? "" : "; ") + name + " \"" + v + "\" is not a size in px";
      return;
    }
    value = std::atof(num[1].str().c_str());
  };
  read("width", out.width);
  read("height", out.height);
  return out;
}

struct Picture {
  fs::path svg;
  std::string resource; // "Textures/ui/button_play"
};

std::vector<Picture> allPictures() {
  std::vector<Picture> out;
  const fs::path root(CD_ART_DIR);
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".svg") continue;
    std::string rel = fs::relative(entry.path(), root).generic_string();
    rel.resize(rel.size() - 4);
    out.push_back({entry.path(), rel});
  }
  std::sort(out.begin(), out.end(), [](const Picture& a, const Picture& b) { return a.resource < b.resource; });
  return out;
}

class ArtAssets : public testing::Test {
protected:
  void SetUp() override {
    Resources::setRoots({fs::path(CD_BUILD_ASSET_DIR)});
    Resources::clearCache();
  }
  void TearDown() override {
    Resources::setRoots(Resources::defaultRoots());
    Resources::clearCache();
  }
};

/// Premultiplied RGBA of one pixel, so that fully transparent pixels compare equal whatever
/// colour they carry.
struct Pixel {
  int r, g, b, a;
};

Pixel pixelAt(const SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  const int a = p[3];
  return {p[0] * a / 255, p[1] * a / 255, p[2] * a / 255, a};
}

int difference(Pixel p, Pixel q) {
  return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b), std::abs(p.a - q.a)});
}

bool drawsSomething(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x)
      if (pixelAt(s, x, y).a > 128) return true;
  return false;
}

enum class Edge { Across, Down };

/// How much more the picture changes across a join than on either side of it, as the mean over
/// the join's length of the excess (levels per pixel): line `last` of `a` meets line 0 of `b`,
/// lines being columns for Across and rows for Down. A profile that ends at another height or a
/// shape cut off at the edge changes sharply at the join and nowhere beside it.
double seamExcess(const SDL_Surface* a, const SDL_Surface* b, Edge edge) {
  const bool across = edge == Edge::Across;
  const int length = across ? a->h : a->w;
  const int last = (across ? a->w : a->h) - 1;
  auto at = [&](const SDL_Surface* s, int line, int k) { return across ? pixelAt(s, line, k) : pixelAt(s, k, line); };
  constexpr int noise = 8; // anti-aliasing differs a little from line to line
  long excess = 0;
  for (int k = 0; k < length; ++k) {
    const int seam = difference(at(a, last, k), at(b, 0, k));
    const int beside = std::max(difference(at(a, last - 1, k), at(a, last, k)), difference(at(b, 0, k), at(b, 1, k)));
    excess += std::max(0, seam - beside - noise);
  }
  return static_cast<double>(excess) / length;
}

TEST_F(ArtAssets, EverySvgBecomesADoubleDensityTextureOfItsDeclaredSize) {
  const auto pictures = allPictures();
  ASSERT_FALSE(pictures.empty()) << "no SVG under " << CD_ART_DIR;

  for (const auto& pic : pictures) {
    SCOPED_TRACE(pic.svg.string());
    const DeclaredSize size = declaredSize(pic.svg);
    if (!size.error.empty()) {
      ADD_FAILURE() << size.error;
      continue;
    }
    EXPECT_EQ(size.width, static_cast<int>(size.width)) << "a width in whole px keeps the 2x raster exact";
    EXPECT_EQ(size.height, static_cast<int>(size.height)) << "a height in whole px keeps the 2x raster exact";

    const fs::path png = fs::path(CD_BUILD_ASSET_DIR) / (pic.resource + "@2x.png");
    if (!fs::exists(png)) {
      ADD_FAILURE() << "expected " << png << " (is the 'pictures' target built?)";
      continue;
    }
    const auto texture = Resources::Load<Texture>(pic.resource);
    if (!texture) {
      ADD_FAILURE() << "Resources::Load<Texture>(\"" << pic.resource << "\") failed";
      continue;
    }
    EXPECT_EQ(texture->density(), 2);
    EXPECT_EQ(texture->pixelWidth(), 2 * size.width) << "expected twice the declared width";
    EXPECT_EQ(texture->pixelHeight(), 2 * size.height) << "expected twice the declared height";
    EXPECT_FLOAT_EQ(texture->width(), size.width) << "logical width";
    EXPECT_FLOAT_EQ(texture->height(), size.height) << "logical height";

    const SDL_Surface* s = texture->surface();
    if (!s) {
      ADD_FAILURE() << "the PNG does not decode";
      continue;
    }
    EXPECT_TRUE(drawsSomething(s)) << "the picture is empty (a broken reference or an unsupported filter hides "
                                      "its shapes)";
  }
}

/// `first`'s right (Across) or bottom (Down) side continues into `second`'s left or top side.
struct Join {
  std::string first, second;
  Edge edge;
};

void PrintTo(const Join& j, std::ostream* os) {
  *os << j.first << (j.edge == Edge::Across ? " beside " : " above ") << j.second;
}

std::vector<Join> joins() {
  std::vector<Join> out;
  for (const char* world : {"jungle", "southpole", "desert", "volcano"}) {
    const std::string dir = std::string("Textures/Game/") + world + "/";
    // Backdrop layers loop as two tiles side by side.
    for (const char* layer : {"bg", "bg1", "bg2"}) out.push_back({dir + layer, dir + layer, Edge::Across});
    // A ground strip: left cap, top tiles, right cap; the soil fill under them the same way.
    out.push_back({dir + "ground", dir + "ground", Edge::Across});
    out.push_back({dir + "ground_left", dir + "ground", Edge::Across});
    out.push_back({dir + "ground", dir + "ground_right", Edge::Across});
    out.push_back({dir + "ground_fill", dir + "ground_fill", Edge::Across});
    out.push_back({dir + "ground_fill_left", dir + "ground_fill", Edge::Across});
    out.push_back({dir + "ground_fill", dir + "ground_fill_right", Edge::Across});
    out.push_back({dir + "ground", dir + "ground_fill", Edge::Down});
    out.push_back({dir + "ground_left", dir + "ground_fill_left", Edge::Down});
    out.push_back({dir + "ground_right", dir + "ground_fill_right", Edge::Down});
    out.push_back({dir + "ground_fill", dir + "ground_fill", Edge::Down});
    out.push_back({dir + "ground_fill_left", dir + "ground_fill_left", Edge::Down});
    out.push_back({dir + "ground_fill_right", dir + "ground_fill_right", Edge::Down});
  }
  out.push_back({"Textures/items/finish_strip", "Textures/items/finish_strip", Edge::Down});
  return out;
}

class ArtJoins : public ArtAssets, public testing::WithParamInterface<Join> {};

TEST_P(ArtJoins, PiecesThatRepeatOrMeetJoinWithoutASeam) {
  const Join& j = GetParam();
  const auto a = Resources::Load<Texture>(j.first);
  const auto b = Resources::Load<Texture>(j.second);
  ASSERT_TRUE(a && b) << "missing " << (a ? j.second : j.first);
  const SDL_Surface* sa = a->surface();
  const SDL_Surface* sb = b->surface();
  ASSERT_TRUE(sa && sb);
  const bool across = j.edge == Edge::Across;
  ASSERT_EQ(across ? sa->h : sa->w, across ? sb->h : sb->w) << "pieces that meet must share that side's length";

  const double excess = seamExcess(sa, sb, j.edge);
  EXPECT_LE(excess, 2.0) << j.first << " -> " << j.second << ": expected the join to change no more than the lines "
                         << "beside it, got " << excess << " levels per pixel more";
}

INSTANTIATE_TEST_SUITE_P(Pictures, ArtJoins, testing::ValuesIn(joins()), [](const testing::TestParamInfo<Join>& info) {
  // "Textures/Game/jungle/ground" beside "Textures/Game/jungle/ground_right": jungle_ground_across_jungle_ground_right
  auto shortName = [](const std::string& path) {
    const std::string prefix = "Textures/Game/";
    return path.starts_with(prefix) ? path.substr(prefix.size()) : path.substr(path.find('/') + 1);
  };
  std::string name = shortName(info.param.first) + (info.param.edge == Edge::Across ? "_across_" : "_down_") +
                     shortName(info.param.second);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

} // namespace

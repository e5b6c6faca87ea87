#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/headless_driver.h"
#include "platform/core/project_settings.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"
#include "race/level_template.h"

namespace {

using namespace platform;

/// Nothing of the game's art is this colour: a pixel of it inside a strip shows what lies behind.
constexpr Color kBackdrop{1, 0, 1, 1};

bool isBackdrop(std::uint32_t rgba) {
  const int r = int(rgba >> 24), g = int((rgba >> 16) & 0xff), b = int((rgba >> 8) & 0xff);
  return r >= 215 && g <= 40 && b >= 215;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint32_t> pixels;
  bool backdrop(int x, int y) const { return isBackdrop(pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]); }
  bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
  /// A backdrop pixel in a run of at most 3 along a row or a column with art at both ends: a seam,
  /// not the open sky around the strip's outline.
  bool seam(int x, int y) const {
    if (!backdrop(x, y)) return false;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
      int before = 1, after = 1;
      while (before <= 3 && inside(x - before * dx, y - before * dy) && backdrop(x - before * dx, y - before * dy)) ++before;
      while (after <= 3 && inside(x + after * dx, y + after * dy) && backdrop(x + after * dx, y + after * dy)) ++after;
      const bool closed = inside(x - before * dx, y - before * dy) && inside(x + after * dx, y + after * dy);
      if (closed && before + after - 1 <= 3) return true;
    }
    return false;
  }
};

/// A world rectangle (left, right, top, bottom) in which a ground strip draws only art.
struct Strip {
  float left, right, top, bottom;
};

/// The real maps' ground strips, drawn by the software renderer at the device sizes of common
/// windows and screens (letterboxed where their aspect is not 5:3), over nothing but a magenta
/// clear colour.
class TrackSeamsTest : public testing::Test {
protected:
  void SetUp() override {
    Resources::setRoots(Resources::defaultRoots());
    Resources::clearCache();
    std::string error;
    auto loaded = loadProjectSettings(error);
    ASSERT_TRUE(loaded) << error;
    settings = *loaded;
  }
  void TearDown() override { Resources::clearCache(); }

  /// The map placed as the race places it, with only its ground groups showing.
  GameObject* placeTrack(Runtime& rt, const std::string& map) {
    GameObject* level = GamePlay::loadLevelTemplate(map, rt);
    if (!level) return nullptr;
    level->transform().setLocalPosition({-4, 2.5f, 0});
    level->transform().setLocalScale({0.01f, 0.01f, 1});
    for (std::size_t i = 0; i < level->childCount(); ++i)
      if (level->child(i).name() != "GroundObject") level->child(i).SetActive(false);
    return level;
  }

  /// Each ground piece's area of solid art: from the outer edges of its caps (less their clear
  /// margin) and a little under the surface's top to the bottom of its soil.
  static std::vector<Strip> strips(GameObject& level) {
    std::vector<Strip> out;
    GameObject* ground = level.findChild("GroundObject");
    for (std::size_t i = 0; ground && i < ground->childCount(); ++i) {
      GameObject* look = ground->child(i).findChild("Look");
      if (!look) continue;
      auto part = [&](const char* name) {
        GameObject* o = look->findChild(name);
        return o ? o->GetComponent<SpriteRenderer>() : nullptr;
      };
      const SpriteRenderer *surface = part("Surface"), *soil = part("Soil"), *left = part("SurfaceLeft"),
                           *right = part("SurfaceRight");
      if (!surface || !soil || !left || !right) continue;
      const float capW = left->sprite->worldSize().x;
      out.push_back({left->transform().position().x - capW / 2 + 0.03f,
                     right->transform().position().x + capW / 2 - 0.03f,
                     surface->transform().position().y + surface->size.y / 2 - 0.06f,
                     soil->transform().position().y - soil->size.y / 2});
    }
    return out;
  }

  /// Camera positions that put both ends of a gap in view: the middle of each of the first gaps
  /// past the start, nudged by `phase` so that edges fall on different fractions of a pixel.
  static std::vector<float> viewsOfGaps(const std::vector<Strip>& all, float phase) {
    std::vector<Strip> sorted = all;
    std::sort(sorted.begin(), sorted.end(), [](const Strip& a, const Strip& b) { return a.left < b.left; });
    std::vector<float> views;
    for (std::size_t i = 1; i < sorted.size() && views.size() < 2; ++i)
      if (sorted[i - 1].right > 0) views.push_back((sorted[i - 1].right + sorted[i].left) / 2 + phase);
    return views;
  }

  static Picture shoot(HeadlessDriver& driver, int w, int h) {
    std::string error;
    EXPECT_TRUE(driver.renderFrame(error)) << error;
    Picture p{w, h, std::vector<std::uint32_t>(std::size_t(w) * std::size_t(h))};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.pixels[std::size_t(y) * std::size_t(w) + std::size_t(x)] = driver.screenshotPixel(x, y);
    return p;
  }

  ProjectSettings settings;
};

TEST_F(TrackSeamsTest, GroundStripsShowNoBackdropAtAnyWindowSize) {
  struct Size {
    int w, h;
  };
  const Size sizes[] = {{800, 480}, {1000, 600}, {1280, 768}, {1366, 768}, {1920, 1080}, {977, 587}};
  const char* maps[] = {"Maps/jungle1", "Maps/southpole3", "Maps/desert3", "Maps/volcano5"};
  int sizeIndex = 0;
  for (const Size& size : sizes) {
    HeadlessDriver driver(settings, size.w, size.h);
    Runtime& rt = driver.runtime();
    GameObject* cam = rt.createObject("Main Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = kBackdrop;
    const Rect box = letterbox(size.w, size.h, settings.virtualWidth, settings.virtualHeight);
    const float scale = box.width / float(settings.virtualWidth);
    for (const char* map : maps) {
      GameObject* level = placeTrack(rt, map);
      ASSERT_NE(level, nullptr) << map;
      const std::vector<Strip> all = strips(*level);
      ASSERT_FALSE(all.empty()) << map << " has no dressed ground";
      const std::vector<float> views = viewsOfGaps(all, 0.0173f * float(sizeIndex));
      ASSERT_FALSE(views.empty()) << map << " has no gap";
      for (float camX : views) {
        cam->transform().setLocalPosition({camX, 0, -10});
        driver.step();
        const Picture picture = shoot(driver, size.w, size.h);
        auto deviceX = [&](float x) { return box.x + ((x - camX) * 100 + 400) * scale; };
        auto deviceY = [&](float y) { return box.y + (240 - y * 100) * scale; };
        int seams = 0, art = 0, scanned = 0;
        std::ostringstream first;
        for (const Strip& s : all) {
          const int x0 = std::max(int(std::ceil(deviceX(s.left))), int(std::ceil(box.x)) + 1);
          const int x1 = std::min(int(std::floor(deviceX(s.right))), int(box.x + box.width) - 2);
          const int y0 = std::max(int(std::ceil(deviceY(s.top))), int(std::ceil(box.y)) + 1);
          const int y1 = std::min(int(std::floor(deviceY(s.bottom))), int(box.y + box.height) - 2);
          for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
              ++scanned;
              if (!picture.backdrop(x, y)) ++art;
              if (picture.seam(x, y) && seams++ < 4) first << " (" << x << ", " << y << ")";
            }
        }
        const std::string where = std::string(map) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h) +
                                  ", camera x " + std::to_string(camX);
        EXPECT_GT(scanned, size.w * size.h / 10) << where << ": expected a good part of the view to be ground";
        EXPECT_GT(art, scanned * 0.98) << where << ": expected the ground drawn, got " << art << " of " << scanned;
        EXPECT_EQ(seams, 0) << where << ": expected no backdrop inside the ground, got " << seams << " pixels, at"
                            << first.str();
      }
      Destroy(level);
      driver.step();
    }
    ++sizeIndex;
  }
}

} // namespace

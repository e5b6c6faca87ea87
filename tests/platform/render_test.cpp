#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/app/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"

namespace {

using namespace platform;

constexpr std::uint32_t kBackground = 0x204060ff;

ProjectSettings renderSettings() {
  ProjectSettings s;
  s.layers = {"Default", "UI"};
  s.sortingLayers = {"Background", "Default", "GUI"};
  return s;
}

/// A solid texture; `split` makes the right half a second colour (to see flips).
std::shared_ptr<const Texture> solid(int w, int h, std::uint32_t rgba, std::uint32_t right = 0) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = (right && x >= w / 2) ? right : rgba;
  return Texture::fromPixels(w, h, std::move(px));
}

class RenderTest : public testing::Test {
protected:
  explicit RenderTest(int w = 800, int h = 480) : driver(renderSettings(), w, h) {
    Runtime& rt = driver.runtime();
    GameObject* cam = rt.createObject("Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1};
  }

  SpriteRenderer* sprite(const char* name, std::shared_ptr<const Texture> tex, Vector3 pos = {}) {
    GameObject* o = driver.runtime().createObject(name);
    o->transform().setLocalPosition(pos);
    auto* sr = o->AddComponent<SpriteRenderer>();
    sr->sprite = Sprite::Create(tex, {0, 0, tex->width(), tex->height()}, {0.5f, 0.5f});
    return sr;
  }

  /// Steps a frame, draws it, and returns the pixel at device (x, y) from the top-left.
  std::uint32_t shoot(int x, int y) {
    driver.step(1);
    std::string error;
    const auto file = std::filesystem::temp_directory_path() / ("cd_render_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(driver.saveScreenshot(file, error)) << error;
    std::filesystem::remove(file);
    return driver.screenshotPixel(x, y);
  }
  std::uint32_t pixel(int x, int y) const { return driver.screenshotPixel(x, y); }

  HeadlessDriver driver;
  Camera* camera = nullptr;
};

std::string hex(std::uint32_t v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08x", v);
  return buf;
}

/// Software and GPU renderers differ by a level or two per channel.
::testing::AssertionResult near(std::uint32_t got, std::uint32_t expected, int tolerance = 3) {
  for (int shift = 8; shift < 32; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xff), b = static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(a - b) > tolerance)
      return ::testing::AssertionFailure() << "expected " << hex(expected) << ", got " << hex(got);
  }
  return ::testing::AssertionSuccess();
}

TEST_F(RenderTest, SpriteDrawsAtItsPositionOverTheBackground) {
  sprite("red", solid(100, 100, 0xff0000ff), {1, 1, 0}); // one world unit = 100 virtual units
  EXPECT_TRUE(near(shoot(500, 140), 0xff0000ff)) << "centre of the sprite";
  EXPECT_TRUE(near(pixel(400, 240), kBackground)) << "the screen centre is background";
  EXPECT_TRUE(near(pixel(451, 140), 0xff0000ff)) << "left edge is at x = 450";
  EXPECT_TRUE(near(pixel(448, 140), kBackground));
}

TEST_F(RenderTest, SortingLayerThenOrderThenDistance) {
  struct Case {
    const char* what;
    const char* layerA;
    int orderA;
    float zA;
    const char* layerB;
    int orderB;
    float zB;
    std::uint32_t expected; // A is red, B is green
  } cases[] = {
      {"later sorting layer wins", "GUI", 0, 0, "Default", 9, -5, 0xff0000ff},
      {"same layer: higher order wins", "Default", 2, 5, "Default", 1, -5, 0xff0000ff},
      {"same order: nearer wins", "Default", 0, 5, "Default", 0, -1, 0x00ff00ff},
  };
  for (const auto& c : cases) {
    SpriteRenderer* a = sprite("A", solid(50, 50, 0xff0000ff), {0, 0, c.zA});
    SpriteRenderer* b = sprite("B", solid(50, 50, 0x00ff00ff), {0, 0, c.zB});
    a->sortingLayerName = c.layerA, a->sortingOrder = c.orderA;
    b->sortingLayerName = c.layerB, b->sortingOrder = c.orderB;
    EXPECT_TRUE(near(shoot(400, 240), c.expected)) << c.what;
    Destroy(&a->gameObject());
    Destroy(&b->gameObject());
  }
}

TEST_F(RenderTest, ColourMultipliesIncludingAlpha) {
  SpriteRenderer* s = sprite("white", solid(100, 100, 0xffffffff));
  s->color = {0, 0, 1, 1};
  EXPECT_TRUE(near(shoot(400, 240), 0x0000ffff));
  s->color = {1, 1, 1, 0.5f};
  // Half of white over the background.
  EXPECT_TRUE(near(shoot(400, 240), 0x8f9fafff, 4));
}

TEST_F(RenderTest, CullingMaskHidesOtherLayers) {
  SpriteRenderer* s = sprite("ui", solid(100, 100, 0xff0000ff));
  s->gameObject().setLayer(1);
  camera->cullingMask = {"Default"};
  EXPECT_TRUE(near(shoot(400, 240), kBackground));
  camera->cullingMask = {"UI"};
  EXPECT_TRUE(near(shoot(400, 240), 0xff0000ff));
}

TEST_F(RenderTest, CameraPositionAndFlip) {
  SpriteRenderer* s = sprite("split", solid(100, 100, 0xff0000ff, 0x00ff00ff));
  camera->transform().setLocalPosition({1, 0, -10});
  EXPECT_TRUE(near(shoot(275, 240), 0xff0000ff)) << "the camera moved right, so the sprite shows 100 units left";
  EXPECT_TRUE(near(pixel(325, 240), 0x00ff00ff));
  s->flipX = true;
  EXPECT_TRUE(near(shoot(275, 240), 0x00ff00ff)) << "flipped: the right half shows on the left";
}

TEST_F(RenderTest, TiledModeFillsItsSize) {
  SpriteRenderer* s = sprite("tile", solid(50, 50, 0xffff00ff));
  s->drawMode = SpriteDrawMode::Tiled;
  s->size = {3, 0.5f}; // 300 x 50 virtual units around the centre
  EXPECT_TRUE(near(shoot(255, 240), 0xffff00ff));
  EXPECT_TRUE(near(pixel(545, 240), 0xffff00ff));
  EXPECT_TRUE(near(pixel(560, 240), kBackground));
  EXPECT_TRUE(near(pixel(400, 270), kBackground));
}

TEST_F(RenderTest, RotationTurnsCounterClockwise) {
  // A bar standing up from its pivot at the bottom; a quarter turn lays it to the left.
  SpriteRenderer* s = sprite("bar", solid(20, 200, 0xffffffff));
  auto pivoted = std::make_shared<Sprite>(*s->sprite);
  pivoted->pivot = {0.5f, 0};
  s->sprite = pivoted;
  EXPECT_TRUE(near(shoot(400, 160), 0xffffffff));
  s->transform().setLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(near(shoot(400, 160), kBackground));
  EXPECT_TRUE(near(pixel(320, 240), 0xffffffff)) << "counter-clockwise: the top of the bar is now on the left";
  EXPECT_TRUE(near(pixel(480, 240), kBackground));
}

TEST_F(RenderTest, MissingPictureShowsThePlaceholder) {
  GameObject* o = driver.runtime().createObject("missing");
  o->AddComponent<SpriteRenderer>()->sprite = Sprite::loadOrPlaceholder("Textures/does_not_exist");
  const std::uint32_t p = shoot(400, 240);
  const bool magentaish = ((p >> 24) & 0xff) > 0x50 && ((p >> 16) & 0xff) < 0x20 && ((p >> 8) & 0xff) > 0x50;
  EXPECT_TRUE(magentaish) << hex(p);
}

class LetterboxRenderTest : public RenderTest {
protected:
  LetterboxRenderTest() : RenderTest(1000, 480) {}
};

TEST_F(LetterboxRenderTest, BarsAreBlackAndTheSceneKeepsItsAspect) {
  sprite("red", solid(100, 100, 0xff0000ff));
  EXPECT_TRUE(near(shoot(50, 240), 0x000000ff)) << "left bar";
  EXPECT_TRUE(near(pixel(950, 240), 0x000000ff)) << "right bar";
  EXPECT_TRUE(near(pixel(110, 240), kBackground)) << "the 800-wide picture starts at x = 100";
  EXPECT_TRUE(near(pixel(500, 240), 0xff0000ff));
}

} // namespace

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>

#include "platform/app/headless_driver.h"
#include "platform/render/camera.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"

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
std::shared_ptr<const Texture> solid(int w, int h, std::uint32_t rgba, std::uint32_t right = 0, float density = 1) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = (right && x >= w / 2) ? right : rgba;
  return Texture::fromPixels(w, h, std::move(px), density);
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

TEST_F(RenderTest, FitTilingEndsOnWholeTiles) {
  // Tiles with a red left half and a green right half over 3.4 tile widths: continuous tiling cuts
  // the last tile in its red half, fitting stretches three tiles so the strip ends on green.
  SpriteRenderer* s = sprite("tile", solid(100, 50, 0xff0000ff, 0x00ff00ff));
  s->drawMode = SpriteDrawMode::Tiled;
  s->size = {3.4f, 0.5f}; // 340 x 50 virtual units around the centre: x 230 to 570
  EXPECT_TRUE(near(shoot(566, 240), 0xff0000ff)) << "continuous: the fourth tile is cut in its red half";
  s->tileMode = SpriteTileMode::Fit;
  EXPECT_TRUE(near(shoot(566, 240), 0x00ff00ff)) << "fit: the third tile's green half ends the strip";
  EXPECT_TRUE(near(pixel(234, 240), 0xff0000ff)) << "fit: the first tile's red half starts it";
  EXPECT_TRUE(near(pixel(420, 240), 0x00ff00ff)) << "fit: tiles of 113 units, the second's green half from 400";
  EXPECT_TRUE(near(pixel(574, 240), kBackground));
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

/// A half-transparent tiled strip at window sizes with odd scales, the camera on fractions of a
/// pixel: every pixel inside shows the strip blended once over the background. A gap between
/// two tiles shows the background alone; tiles that overlap blend twice.
class TileJoinTest : public testing::Test {
protected:
  struct Size {
    int w, h;
  };
  static constexpr Size kSizes[] = {{800, 480}, {977, 587}, {1366, 768}, {1920, 1080}};
  static constexpr float kCameraOffsets[] = {0, 0.0031f, 0.0137f, 0.2718f};

  /// Builds the strip on `driver`'s runtime and checks each camera offset, drawing with `draw`,
  /// which returns the RGBA of a device pixel of what it drew.
  void checkStrip(HeadlessDriver& driver, const Size& size, const char* renderer,
                  const std::function<std::function<std::uint32_t(int, int)>()>& draw) {
    Runtime& rt = driver.runtime();
    GameObject* cam = rt.createObject("Camera");
    auto* camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1};
    GameObject* o = rt.createObject("strip");
    o->transform().setLocalPosition({-0.137f, 0.071f, 0});
    auto* sr = o->AddComponent<SpriteRenderer>();
    auto tex = solid(74, 62, 0xffffff80, 0, 2); // 37 x 31 logical pixels, density 2
    sr->sprite = Sprite::Create(tex, {0, 0, tex->width(), tex->height()}, {0.5f, 0.5f});
    sr->drawMode = SpriteDrawMode::Tiled;
    sr->size = {3.37f, 1.13f}; // ten columns and four rows of tiles, the last of each cut

    const Rect box = letterbox(size.w, size.h, 800, 480);
    const float scale = box.width / 800;
    for (float offset : kCameraOffsets) {
      cam->transform().setLocalPosition({offset, offset * 0.7f, -10});
      driver.step();
      const auto pixel = draw();
      // The strip's device rectangle, two pixels in from its edges.
      auto dx = [&](float x) { return box.x + ((x - offset) * 100 + 400) * scale; };
      auto dy = [&](float y) { return box.y + (240 - (y - offset * 0.7f) * 100) * scale; };
      const int x0 = int(dx(-0.137f - 3.37f / 2)) + 2, x1 = int(dx(-0.137f + 3.37f / 2)) - 2;
      const int y0 = int(dy(0.071f + 1.13f / 2)) + 2, y1 = int(dy(0.071f - 1.13f / 2)) - 2;
      const std::uint32_t once = 0x90a0b0ff; // white at half alpha over the background
      ASSERT_TRUE(near(pixel((x0 + x1) / 2, (y0 + y1) / 2), once, 4)) << renderer << ": the strip is drawn";
      int wrong = 0;
      std::string first;
      for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
          if (!near(pixel(x, y), once, 4) && wrong++ == 0)
            first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + hex(pixel(x, y));
      EXPECT_EQ(wrong, 0) << renderer << " at " << size.w << "x" << size.h << ", camera offset " << offset
                          << ": expected every pixel " << hex(once) << ", got " << wrong << " others, first " << first;
    }
  }
};

TEST_F(TileJoinTest, TilesMeetWithoutGapOrOverlapInTheSoftwareRenderer) {
  for (const Size& size : kSizes) {
    HeadlessDriver driver(renderSettings(), size.w, size.h);
    checkStrip(driver, size, "software", [&]() -> std::function<std::uint32_t(int, int)> {
      std::string error;
      EXPECT_TRUE(driver.renderFrame(error)) << error;
      return [&](int x, int y) { return driver.screenshotPixel(x, y); };
    });
  }
}

/// SDL's OpenGL renderer on an offscreen window (EGL; Mesa draws it without a display).
class GpuCanvas {
public:
  GpuCanvas(int w, int h) : w_(w), h_(h) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    video_ = true;
    window_ = SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
      error_ = renderer_ ? "no accelerated renderer" : SDL_GetError();
      return;
    }
    SDL_RenderSetLogicalSize(renderer_, 800, 480);
    system_ = std::make_unique<RenderSystem>(renderer_);
    pixels_.resize(std::size_t(w) * std::size_t(h));
  }
  ~GpuCanvas() {
    system_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (video_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  bool ok() const { return system_ != nullptr; }
  const std::string& error() const { return error_; }

  /// Draws a frame and reads back the whole output (bars included).
  std::function<std::uint32_t(int, int)> draw(Runtime& rt) {
    system_->draw(rt);
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), w_ * 4), 0)
        << SDL_GetError();
    SDL_RenderSetLogicalSize(renderer_, 800, 480);
    SDL_RenderPresent(renderer_);
    return [this](int x, int y) {
      const auto* p = reinterpret_cast<const std::uint8_t*>(&pixels_[std::size_t(y) * std::size_t(w_) + std::size_t(x)]);
      return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
    };
  }

private:
  int w_, h_;
  bool video_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<RenderSystem> system_;
  std::vector<std::uint32_t> pixels_;
  std::string error_;
};

/// One canvas per size for the whole run, never closed: Mesa's driver, unloaded with the last GL
/// window, leaves allocations behind that the leak checker would lay on this test.
GpuCanvas& gpuCanvas(int w, int h) {
  static auto* canvases = new std::map<std::pair<int, int>, GpuCanvas*>();
  GpuCanvas*& canvas = (*canvases)[{w, h}];
  if (!canvas) canvas = new GpuCanvas(w, h);
  return *canvas;
}

TEST_F(TileJoinTest, TilesMeetWithoutGapOrOverlapInAGpuRenderer) {
  for (const Size& size : kSizes) {
    HeadlessDriver driver(renderSettings(), size.w, size.h);
    GpuCanvas& gpu = gpuCanvas(size.w, size.h);
    if (!gpu.ok()) GTEST_SKIP() << "no GPU renderer on an offscreen window here: " << gpu.error();
    checkStrip(driver, size, "gpu", [&] { return gpu.draw(driver.runtime()); });
  }
}

} // namespace

/*
 * Draws small scenes and compares single pixels with colours worked out by hand. The headless
 * driver steps a runtime and renders it in software; other tests hand the same runtime to a
 * RenderSystem of their own, on a software or an accelerated renderer, to look at tile joins,
 * change detection and decoding. Colours are packed with red in the top byte and alpha in the
 * lowest. One world unit is 100 virtual units, the origin is the centre of an 800 x 480 picture,
 * and world y goes up while screen y goes down. A pixel read shows the last frame drawn, so a
 * changed scene has to be stepped and drawn again first.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "platform/app/headless_driver.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/render_system.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"

namespace {

using namespace platform;

// The same colour as the cameras' backgroundColor, whose channels are written as 0x20, 0x40 and
// 0x60 over 255; change them together.
constexpr std::uint32_t kBackground = 0x204060ff;

// The order of the names matters: "UI" is layer index 1, which the culling test sets by number,
// and a later sorting layer draws over an earlier one. The virtual size stays at its default,
// which the tests take to be 800 x 480.
ProjectSettings renderSettings() {
  ProjectSettings s;
  s.layers = {"Default", "UI"};
  s.sortingLayers = {"Background", "Default", "GUI"};
  return s;
}

/// A solid texture; `split` makes the right half a second colour (to see flips).
std::shared_ptr<const Texture> solid(int w, int h, std::uint32_t rgba, std::uint32_t right = 0, float density = 1) {
  std::vector<std::uint32_t> px(static_cast<std::size_t>(w * h));
  // A `right` of 0 means one colour throughout, so transparent black cannot be the second colour.
  // With w = 100, columns 0 to 49 get `rgba` and 50 to 99 get `right`.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) px[static_cast<std::size_t>(y * w + x)] = (right && x >= w / 2) ? right : rgba;
  return Texture::fromPixels(w, h, std::move(px), density);
}

// Gives each test a fresh runtime with one camera at z = -10, so of two sprites in front of it the
// one with the smaller z is nearer. Tests add sprites, take a shot with shoot(), then read further
// points of the same frame with pixel().
class RenderTest : public testing::Test {
protected:
  explicit RenderTest(int w = 800, int h = 480) : driver(renderSettings(), w, h) {
    Runtime& rt = driver.runtime();
    GameObject* cam = rt.createObject("Camera");
    cam->transform().setLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->backgroundColor = {0x20 / 255.0f, 0x40 / 255.0f, 0x60 / 255.0f, 1};
  }

  // The sprite covers the whole texture and has its pivot in the middle, so `pos` is where its
  // centre appears.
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
    // The process id keeps test processes running side by side from writing the same file.
    const auto file = std::filesystem::temp_directory_path() / ("cd_render_" + std::to_string(::getpid()) + ".png");
    EXPECT_TRUE(driver.saveScreenshot(file, error)) << error;
    // The pixel comes from the driver, not from the file, so the file can go before it is read.
    std::filesystem::remove(file);
    return driver.screenshotPixel(x, y);
  }
  // Does not step or draw: it reads the frame that the last shoot() left behind.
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
  // Starts at bit 8, so the alpha byte is not compared. With the default tolerance, a channel of
  // 0x8f against 0x92 passes (3 apart) and against 0x93 fails.
  for (int shift = 8; shift < 32; shift += 8) {
    const int a = static_cast<int>((got >> shift) & 0xff), b = static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(a - b) > tolerance)
      return ::testing::AssertionFailure() << "expected " << hex(expected) << ", got " << hex(got);
  }
  return ::testing::AssertionSuccess();
}

TEST_F(RenderTest, SpriteDrawsAtItsPositionOverTheBackground) {
  sprite("red", solid(100, 100, 0xff0000ff), {1, 1, 0}); // one world unit = 100 virtual units
  // World (1, 1) lands at x = 400 + 100 = 500 and y = 240 - 100 = 140; the sprite is 100 wide and
  // so spans x 450 to 550.
  EXPECT_TRUE(near(shoot(500, 140), 0xff0000ff)) << "centre of the sprite";
  EXPECT_TRUE(near(pixel(400, 240), kBackground)) << "the screen centre is background";
  EXPECT_TRUE(near(pixel(451, 140), 0xff0000ff)) << "left edge is at x = 450";
  EXPECT_TRUE(near(pixel(448, 140), kBackground));
}

// Each of the first two rows gives the losing sprite the advantage in the weaker keys. In the
// first, B has the higher order (9 against 0) and is nearer (-5 against 0), yet A wins by its
// sorting layer.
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
    // The pair must go before the next row: the first row's red sprite on the GUI layer would
    // cover the green one that the last row expects.
    Destroy(&a->gameObject());
    Destroy(&b->gameObject());
  }
}

TEST_F(RenderTest, ColourMultipliesIncludingAlpha) {
  SpriteRenderer* s = sprite("white", solid(100, 100, 0xffffffff));
  s->color = {0, 0, 1, 1};
  EXPECT_TRUE(near(shoot(400, 240), 0x0000ffff));
  // Per channel this is (255 + 32) / 2 = 143 or 0x8f for red, 159 or 0x9f for green and 175 or
  // 0xaf for blue, rounded down; the tolerance of 4 takes up the rounding.
  s->color = {1, 1, 1, 0.5f};
  // Half of white over the background.
  EXPECT_TRUE(near(shoot(400, 240), 0x8f9fafff, 4));
}

TEST_F(RenderTest, ScreenshotIsOpaqueUnderSeeThroughPictures) {
  // Dark veils over the scene, as overlays use: the file must show the blend, not a hole.
  sprite("tinted veil", solid(800, 480, 0x000000ff))->color = {1, 1, 1, 0.5f};
  sprite("see-through picture", solid(800, 480, 0x10204060));
  driver.step(1);
  std::string error;
  const auto file = std::filesystem::temp_directory_path() / ("cd_opaque_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(driver.saveScreenshot(file, error)) << error;
  // Reads the file back instead of asking the driver, because the alpha that was written to the
  // file is what counts here.
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  std::filesystem::remove(file);
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // RGBA32 means the bytes lie in memory as red, green, blue, alpha on any machine, so alpha is at
  // offset 3 whatever format the loader chose.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  int seeThrough = 0;
  // Every seventh pixel both ways gives 115 x 69 = 7935 samples, enough for veils that cover the
  // whole picture. Rows are found by pitch, since a surface may pad them.
  for (int y = 0; y < rgba->h; y += 7)
    for (int x = 0; x < rgba->w; x += 7)
      if (static_cast<const std::uint8_t*>(rgba->pixels)[y * rgba->pitch + x * 4 + 3] != 0xff) ++seeThrough;
  SDL_FreeSurface(rgba);
  EXPECT_EQ(seeThrough, 0) << "expected every sampled pixel opaque, got " << seeThrough << " see-through";
}

TEST_F(RenderTest, CullingMaskHidesOtherLayers) {
  SpriteRenderer* s = sprite("ui", solid(100, 100, 0xff0000ff));
  // Index 1 is "UI" in renderSettings(), so a mask of "Default" leaves the sprite out and a mask
  // of "UI" brings it back.
  s->gameObject().setLayer(1);
  camera->cullingMask = {"Default"};
  EXPECT_TRUE(near(shoot(400, 240), kBackground));
  camera->cullingMask = {"UI"};
  EXPECT_TRUE(near(shoot(400, 240), 0xff0000ff));
}

TEST_F(RenderTest, CameraPositionAndFlip) {
  SpriteRenderer* s = sprite("split", solid(100, 100, 0xff0000ff, 0x00ff00ff));
  // The sprite's centre moves to x = 400 - 100 = 300 and it spans 250 to 350: 275 is in its left
  // half, 325 in its right.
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
  // The strip spans x 250 to 550 and y 215 to 265, six tiles in one row. The first two points lie
  // just inside its ends; the others lie past its right end and below it.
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
  // Continuous tiles keep their 100 units from x = 230 on, so the fourth starts at 530 and would
  // turn green at 580, but the strip ends at 570.
  EXPECT_TRUE(near(shoot(566, 240), 0xff0000ff)) << "continuous: the fourth tile is cut in its red half";
  s->tileMode = SpriteTileMode::Fit;
  // 3.4 tiles become three of 340 / 3 = 113.3 units. The third runs from 456.7 to 570 and turns
  // green at 513.3, so 566 is green.
  EXPECT_TRUE(near(shoot(566, 240), 0x00ff00ff)) << "fit: the third tile's green half ends the strip";
  EXPECT_TRUE(near(pixel(234, 240), 0xff0000ff)) << "fit: the first tile's red half starts it";
  EXPECT_TRUE(near(pixel(420, 240), 0x00ff00ff)) << "fit: tiles of 113 units, the second's green half from 400";
  EXPECT_TRUE(near(pixel(574, 240), kBackground));
}

TEST_F(RenderTest, RotationTurnsCounterClockwise) {
  // A bar standing up from its pivot at the bottom; a quarter turn lays it to the left.
  SpriteRenderer* s = sprite("bar", solid(20, 200, 0xffffffff));
  // The pivot is changed on a copy, which then replaces the sprite. With the pivot at the bottom
  // centre the bar covers x 390 to 410 and y 40 to 240.
  auto pivoted = std::make_shared<Sprite>(*s->sprite);
  pivoted->pivot = {0.5f, 0};
  s->sprite = pivoted;
  EXPECT_TRUE(near(shoot(400, 160), 0xffffffff));
  // The turn is about the pivot, which stays at (400, 240), so the bar now covers x 200 to 400 and
  // y 230 to 250.
  s->transform().setLocalEulerAngles({0, 0, 90});
  EXPECT_TRUE(near(shoot(400, 160), kBackground));
  EXPECT_TRUE(near(pixel(320, 240), 0xffffffff)) << "counter-clockwise: the top of the bar is now on the left";
  EXPECT_TRUE(near(pixel(480, 240), kBackground));
}

TEST_F(RenderTest, MissingPictureShowsThePlaceholder) {
  GameObject* o = driver.runtime().createObject("missing");
  o->AddComponent<SpriteRenderer>()->sprite = Sprite::loadOrPlaceholder("Textures/does_not_exist");
  const std::uint32_t p = shoot(400, 240);
  // Accepts a range, strong red and blue with little green, so the test does not depend on the
  // placeholder's exact shade.
  const bool magentaish = ((p >> 24) & 0xff) > 0x50 && ((p >> 16) & 0xff) < 0x20 && ((p >> 8) & 0xff) > 0x50;
  EXPECT_TRUE(magentaish) << hex(p);
}

// A window wider than the picture: the height allows a scale of 480 / 480 = 1, the picture stays
// 800 wide and (1000 - 800) / 2 = 100 pixels remain on each side.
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
  // The scales are 1, about 1.22, 1.6 and 2.25. At the last three, a tile 37 units wide does not
  // cover a whole number of pixels, so its joins fall between pixels.
  static constexpr Size kSizes[] = {{800, 480}, {977, 587}, {1366, 768}, {1920, 1080}};
  // In world units: 0.0031 is 0.31 of a virtual unit, which shifts the joins by part of a pixel.
  static constexpr float kCameraOffsets[] = {0, 0.0031f, 0.0137f, 0.2718f};

  /// Builds the strip on `driver`'s runtime and checks each camera offset, drawing with `draw`,
  /// which returns the RGBA of a device pixel of what it drew.
  void checkStrip(HeadlessDriver& driver, const Size& size, const char* renderer,
                  const std::function<std::function<std::uint32_t(int, int)>()>& draw) {
    // The camera and the strip are added to the runtime and stay there, so each call needs a
    // driver of its own.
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
    // 337 / 37 = 9.1 gives the ten columns and 113 / 31 = 3.6 the four rows.
    sr->size = {3.37f, 1.13f}; // ten columns and four rows of tiles, the last of each cut

    const Rect box = letterbox(size.w, size.h, 800, 480);
    const float scale = box.width / 800;
    for (float offset : kCameraOffsets) {
      cam->transform().setLocalPosition({offset, offset * 0.7f, -10});
      driver.step();
      const auto pixel = draw();
      // The strip's device rectangle, two pixels in from its edges.
      auto dx = [&](float x) { return box.x + ((x - offset) * 100 + 400) * scale; };
      // World y goes up and device y down, so the strip's upper edge gives the smaller value and
      // is the one used for y0.
      auto dy = [&](float y) { return box.y + (240 - (y - offset * 0.7f) * 100) * scale; };
      // Edge pixels may be covered in part, hence the margin. At 800 x 480 with offset 0 the left
      // edge is at 400 - 182.2 = 217.8, so x0 = 219, and the right edge is at 554.8, so x1 = 552.
      const int x0 = int(dx(-0.137f - 3.37f / 2)) + 2, x1 = int(dx(-0.137f + 3.37f / 2)) - 2;
      const int y0 = int(dy(0.071f + 1.13f / 2)) + 2, y1 = int(dy(0.071f - 1.13f / 2)) - 2;
      // Alpha 0x80 is about 0.502, so red is 32 + 223 x 0.502 = 144 or 0x90. A second blend would
      // give about 0xc8 and a gap 0x20, both far outside the tolerance of 4.
      const std::uint32_t once = 0x90a0b0ff; // white at half alpha over the background
      // Checks the middle first, so a strip that is not drawn at all gives one plain message. The
      // ASSERT leaves only this helper, not the calling test.
      ASSERT_TRUE(near(pixel((x0 + x1) / 2, (y0 + y1) / 2), once, 4)) << renderer << ": the strip is drawn";
      int wrong = 0;
      std::string first;
      // Counts all wrong pixels but notes the place of the first only, so a bad join gives one
      // message instead of thousands.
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
      // Draws once per camera offset; the reader returned below only looks at that frame, as
      // checkStrip asks for more than 36,000 pixels even at the smallest size. The reader refers
      // to `driver` and must not outlive it.
      EXPECT_TRUE(driver.renderFrame(error)) << error;
      return [&](int x, int y) { return driver.screenshotPixel(x, y); };
    });
  }
}

/// SDL's OpenGL renderer on an offscreen window (EGL; Mesa draws it without a display).
class GpuCanvas {
public:
  // Does not throw when a step fails: it stores the reason in error_ and returns early. system_ is
  // made only after all steps have succeeded, which is why ok() needs to test nothing else.
  GpuCanvas(int w, int h) : w_(w), h_(h) {
    // Must come before the video subsystem starts, because SDL picks its video driver then.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = SDL_GetError();
      return;
    }
    video_ = true;
    window_ = SDL_CreateWindow("render test", 0, 0, w, h, SDL_WINDOW_HIDDEN);
    if (window_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    // If the window failed, renderer_ is still null and SDL_GetError() reports the window's
    // failure. The flag is checked again on the renderer that was actually made.
    if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0 || !(info.flags & SDL_RENDERER_ACCELERATED)) {
      error_ = renderer_ ? "no accelerated renderer" : SDL_GetError();
      return;
    }
    SDL_RenderSetLogicalSize(renderer_, 800, 480);
    system_ = std::make_unique<RenderSystem>(renderer_);
    pixels_.resize(std::size_t(w) * std::size_t(h));
  }
  // Takes things down in reverse order: system_ while its renderer still exists, then the renderer
  // before its window. The video subsystem is quit only if this object started it.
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
    // Call this only when ok() holds; otherwise system_ is null and pixels_ is empty.
    system_->draw(rt);
    // With a logical size set, the viewport covers the picture alone. Switching it off lets the
    // read take the whole output, and it is set again below for the next frame.
    SDL_RenderSetLogicalSize(renderer_, 0, 0);
    EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, pixels_.data(), w_ * 4), 0)
        << SDL_GetError();
    SDL_RenderSetLogicalSize(renderer_, 800, 480);
    // Comes after the read, since the back buffer's contents are undefined once it has been
    // presented.
    SDL_RenderPresent(renderer_);
    // The reader looks into pixels_, so it shows this frame only until the next draw() and needs
    // the canvas to stay alive.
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
  // A new key gives a null entry, and the reference lets the next line fill it in place. A canvas
  // that failed to open is kept too, so its setup is not tried again.
  GpuCanvas*& canvas = (*canvases)[{w, h}];
  if (!canvas) canvas = new GpuCanvas(w, h);
  return *canvas;
}

TEST_F(TileJoinTest, TilesMeetWithoutGapOrOverlapInAGpuRenderer) {
  for (const Size& size : kSizes) {
    HeadlessDriver driver(renderSettings(), size.w, size.h);
    GpuCanvas& gpu = gpuCanvas(size.w, size.h);
    // Skips rather than fails, and leaves the test at once, so the remaining sizes are not tried
    // either.
    if (!gpu.ok()) GTEST_SKIP() << "no GPU renderer on an offscreen window here: " << gpu.error();
    // The driver only steps the runtime here; the picture comes from the canvas.
    checkStrip(driver, size, "gpu", [&] { return gpu.draw(driver.runtime()); });
  }
}

// --- The draw list: kept pictures, decoding, the renderer made late ---------------------------

/// Draws a texture into a rectangle of the virtual screen from OnGUI.
class GuiPicture : public Component {
public:
  std::shared_ptr<const Texture> texture;
  Rect rect{10, 10, 100, 50};
  Color tint;
  // Reads the members at each call, so a test can change them between two frames.
  void OnGUI() override { GUI::DrawTexture(rect, texture, tint); }
};

/// A RenderSystem of its own on a software renderer, to see what it keeps and uploads.
class DrawListTest : public RenderTest {
protected:
  // The base class supplies the scene and its driver; this system draws that scene onto a surface
  // of its own. Read it with at(), because pixel() and shoot() show the driver's picture.
  DrawListTest() {
    surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 800, 480, 32, SDL_PIXELFORMAT_RGBA32));
    renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
    SDL_RenderSetLogicalSize(renderer.get(), 800, 480);
    system = std::make_unique<RenderSystem>(renderer.get());
    folder = std::filesystem::temp_directory_path() / ("cd_drawlist_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
  }
  ~DrawListTest() override {
    system.reset();
    std::filesystem::remove_all(folder);
  }

  /// A PNG file of one colour, loaded the way the resources load it (header only). `opaque`
  /// writes it without an alpha channel.
  std::shared_ptr<const Texture> pngTexture(const std::string& name, std::uint32_t rgba, int w = 64, int h = 64,
                                            bool opaque = false) {
    const int bytes = opaque ? 3 : 4;
    SDL_Surface* s =
        SDL_CreateRGBSurfaceWithFormat(0, w, h, bytes * 8, opaque ? SDL_PIXELFORMAT_RGB24 : SDL_PIXELFORMAT_RGBA32);
    // The bytes are in the order red, green, blue, alpha, so copying only three of them for an
    // opaque picture drops the alpha.
    const Uint8 c[4] = {Uint8(rgba >> 24), Uint8(rgba >> 16), Uint8(rgba >> 8), Uint8(rgba)};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) std::memcpy(static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bytes, c, bytes);
    const auto file = folder / (name + ".png");
    EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
    std::string error;
    // Pixels are decoded from the file later, when first needed, so the file has to stay in
    // `folder` until then.
    auto t = Texture::load(file, name, error);
    EXPECT_TRUE(t) << error;
    return t;
  }

  std::uint32_t at(int x, int y) const {
    const auto* p = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch + x * 4;
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  }
  /// A frame's updates, then its list.
  void build() {
    // Nothing is drawn here: submit() does that, and until it is called unchanged() compares with
    // the list submitted before.
    driver.step(1);
    system->build(driver.runtime());
  }

  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  // Members are destroyed in reverse order, so the renderer goes before the surface it draws into.
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  std::unique_ptr<RenderSystem> system;
  std::filesystem::path folder;
};

TEST_F(DrawListTest, ShownPictureIsRecognisedUntilSomethingVisibleChanges) {
  SpriteRenderer* s = sprite("red", solid(100, 100, 0xff0000ff), {1, 0, 0});
  auto* gui = driver.runtime().createObject("gui")->AddComponent<GuiPicture>();
  gui->texture = solid(8, 8, 0x00ff00ff);
  // Same size and same colour as the first texture, so only the texture's identity can tell the
  // two lists apart.
  const auto sameSize = solid(100, 100, 0xff0000ff);
  struct Case {
    const char* what;
    std::function<void()> change;
  } cases[] = {
      {"a sprite moved two pixels", [&] { s->transform().setLocalPosition({1.02f, 0, 0}); }},
      {"a sprite's colour", [&] { s->color = {1, 1, 1, 0.5f}; }},
      {"a sprite flipped", [&] { s->flipX = true; }},
      {"another texture of the same size", [&] { s->sprite = Sprite::Create(sameSize, {0, 0, 100, 100}, {0.5f, 0.5f}); }},
      {"the camera moved", [&] { camera->transform().setLocalPosition({0.5f, 0, -10}); }},
      {"the camera's background", [&] { camera->backgroundColor = {0, 0, 0, 1}; }},
      {"a sprite hidden", [&] { s->gameObject().SetActive(false); }},
      {"a GUI rectangle", [&] { gui->rect.x += 1; }},
      {"a GUI tint", [&] { gui->tint = {1, 0, 0, 1}; }},
      {"the logical size", [&] { SDL_RenderSetLogicalSize(renderer.get(), 400, 240); }},
  };
  build();
  EXPECT_FALSE(system->unchanged()) << "nothing was shown yet";
  system->submit();
  build();
  EXPECT_TRUE(system->unchanged()) << "a frame with nothing changed";
  // The changes add up, as none is undone. Order matters: the sprite is hidden only after the rows
  // that alter it, since a change to a hidden sprite would not show. Each row must be noticed once
  // and then, after its submit, count as the shown picture.
  for (const Case& c : cases) {
    c.change();
    build();
    EXPECT_FALSE(system->unchanged()) << c.what;
    system->submit();
    build();
    EXPECT_TRUE(system->unchanged()) << c.what << ", the frame after";
  }
}

TEST_F(DrawListTest, PicturesDecodeWhenFirstDrawnAndOnlyTheRendererKeepsThem) {
  const std::uint32_t colours[] = {0xff0000ff, 0x00ff00ff, 0x0000ffff, 0xffff00ff};
  std::vector<std::shared_ptr<const Texture>> textures;
  for (int i = 0; i < 4; ++i) {
    textures.push_back(pngTexture("t" + std::to_string(i), colours[i]));
    // World x of -3, -1, 1 and 3 gives screen x 100, 300, 500 and 700, which the check below
    // writes as 100 + 200 * i.
    sprite("s", textures.back(), {-3.0f + 2.0f * static_cast<float>(i), 0, 0});
  }
  for (const auto& t : textures) ASSERT_EQ(t->keptSurface(), nullptr) << "loading decodes nothing";
  system->draw(driver.runtime());
  EXPECT_EQ(system->uploadCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(near(at(100 + 200 * i, 240), colours[i])) << "picture " << i;
    EXPECT_EQ(textures[static_cast<std::size_t>(i)]->keptSurface(), nullptr)
        << "picture " << i << ": its decoded pixels were kept beside the renderer's copy";
  }
  system->draw(driver.runtime());
  EXPECT_EQ(system->uploadCount(), 4) << "a drawn picture is not decoded again";
}

TEST_F(DrawListTest, PictureWithoutAlphaCoversAndStillFadesWithItsColour) {
  SpriteRenderer* s = sprite("opaque", pngTexture("opaque", 0xffffffff, 64, 64, true));
  GameObject* o = driver.runtime().createObject("gui");
  auto* gui = o->AddComponent<GuiPicture>();
  gui->texture = pngTexture("opaque_gui", 0xffffffff, 16, 16, true);
  gui->rect = {0, 0, 100, 100};
  build();
  system->submit();
  EXPECT_TRUE(near(at(400, 240), 0xffffffff));
  EXPECT_TRUE(near(at(50, 50), 0xffffffff));
  // A picture without alpha can be drawn without blending as long as its colour is solid; an alpha
  // of 0.5 in the colour or tint has to bring blending back.
  s->color = {1, 1, 1, 0.5f};
  gui->tint = {1, 1, 1, 0.5f};
  build();
  system->submit();
  EXPECT_TRUE(near(at(400, 240), 0x8f9fafff, 4)) << "half of white over the background";
  EXPECT_TRUE(near(at(50, 50), 0x8f9fafff, 4)) << "half of white over the background, drawn by the GUI";
}

/// A PNG of a colour ramp (so that scaling blends neighbours), with an alpha channel; the pixel
/// at (x, y) gets `alphaAt` as its alpha (every other pixel 255).
std::filesystem::path rampPng(const std::filesystem::path& file, int w, int h, bool withAlpha, Uint8 alphaAt = 255,
                              int x0 = 0, int y0 = 0) {
  const int bytes = withAlpha ? 4 : 3;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormat(0, w, h, bytes * 8, withAlpha ? SDL_PIXELFORMAT_RGBA32 : SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * bytes;
      // The values wrap at 256: red is 252 at x = 36 and 3 at x = 37, so the ramp also has hard
      // edges for scaling to blend.
      p[0] = Uint8(x * 7), p[1] = Uint8(y * 13), p[2] = Uint8((x + y) * 5);
      if (withAlpha) p[3] = (x == x0 && y == y0) ? alphaAt : 255;
    }
  EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  return file;
}

TEST_F(DrawListTest, SolidPicturesDecodeIntoTheDrawFormatAndOthersKeepTheirAlpha) {
  struct Case {
    const char* what;
    bool withAlpha;
    Uint8 alphaAt; // at one pixel in the middle
    bool opaque;
  } cases[] = {
      {"a file without alpha", false, 255, true},
      {"alpha 255 throughout", true, 255, true},
      {"one pixel of alpha 254", true, 254, false},
      {"one transparent pixel", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string error;
    auto t = Texture::load(rampPng(folder / "ramp.png", 40, 30, c.withAlpha, c.alphaAt, 17, 11), "ramp", error);
    ASSERT_TRUE(t) << error;
    // Format 0 asks for no particular draw format, and RGB888 stands for a window's pixels.
    for (const std::uint32_t format : {std::uint32_t(0), std::uint32_t(SDL_PIXELFORMAT_RGB888)}) {
      // Starts as the wrong answer, so a decodeCopy() that leaves it untouched fails the check.
      bool opaque = !c.opaque;
      SDL_Surface* s = t->decodeCopy(error, &opaque, format);
      ASSERT_NE(s, nullptr) << error;
      EXPECT_EQ(opaque, c.opaque);
      // Only a solid picture may take the draw format, which has no room for alpha: one pixel of
      // alpha 254 is enough to keep RGBA32, even when RGB888 is asked for.
      const std::uint32_t expected = c.opaque && format ? format : std::uint32_t(SDL_PIXELFORMAT_RGBA32);
      EXPECT_EQ(s->format->format, expected)
          << "expected " << SDL_GetPixelFormatName(expected) << ", got " << SDL_GetPixelFormatName(s->format->format);
      // decodeCopy() hands over its surface, and the caller frees it.
      SDL_FreeSurface(s);
    }
  }
}

TEST_F(DrawListTest, PicturesInTheDrawFormatDrawTheSamePixels) {
  // A window's software renderer draws into XRGB pixels; scaled pictures, solid and not, must
  // come out the same whichever format they were decoded into.
  auto draw = [&](std::uint32_t drawFormat) {
    std::unique_ptr<SDL_Surface, SurfaceDeleter> target(
        SDL_CreateRGBSurfaceWithFormat(0, 1280, 768, 32, SDL_PIXELFORMAT_RGB888));
    std::unique_ptr<SDL_Renderer, RendererDeleter> r(SDL_CreateSoftwareRenderer(target.get()));
    // 1280 x 768 is 1.6 times the logical size in both directions, so there are no bars and all
    // three pictures are drawn scaled.
    SDL_RenderSetLogicalSize(r.get(), 800, 480);
    // A new system for each run, so the second cannot reuse pictures decoded for the first. It is
    // declared after the renderer and so destroyed before it.
    RenderSystem rs;
    rs.setDrawFormat(drawFormat);
    driver.step(1);
    rs.build(driver.runtime());
    rs.startDecoding();
    rs.setRenderer(r.get());
    rs.submit();
    const auto* p = static_cast<const Uint8*>(target->pixels);
    // Copies the pixels out, because the target is freed when the lambda returns.
    return std::vector<Uint8>(p, p + target->pitch * target->h);
  };
  std::string error;
  auto solidRamp = Texture::load(rampPng(folder / "solid.png", 300, 200, true), "solid", error);
  auto rgbRamp = Texture::load(rampPng(folder / "rgb.png", 300, 200, false), "rgb", error);
  auto holeRamp = Texture::load(rampPng(folder / "hole.png", 300, 200, true, 0, 150, 100), "hole", error);
  ASSERT_TRUE(solidRamp && rgbRamp && holeRamp) << error;
  sprite("solid", solidRamp, {-2.5f, 0, 0})->transform().setLocalScale({1.3f, 1.7f, 1});
  sprite("rgb", rgbRamp, {0.5f, 1, 0})->transform().setLocalScale({0.9f, 1.1f, 1});
  sprite("hole", holeRamp, {2, -1, 0})->transform().setLocalScale({1.5f, 1.5f, 1});
  const auto plain = draw(0);
  const auto native = draw(SDL_PIXELFORMAT_RGB888);
  ASSERT_EQ(plain.size(), native.size());
  std::size_t differ = 0;
  // Each comparison adds 0 or 1, so this counts the bytes that differ, with no tolerance at all.
  for (std::size_t i = 0; i < plain.size(); ++i) differ += plain[i] != native[i];
  EXPECT_EQ(differ, 0u) << "expected the same picture, got " << differ << " bytes that differ";
}

TEST_F(DrawListTest, FirstListIsBuiltAndDecodedBeforeTheRendererExists) {
  // Made without a renderer. The list is built and decoding started first, then the renderer is
  // set, and only submit() needs it; the upload count of 2 shows that each picture was uploaded
  // once.
  RenderSystem late;
  const auto t = pngTexture("late", 0x00ffffff);
  sprite("s", t);
  sprite("t", pngTexture("late2", 0xff00ffff), {2, 0, 0});
  driver.step(1);
  late.build(driver.runtime());
  late.startDecoding();
  late.setRenderer(renderer.get());
  late.submit();
  EXPECT_TRUE(near(at(400, 240), 0x00ffffff));
  EXPECT_TRUE(near(at(600, 240), 0xff00ffff));
  EXPECT_EQ(late.uploadCount(), 2);
}

TEST_F(DrawListTest, PictureThatCannotBeDecodedIsLoggedOnceAndTheOthersDraw) {
  std::vector<std::string> errors;
  // Keys of lines already logged once are remembered beyond a single test, so they are cleared to
  // let this error through.
  Log::forgetOnceKeys();
  // The sink refers to the local `errors`, so it has to be removed before the test ends. No ASSERT
  // may stand between here and the reset, as it would return with the sink still set.
  Log::setSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  const auto good = pngTexture("good", 0x00ff00ff);
  // A valid header over damaged image data: loading accepts it, decoding does not.
  const auto broken = pngTexture("broken", 0xff0000ff);
  {
    // Opening for reading as well as writing keeps the file's contents. The PNG signature and
    // header chunk take 8 + 25 = 33 bytes, so writing from offset 40 leaves them whole and damages
    // what follows.
    std::fstream f(folder / "broken.png", std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40);
    f.write("not image data at all, not at all", 33);
  }
  sprite("good", good, {-1, 0, 0});
  sprite("broken", broken, {1, 0, 0});
  sprite("good2", pngTexture("good2", 0x0000ffff), {3, 0, 0});
  system->draw(driver.runtime());
  // The second draw meets the same broken picture again, and must not log it again.
  system->draw(driver.runtime());
  Log::setSink({});
  EXPECT_TRUE(near(at(300, 240), 0x00ff00ff));
  EXPECT_TRUE(near(at(500, 240), kBackground)) << "the broken picture draws nothing";
  EXPECT_TRUE(near(at(700, 240), 0x0000ffff));
  // ASSERT, because the next line reads errors[0].
  ASSERT_EQ(errors.size(), 1u) << "expected one line for the broken file, got " << errors.size();
  EXPECT_NE(errors[0].find("broken.png"), std::string::npos) << errors[0];
}

} // namespace

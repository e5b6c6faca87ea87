/*
 * Exercises the ToolkitDemo scene through a headless driver: text layout, button taps, drawing and
 * motion. The fixture records audio and collects error lines from before the scene loads, and the
 * tests compare both with what the scene should produce. Its window is wider than the 5:3 view, so
 * taps use virtual coordinates while screenshot pixels must also allow for the side bar.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/app/headless_driver.h"
#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/render/sprite_renderer.h"
#include "input/input_controller.h"
#include "toolkit/cloud.h"

namespace {

using namespace platform;

/// The showcase scene as a person sees it: loaded from the real assets, stepped, drawn.
class ToolkitDemoTest : public testing::Test {
protected:
  void SetUp() override {
    Audio::useRecorder();
    // Installed before the scene loads so that loading errors are collected too; other log levels
    // are dropped.
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    std::string error;
    auto settings = loadProjectSettings(error);
    ASSERT_TRUE(settings) << error;
    // At 480 high a 5:3 view is 800 wide, which leaves a bar of 100 pixels on either side.
    driver = std::make_unique<HeadlessDriver>(*settings, 1000, 480); // not 5:3: letterboxed
    ASSERT_TRUE(driver->loadScene("ToolkitDemo"));
  }
  void TearDown() override {
    // The driver is destroyed while the sink still works, and the sink, which captures this
    // fixture, is removed before the fixture goes.
    driver.reset();
    Log::setSink(nullptr);
    Audio::shutdown();
  }
  std::vector<std::string> errors;
  std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(ToolkitDemoTest, EveryFontLineIsLaidOutWithoutErrors) {
  driver->step(5);
  GameObject* lines = driver->find("FontLines");
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->childCount(), 8u) << "one line per font";
  for (std::size_t i = 0; i < lines->childCount(); ++i) {
    GameObject& host = lines->child(i);
    // The glyphs are children of this container, not of the line object, so an empty text shows in
    // its child count.
    GameObject* container = host.findChild("BitmapFont");
    ASSERT_NE(container, nullptr) << host.name();
    EXPECT_GT(container->childCount(), 1u) << host.name() << " drew no glyphs";
  }
  // errors.front() is evaluated only on failure, when the list has an entry.
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST_F(ToolkitDemoTest, TapOnTheButtonClicksAndSpinsIt) {
  driver->step(10);
  GameObject* button = driver->find("PlayButton");
  ASSERT_NE(button, nullptr);
  const Vector3 p = button->transform().position();
  // Converts world units to virtual pixels: the view is centred on 0,0, spans 8 by 4.8 units and
  // has 100 pixels per unit. A button at (1, 0.4) is tapped at (500, 280).
  driver->tap({(p.x + 4) * 100, (p.y + 2.4f) * 100});
  driver->step(1);
  EXPECT_EQ(button->GetComponent<SpriteRenderer>()->color, (Color{0.5f, 0.5f, 0.5f, 1})) << "grey while pressed";
  driver->step(20);
  EXPECT_EQ(button->GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1}));
  EXPECT_NE(button->transform().localEulerAngles().z, 0.0f) << "the completed tap spins the button";
  std::vector<std::string> played;
  for (const auto& e : Audio::events())
    if (e.kind == AudioEvent::Kind::Play) played.push_back(e.clip);
  // Comparing the whole list checks order as well, and a sound played twice would fail.
  EXPECT_EQ(played, (std::vector<std::string>{"Sounds/menu", "Sounds/click", "Sounds/anxu"}));
}

TEST_F(ToolkitDemoTest, QuickClickWithPressAndReleaseInOneFrameCompletes) {
  driver->step(10);
  GameObject* button = driver->find("PlayButton");
  ASSERT_NE(button, nullptr);
  const Vector3 p = button->transform().position();
  const Vector2 at{(p.x + 4) * 100, (p.y + 2.4f) * 100};
  // Both events carry the same frame number, so the button has no frame in between to notice the
  // press; press is added before release.
  driver->timeline().add({driver->frame(), TimelineEvent::Kind::Press, at, KeyCode::Escape});
  driver->timeline().add({driver->frame(), TimelineEvent::Kind::Release, at, KeyCode::Escape});
  driver->step(20);
  EXPECT_EQ(button->GetComponent<SpriteRenderer>()->color, (Color{1, 1, 1, 1})) << "expected the grey press to end";
  std::vector<std::string> played;
  for (const auto& e : Audio::events())
    if (e.kind == AudioEvent::Kind::Play) played.push_back(e.clip);
  EXPECT_EQ(played, (std::vector<std::string>{"Sounds/menu", "Sounds/click", "Sounds/anxu"}));
}

TEST_F(ToolkitDemoTest, ScreenshotIsLetterboxedAndShowsTheScene) {
  driver->step(30);
  std::string error;
  const auto file = std::filesystem::temp_directory_path() / ("cd_demo_" + std::to_string(::getpid()) + ".png");
  ASSERT_TRUE(driver->saveScreenshot(file, error)) << error;
  // The pixels are read from the driver, so the file can go at once.
  std::filesystem::remove(file);
  // The bars cover x 0 to 99 and 900 to 999, and must be opaque black.
  EXPECT_EQ(driver->screenshotPixel(40, 240), 0x000000ffu) << "left bar";
  EXPECT_EQ(driver->screenshotPixel(960, 240), 0x000000ffu) << "right bar";
  // The play button's centre is green.
  GameObject* button = driver->find("PlayButton");
  const Vector3 p = button->transform().position();
  // Screenshot pixels count downwards from the top and start 100 to the left of the view, so a
  // button at (0, 0) maps to (500, 240).
  const int x = 100 + static_cast<int>((p.x + 4) * 100), y = static_cast<int>((2.4f - p.y) * 100);
  const std::uint32_t c = driver->screenshotPixel(x - 20, y);
  // Red is the top byte and alpha the lowest: 0x40c040ff gives 64, 192, 64 and passes as green.
  const int r = (c >> 24) & 0xff, g = (c >> 16) & 0xff, b = (c >> 8) & 0xff;
  EXPECT_GT(g, r + 40) << std::hex << c;
  EXPECT_GT(g, b + 40) << std::hex << c;
}

TEST_F(ToolkitDemoTest, CloudDriftsAndMoversMove) {
  GameObject* cloud = driver->find("Cloud");
  GameObject* mover = driver->find("Movers/Sine");
  ASSERT_TRUE(cloud && mover);
  const float cloudX = cloud->transform().position().x, moverX = mover->transform().position().x;
  // Sixty frames make one second, so the cloud moves one unit left, while the mover only has to
  // pass half a unit to the right.
  driver->step(60);
  EXPECT_NEAR(cloud->transform().position().x, cloudX - 1.0f, 0.05f) << "one world unit a second to the left";
  EXPECT_GT(mover->transform().position().x, moverX + 0.5f);
}

} // namespace

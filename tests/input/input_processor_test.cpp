/*
 * Drives touch input through a headless game and checks which callbacks reach the listeners, in
 * what order, and what press state is left behind. A test makes a driver, places objects, steps
 * one frame so their hit rectangles exist, then queues timeline events and steps again to play
 * them. Listeners append to one shared list of strings, which the expectations read together with
 * the processor's rectangle and pressed flag. The screen mode and the input switches are static in
 * InputController, so the fixture resets them around each test.
 */
#include "input/input_adapter.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "platform/app/headless_driver.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
// GoogleTest finds these printers by argument-dependent lookup, so they must sit in the namespace
// of the types they print. They have internal linkage and are called only from templates, hence
// maybe_unused.
[[maybe_unused]] static void PrintTo(const Vector2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
[[maybe_unused]] static void PrintTo(const Rect& r, std::ostream* os) {
  *os << "rect(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}
} // namespace platform

namespace {

using platform::GameObject;
using platform::HeadlessDriver;
using platform::Rect;
using platform::TimelineEvent;
using platform::Vector2;
using platform::Vector3;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

using Events = std::vector<std::string>;

/// Writes "<object>.down", "<object>.up" and "<object>.check" into a shared list, while the
/// screen mode is its own.
class RecordingListener : public InputAdapter {
public:
  // While this is null, callbacks are dropped. The list belongs to the fixture and is emptied with
  // clear() between phases, so the address held here stays good.
  Events* events = nullptr;
  std::string mode{InputNames::SHOP};

  void OnTouchDown() override { record("down"); }
  void OnTouchUp() override { record("up"); }
  void OnCheckUp() override { record("check"); }

private:
  // The mode is compared when the callback arrives, not when the listener is attached, so a test
  // may change either side after building its objects.
  void record(const char* what) {
    if (events && InputController::Name == mode) events->push_back(gameObject().name() + "." + what);
  }
};

// The middle pivot makes the picture reach equally far to both sides of its object: 200 x 100
// pixels centred on (400, 240) start at (300, 190).
platform::SpritePtr solidSprite(int width, int height) {
  auto texture = platform::Texture::fromPixels(width, height, std::vector<std::uint32_t>(width * height, 0xffffffffu));
  return platform::Sprite::Create(texture, {0, 0, static_cast<float>(width), static_cast<float>(height)}, {0.5f, 0.5f});
}

/// A headless game with tappable objects; the screen mode is "shop".
class TouchTest : public testing::Test {
protected:
  // Reset on both sides: a test must not inherit static state from an earlier one, nor leave a
  // changed mode or disabled input to whatever runs next in this process.
  void SetUp() override { resetController(); }
  void TearDown() override { resetController(); }

  static void resetController() {
    InputController::Name = InputNames::SHOP;
    InputController::IsScreen = true;
    InputController::Enabled = true;
  }

  // SetUp makes no driver, so a test calls this before tappable() or at(). Assigning the new
  // driver without the reset would construct it while the old one still lived.
  void makeDriver(int deviceWidth = 800, int deviceHeight = 480) {
    driver.reset(); // one driver at a time: it owns the screen and the current runtime
    driver = std::make_unique<HeadlessDriver>(platform::ProjectSettings{}, deviceWidth, deviceHeight);
  }

  /// A sprite of `width` x `height` pixels at world position `world`, with a processor and,
  /// unless told otherwise, a recording listener. Its Start runs in the next frame.
  GameObject& tappable(const std::string& name, Vector3 world, int width = 200, int height = 100,
                       bool withListener = true) {
    GameObject* o = driver->runtime().createObject(name);
    // World units are 100 virtual pixels and the origin lies at (400, 240), with y growing the
    // same way on both sides: world {1, 0.5f, 0} is virtual (500, 290).
    o->transform().setPosition(world);
    o->AddComponent<platform::SpriteRenderer>()->sprite = solidSprite(width, height);
    o->AddComponent<InputProcessor>();
    if (withListener) o->AddComponent<RecordingListener>()->events = &events;
    return *o;
  }

  // Frame offset 0 is played by the very next step(1). Positions are virtual, so they may be
  // negative to reach a letterbox bar. The key code just fills the event's last field for the
  // touch kinds used here.
  void at(int frameFromNow, TimelineEvent::Kind kind, Vector2 virtualPosition) {
    driver->timeline().add({driver->frame() + frameFromNow, kind, virtualPosition, platform::KeyCode::Escape});
  }

  std::unique_ptr<HeadlessDriver> driver;
  Events events;
};

TEST(TouchConversion, DevicePixelsMapThroughTheLetterboxedVirtualScreen) {
  struct Case {
    int deviceWidth, deviceHeight;
    Vector2 device, expected;
  };
  // The scale is the smaller of the two axis ratios and the rest becomes bars. For 1280 x 720 that
  // is min(1.6, 1.5) = 1.5, a picture 1200 wide with 40-pixel bars, so x 640 gives (640 - 40) /
  // 1.5 = 400.
  const Case cases[] = {
      {1280, 720, {640, 360}, {400, 240}},  // the device's centre is the virtual screen's centre
      {800, 480, {123, 45}, {123, 45}},
      {1600, 960, {1600, 960}, {800, 480}}, // 5:3: the plain scale of each axis
      {1000, 480, {100, 0}, {0, 0}},        // bars left and right, 100 pixels each
      {1000, 480, {50, 240}, {-50, 240}},   // inside the left bar: off the virtual screen
      {800, 600, {400, 60}, {400, 0}},      // bars top and bottom
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "device " << c.deviceWidth << "x" << c.deviceHeight << " at (" << c.device.x
                                    << ", " << c.device.y << ")");
    // The conversion is static and takes no device size, so it depends on the screen of the driver
    // alive at the call. Scoping the driver to the loop body ends it before the next case makes
    // its own.
    HeadlessDriver driver({}, c.deviceWidth, c.deviceHeight);
    const Vector2 got = InputProcessor::convertTo800x480(c.device);
    EXPECT_NEAR(got.x, c.expected.x, 1e-3f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-3f);
  }
}

TEST_F(TouchTest, HitRectangleIsTheSpritesPixelSizeAroundTheObjectAndIncludesItsEdges) {
  makeDriver();
  GameObject& button = tappable("Button", {0, 0, 0});
  // If the scale counted, the rectangle would shrink to 100 x 50 at (350, 215) and the expectation
  // below would fail.
  button.transform().setLocalScale({0.5f, 0.5f, 1}); // a shrunk button keeps its hit size
  driver->step(1);
  const auto* processor = button.GetComponent<InputProcessor>();
  EXPECT_EQ(processor->rect, (Rect{300, 190, 200, 100}));

  struct Case {
    Vector2 point;
    bool inside;
  };
  // The right and bottom edges belong to the rectangle too: x 500 and y 290 hit, while a tenth of
  // a pixel further on misses.
  const Case cases[] = {{{300, 190}, true},   {{500, 290}, true},   {{400, 240}, true},
                        {{500.1f, 290}, false}, {{299.9f, 200}, false}, {{400, 290.1f}, false},
                        {{400, 189.9f}, false}};
  for (const Case& c : cases)
    EXPECT_EQ(InputProcessor::checkBounds(processor->rect, c.point), c.inside)
        << "point (" << c.point.x << ", " << c.point.y << ")";
}

TEST_F(TouchTest, HitRectangleFollowsTheObjectWhenItMoves) {
  makeDriver();
  GameObject& button = tappable("Button", {0, 0, 0});
  driver->step(1);
  // The centre moves to (500, 290), so half the size back from it gives the corner (400, 240). The
  // frame after the move is what brings the processor's rectangle up to date.
  button.transform().setPosition({1, 0.5f, 0});
  driver->step(1);
  EXPECT_EQ(button.GetComponent<InputProcessor>()->rect, (Rect{400, 240, 200, 100}));

  driver->tap({550, 300}); // inside the new place only
  driver->step(2);
  EXPECT_THAT(events, ElementsAre("Button.down", "Button.check", "Button.up"));
}

// The release sends "check" wherever it lands, and sends it before any "up". An "up" needs both
// the press and the release inside, so dragging out or dragging in loses it.
TEST_F(TouchTest, PressAndReleaseDeliverByWhereEachHappened) {
  struct Case {
    const char* name;
    Vector2 press, drag, release;
    // Both flags describe the moment after the first of the three frames, when the press has been
    // played but not the drag or the release.
    bool pressedAfterDown;
    bool isScreenAfterDown;
    Events expected;
  };
  const Vector2 inside{400, 240}, outside{700, 50};
  const Case cases[] = {
      {"tap inside", inside, inside, inside, true, false, {"Button.down", "Button.check", "Button.up"}},
      {"press inside, drag out, release outside", inside, outside, outside, true, false,
       {"Button.down", "Button.check"}},
      {"press outside, drag in, release inside", outside, inside, inside, false, true, {"Button.check"}},
      {"tap outside", outside, outside, outside, false, true, {"Button.check"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    resetController();
    events.clear();
    makeDriver();
    GameObject& button = tappable("Button", {0, 0, 0});
    driver->step(1);
    at(0, TimelineEvent::Kind::Press, c.press);
    at(1, TimelineEvent::Kind::Move, c.drag);
    at(2, TimelineEvent::Kind::Release, c.release);
    auto* processor = button.GetComponent<InputProcessor>();

    driver->step(1);
    EXPECT_EQ(processor->isTouchedDown, c.pressedAfterDown);
    EXPECT_EQ(InputController::IsScreen, c.isScreenAfterDown);
    driver->step(2);
    EXPECT_EQ(events, c.expected);
    EXPECT_FALSE(processor->isTouchedDown) << "a release always ends the press";
  }
}

TEST_F(TouchTest, PressAndReleaseInOneFrameStillMakeAWholeTap) {
  // A touchpad tap, or any click during a long frame, brings both events at once.
  makeDriver();
  GameObject& button = tappable("Button", {0, 0, 0});
  driver->step(1);
  at(0, TimelineEvent::Kind::Press, {400, 240});
  at(0, TimelineEvent::Kind::Release, {400, 240});
  // Both events are due in this frame, yet only the press is delivered. The release waits for the
  // next frame, so listeners still see down and up in separate frames.
  driver->step(1);
  EXPECT_THAT(events, ElementsAre("Button.down"));
  EXPECT_FALSE(InputController::IsScreen);
  driver->step(1);
  EXPECT_THAT(events, ElementsAre("Button.down", "Button.check", "Button.up"));
  EXPECT_FALSE(button.GetComponent<InputProcessor>()->isTouchedDown) << "expected the press to end, it is still down";
}

// No listener swallows the tap from the one beneath. Back spans x 300 to 500 and Front 350 to 550,
// and the match is unordered because the order between two objects is not part of what is tested.
TEST_F(TouchTest, OverlappingListenersBothReactToOneTap) {
  makeDriver();
  tappable("Back", {0, 0, 0});
  tappable("Front", {0.5f, 0, 0});
  driver->step(1);
  driver->tap({420, 240}); // inside both rectangles
  driver->step(2);
  EXPECT_THAT(events, UnorderedElementsAre("Back.down", "Front.down", "Back.check", "Back.up", "Front.check",
                                           "Front.up"));
}

TEST_F(TouchTest, ListenersOfAnotherScreenModeIgnoreTheTap) {
  makeDriver();
  tappable("ShopButton", {0, 0, 0});
  // Same place and size as the shop button, so position cannot explain why one of them stays
  // silent.
  GameObject& dialogButton = tappable("DialogButton", {0, 0, 0});
  dialogButton.GetComponent<RecordingListener>()->mode = InputNames::DIALOG;
  InputController::Name = InputNames::DIALOG;
  driver->step(1);
  driver->tap({400, 240});
  driver->step(2);
  EXPECT_THAT(events, ElementsAre("DialogButton.down", "DialogButton.check", "DialogButton.up"));
}

TEST_F(TouchTest, DisabledInputReachesNoListenerAndLeavesThePressAsItWas) {
  makeDriver();
  GameObject& button = tappable("Button", {0, 0, 0});
  driver->step(1);
  auto* processor = button.GetComponent<InputProcessor>();

  // A press taken before input is switched off stays pressed through a release while off.
  at(0, TimelineEvent::Kind::Press, {400, 240});
  driver->step(1);
  ASSERT_TRUE(processor->isTouchedDown);
  events.clear();
  // The first press set this to false. It is put back by hand so that the last expectation can
  // tell whether the press made while input is off changes it again.
  InputController::IsScreen = true;
  InputController::Enabled = false;
  at(0, TimelineEvent::Kind::Release, {400, 240});
  driver->step(1);
  EXPECT_TRUE(processor->isTouchedDown);

  driver->tap({400, 240});
  driver->step(2);
  EXPECT_THAT(events, IsEmpty());
  EXPECT_TRUE(processor->isTouchedDown);
  EXPECT_TRUE(InputController::IsScreen) << "a press while disabled must not count as a press on a listener";
}

TEST_F(TouchTest, PressOnAnObjectWithoutListenerIsTrackedAndTakesThePressFromTheScreen) {
  makeDriver();
  GameObject& plain = tappable("Plain", {0, 0, 0}, 200, 100, /*withListener=*/false);
  driver->step(1);

  // The miss has to come first: a hit turns IsScreen false and a release does not restore it, so
  // the reverse order could not show that a miss leaves it true.
  at(0, TimelineEvent::Kind::Press, {700, 50});
  driver->step(1);
  EXPECT_TRUE(InputController::IsScreen) << "a press beside every rectangle is a press on the screen";
  at(0, TimelineEvent::Kind::Release, {700, 50});
  driver->step(1);

  at(0, TimelineEvent::Kind::Press, {400, 240});
  driver->step(1);
  EXPECT_TRUE(plain.GetComponent<InputProcessor>()->isTouchedDown);
  EXPECT_FALSE(InputController::IsScreen);
  at(0, TimelineEvent::Kind::Release, {400, 240});
  driver->step(1);
  EXPECT_FALSE(InputController::IsScreen) << "only the screens set it back";
}

TEST_F(TouchTest, DeviceCentreOfA16By9ScreenHitsTheVirtualCentre) {
  makeDriver(1280, 720);
  // The rectangle spans just 399 to 401 by 239 to 241, so an error of more than one virtual pixel
  // on the way to the device and back would miss it.
  tappable("Dot", {0, 0, 0}, 2, 2);
  driver->step(1);
  ASSERT_EQ(driver->toDevice({400, 240}), (Vector2{640, 360}));
  driver->tap({400, 240});
  driver->step(2);
  EXPECT_THAT(events, ElementsAre("Dot.down", "Dot.check", "Dot.up"));
}

TEST_F(TouchTest, PressInTheLetterboxBarMissesASpriteAtTheScreenEdge) {
  // 1000 x 480: a 100-pixel bar each side. Device x 50 is in the left bar; scaling the device
  // width to 800 would put it at x 40, inside the button.
  makeDriver(1000, 480);
  tappable("EdgeButton", {-3, 0, 0}); // virtual x 0 to 200
  driver->step(1);

  driver->tap({-50, 240}); // device (50, 240)
  driver->step(2);
  // The lone "check" shows that the tap was played and its release noticed, so the missing "down"
  // and "up" come from the position.
  EXPECT_THAT(events, ElementsAre("EdgeButton.check"));

  events.clear();
  driver->tap({10, 240}); // device (110, 240), just inside the shown area
  driver->step(2);
  EXPECT_THAT(events, ElementsAre("EdgeButton.down", "EdgeButton.check", "EdgeButton.up"));
}

TEST_F(TouchTest, MissingSpriteIsLoggedAndLeavesAnEmptyHitArea) {
  makeDriver();
  std::vector<std::string> errors;
  // Messages logged once per key may already have been used up earlier in the process. Forgetting
  // the keys lets this error appear again.
  platform::Log::forgetOnceKeys();
  platform::Log::setSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  GameObject* bare = driver->runtime().createObject("Bare");
  bare->AddComponent<InputProcessor>();
  bare->AddComponent<RecordingListener>()->events = &events;
  driver->step(1);
  // One pixel to the right of the object on purpose: edges count as inside, so a tap at exactly
  // (400, 240) would hit even a rectangle of zero size.
  driver->tap({401, 240});
  driver->step(2);
  // The sink holds a reference to the local error list, so it must be removed before the test
  // returns.
  platform::Log::setSink({});

  // Exactly one entry is expected although three frames have run, so the error must not repeat per
  // frame.
  EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("\"Bare\" has no sprite")));
  EXPECT_EQ(bare->GetComponent<InputProcessor>()->rect, (Rect{400, 240, 0, 0}));
  EXPECT_THAT(events, ElementsAre("Bare.check"));
}

} // namespace

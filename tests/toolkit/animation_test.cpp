/*
 * Steps a headless runtime frame by frame and checks which sprite a flip-book Animation shows,
 * when it changes, and whether its object survives the last frame. The fixture builds one object
 * with a renderer and an Animation, the driver advances it, and the helpers read the picture back
 * from the renderer. A last test builds an Animation, a Bezier and a Cloud from JSON and checks
 * what arrived. The log sink and the resource roots outlive a single test, so tests that change
 * them restore them when done.
 */
#include "toolkit/animation.h"
#include "toolkit/bezier.h"
#include "toolkit/cloud.h"

#include "platform/app/headless_driver.h"
#include "platform/core/game_object.h"
#include "platform/core/json_util.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::GameObject;
using platform::HeadlessDriver;
using platform::Ref;
using platform::SpritePtr;
using platform::SpriteRenderer;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Length of one driver step in seconds, as the expectations assume; a sprite shown for 0.1 s
// therefore spans six steps.
constexpr float kFrame = 1.0f / 60.0f;

/// `count` distinct sprites, told apart by pointer.
std::vector<SpritePtr> frames(int count) {
  std::vector<SpritePtr> out;
  for (int i = 0; i < count; ++i) {
    auto texture = platform::Texture::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xff0000ffu + i), 1,
                                                 "frame" + std::to_string(i));
    out.push_back(platform::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f}));
  }
  return out;
}

// flipBook() has to come first in a test: shown() dereferences the renderer it stores, and
// framesShownFor() takes no step while object is null. A second call replaces sprites, object and
// renderer, so the caller must destroy the earlier object.
class AnimationTest : public testing::Test {
protected:
  /// An object with a renderer and a flip-book of `count` frames at 0.1 s; starts in the next frame.
  Animation& flipBook(int count, bool repeat, bool destroyWhenFinish) {
    sprites = frames(count);
    object = driver.runtime().createObject("Effect");
    renderer = object->AddComponent<SpriteRenderer>();
    auto* a = object->AddComponent<Animation>();
    // The component has not run yet, so a test may still change these fields before its first
    // step, as the 0.025 s test does.
    a->sprites = sprites;
    a->durationOneFrame = 0.1f;
    a->repeat = repeat;
    a->destroyWhenFinish = destroyWhenFinish;
    return *a;
  }

  /// Index in `sprites` of the sprite shown, or -1.
  int shown() const {
    for (std::size_t i = 0; i < sprites.size(); ++i)
      if (renderer->sprite == sprites[i]) return static_cast<int>(i);
    return -1;
  }

  /// Steps for `seconds` and lists each change of the shown frame (the first one included).
  std::vector<int> framesShownFor(float seconds) {
    std::vector<int> seen;
    // Adding 0.5 rounds to the nearest step count, so 0.65 s gives 39 steps even if the float
    // division lands just under 39.
    for (int f = 0; f < static_cast<int>(seconds / kFrame + 0.5f) && object; ++f) {
      driver.step(1);
      // The step may have destroyed the object and its renderer with it, so shown() must not be
      // reached.
      if (!object) break;
      if (seen.empty() || seen.back() != shown()) seen.push_back(shown());
    }
    return seen;
  }

  // Members are destroyed in reverse order, so the two Refs go before the driver whose runtime
  // made the object.
  HeadlessDriver driver;
  std::vector<SpritePtr> sprites;
  Ref<GameObject> object;
  Ref<SpriteRenderer> renderer;
};

TEST_F(AnimationTest, OnePassThenDestroyedShowsEachFrameForItsDurationAndHoldsTheLast) {
  flipBook(4, /*repeat=*/false, /*destroyWhenFinish=*/true);
  std::vector<float> appeared; // game time at which each frame index first showed
  float destroyedAt = -1;
  // The 2 s limit ends the loop if the object stays alive; destroyedAt is then still -1 and the
  // last check fails.
  while (destroyedAt < 0 && platform::Time::time() < 2) {
    driver.step(1);
    // Frames are accepted strictly in order: index 2 counts only once 0 and 1 are listed, so a
    // skipped frame leaves the list short.
    if (!object) destroyedAt = platform::Time::time();
    else if (shown() == static_cast<int>(appeared.size())) appeared.push_back(platform::Time::time());
  }
  ASSERT_EQ(appeared.size(), 4u) << "every frame shows once";
  const float expected[] = {0, 0.1f, 0.2f, 0.3f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(appeared[i], expected[i], kFrame + 1e-4f) << "frame " << i;
  // The fourth frame appears at 0.3 s and is held for its own 0.1 s before the object goes.
  EXPECT_NEAR(destroyedAt, 0.4f, kFrame + 1e-4f);
}

TEST_F(AnimationTest, RepeatAndDestroyFlagsDecideWhatFollowsTheLastFrame) {
  struct Case {
    bool repeat, destroyWhenFinish;
    std::vector<int> shown;
    bool finished, destroyed;
  };
  // At six steps a sprite, 39 steps hold six changes (steps 6, 12, 18, 24, 30 and 36), hence seven
  // entries when the pass starts over.
  const Case cases[] = {
      {true, false, {0, 1, 2, 0, 1, 2, 0}, false, false},
      {true, true, {0, 1, 2, 0, 1, 2, 0}, false, false}, // a repeating pass never finishes
      {false, false, {0, 1, 2, 0, 1, 2, 0}, true, false}, // starts again, though finished
      {false, true, {0, 1, 2}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "repeat " << c.repeat << ", destroyWhenFinish " << c.destroyWhenFinish);
    Animation& a = flipBook(3, c.repeat, c.destroyWhenFinish);
    // The Ref turns false once the component is destroyed, which the plain reference cannot tell.
    const Ref<Animation> animation(&a);
    EXPECT_THAT(framesShownFor(0.65f), ElementsAreArray(c.shown));
    EXPECT_EQ(!object, c.destroyed);
    if (animation) {
      EXPECT_EQ(animation->isFinish, c.finished);
    }
    // The next case builds a new object in the same runtime, so this one is destroyed and a step
    // is run to clear it out.
    if (object) platform::Destroy(object.get());
    driver.step(1);
  }
}

TEST_F(AnimationTest, TimeBeyondAFramesDurationIsDropped) {
  // 0.025 s frames at 1/60 s steps: each change waits two whole steps, the overshoot is lost.
  Animation& a = flipBook(4, /*repeat=*/true, /*destroyWhenFinish=*/false);
  a.durationOneFrame = 0.025f;
  std::vector<int> perStep;
  for (int i = 0; i < 10; ++i) {
    driver.step(1);
    perStep.push_back(shown());
  }
  // The first step already counts for sprite 0: 1/60 s is short of 0.025 s and 2/60 s is past it,
  // so step 2 shows sprite 1. If the extra 0.0083 s were carried over, sprites would change more
  // often than every second step.
  EXPECT_THAT(perStep, ElementsAre(0, 1, 1, 2, 2, 3, 3, 0, 0, 1));
}

TEST_F(AnimationTest, SingleFrameNeverFinishesNorDestroysItsObject) {
  Animation& a = flipBook(1, /*repeat=*/false, /*destroyWhenFinish=*/true);
  driver.step(120);
  // Stops the test if the object is gone, because the reference to its component would dangle.
  ASSERT_TRUE(object);
  EXPECT_FALSE(a.isFinish);
  EXPECT_EQ(a.currentIndex, 0);
  EXPECT_EQ(shown(), 0);
}

TEST_F(AnimationTest, PausedFlipBookHoldsItsFrameAndResumesWhereItWas) {
  Animation& a = flipBook(3, /*repeat=*/true, /*destroyWhenFinish=*/false);
  driver.step(3);
  a.setRunning(false);
  driver.step(60);
  EXPECT_EQ(shown(), 0);
  a.setRunning(true);
  driver.step(2); // 5 frames of 1/60 s on frame 0 so far
  EXPECT_EQ(shown(), 0);
  driver.step(1);
  EXPECT_EQ(shown(), 1) << "the paused time must not count, the time before the pause must";
}

TEST_F(AnimationTest, NoSpritesIsLoggedAndDoesNothing) {
  std::vector<std::string> errors;
  platform::Log::forgetOnceKeys();
  platform::Log::setSink([&](platform::LogLevel level, const std::string& line) {
    if (level == platform::LogLevel::Error) errors.push_back(line);
  });
  Animation& a = flipBook(0, /*repeat=*/false, /*destroyWhenFinish=*/true);
  driver.step(60);
  // The sink captures the local vector by reference, so it is removed before an assertion can
  // leave the test.
  platform::Log::setSink({});
  ASSERT_TRUE(object);
  EXPECT_EQ(a.currentIndex, 0);
  EXPECT_EQ(renderer->sprite, nullptr);
  EXPECT_THAT(errors, ElementsAre(testing::HasSubstr("\"Effect\" has no sprites")));
}

TEST(ToolkitSceneData, FlipBookPathAndCloudLoadFromSceneData) {
  platform::Resources::setRoots({CD_TEST_DATA_DIR});
  HeadlessDriver driver;
  platform::ObjectTreeFile file;
  file.resourcePath = "Effects/Sparkle";
  file.file = "Effects/Sparkle.prefab.json";
  std::string error;
  ASSERT_TRUE(platform::parseJson(R"({"objects": [{"name": "Sparkle", "components": [
      {"type": "SpriteRenderer"},
      {"type": "Animation", "fields": {"sprites": ["Frames/red", "Frames/blue"], "durationOneFrame": 0.05,
                                       "repeat": true, "destroyWhenFinish": true}},
      {"type": "Bezier", "fields": {"vects": [[0, 0], [1, 2], [2, 0]], "dDuration": -1}},
      {"type": "Cloud"}]}]})",
                                  file.file, file.doc, error))
      << error;
  platform::BuildResult built = platform::buildObjectTree(driver.runtime(), file);
  // Put back ahead of the check on the build result, which on failure leaves the test at once.
  platform::Resources::setRoots(platform::Resources::defaultRoots());
  ASSERT_TRUE(built.ok()) << built.error;

  const GameObject& sparkle = *built.roots.front();
  const auto* animation = sparkle.GetComponent<Animation>();
  ASSERT_EQ(animation->sprites.size(), 2u);
  EXPECT_EQ(animation->sprites[1]->name, "Frames/blue");
  EXPECT_EQ(animation->durationOneFrame, 0.05f);
  EXPECT_TRUE(animation->repeat);
  EXPECT_TRUE(animation->destroyWhenFinish);
  const auto* path = sparkle.GetComponent<Bezier>();
  EXPECT_EQ(path->vects.size(), 3u);
  EXPECT_EQ(path->dDuration, -1);
  EXPECT_NE(sparkle.GetComponent<Cloud>(), nullptr);
}

} // namespace

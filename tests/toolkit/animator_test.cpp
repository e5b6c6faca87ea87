/*
 * Drives an Animator through a headless runtime and checks which sprite shows after each step, how
 * Play() switches states, and what an unknown state name does. The first fixture fills in the
 * states by code and turns the stepped frames into a run-length list, so a timing error shows up
 * as a changed count. The second builds the component from JSON, either to read back its fields
 * and play it or to compare the error for malformed input. Both change global state, the log sink
 * or the resource roots, and reset it in TearDown.
 */
#include "platform/render/animator.h"

#include "platform/app/headless_driver.h"
#include "platform/core/game_object.h"
#include "platform/core/json_util.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/scene_loader.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using platform::Animator;
using platform::AnimatorState;
using platform::GameObject;
using platform::HeadlessDriver;
using platform::Log;
using platform::LogLevel;
using platform::SpritePtr;
using platform::SpriteRenderer;
using testing::ElementsAre;
using testing::HasSubstr;

// The name goes to the texture and is what shown() later reads from the sprite, so each frame
// needs its own.
SpritePtr sprite(const std::string& name) {
  auto texture = platform::Texture::fromPixels(2, 2, std::vector<std::uint32_t>(4, 0xffffffffu), 1, name);
  return platform::Sprite::Create(texture, {0, 0, 2, 2}, {0.5f, 0.5f});
}

/// A racer-like object: "run" loops three frames at 10 fps, "jump" plays two frames at 10 fps once.
class AnimatorTest : public testing::Test {
protected:
  void SetUp() override {
    // A message that is logged once per key would stay silent if an earlier test had caused it, so
    // the keys are cleared first.
    Log::forgetOnceKeys();
    // The sink holds a pointer to this fixture and must not outlive it; TearDown replaces it with
    // an empty one.
    Log::setSink([this](LogLevel level, const std::string& line) {
      if (level == LogLevel::Error) errors.push_back(line);
    });
    GameObject* o = driver.runtime().createObject("Dog");
    renderer = o->AddComponent<SpriteRenderer>();
    animator = o->AddComponent<Animator>();
    // Order matters: "run" comes first, and the first state is the one that plays when
    // initialState is empty or unknown.
    animator->states = {{"run", {sprite("run0"), sprite("run1"), sprite("run2")}, 10, true},
                        {"jump", {sprite("jump0"), sprite("jump1")}, 10, false}};
  }
  void TearDown() override { Log::setSink({}); }

  std::string shown() const { return renderer->sprite ? renderer->sprite->name : "none"; }

  /// The frame shown after each of `frames` steps, run-length encoded: "run0 x6".
  std::vector<std::string> timeline(int frames) {
    std::vector<std::string> out;
    // No sprite name used here is empty, so the first step always opens a new run.
    std::string last;
    int count = 0;
    for (int i = 0; i < frames; ++i) {
      driver.step(1);
      if (shown() == last) {
        ++count;
        continue;
      }
      // The count is zero only ahead of the first run, when there is nothing to write out yet.
      if (count) out.push_back(last + " x" + std::to_string(count));
      last = shown();
      count = 1;
    }
    // Adds the run still open when the steps end. A sprite held across two calls is counted from
    // one again in the second call, which is why some expected lists start with "run1 x4".
    out.push_back(last + " x" + std::to_string(count));
    return out;
  }

  HeadlessDriver driver;
  SpriteRenderer* renderer = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> errors;
};

TEST_F(AnimatorTest, LoopingStateShowsEachFrameForOneFrameDurationAndWraps) {
  // 10 fps at 60 frames a second: six frames each, from the first one on.
  EXPECT_THAT(timeline(42), ElementsAre("run0 x6", "run1 x6", "run2 x6", "run0 x6", "run1 x6", "run2 x6", "run0 x6"));
  EXPECT_EQ(animator->currentState(), "run") << "no initial state: the first one plays";
}

TEST_F(AnimatorTest, NonLoopingStateHoldsItsLastFrame) {
  // Set before the first step, so that playback begins in this state.
  animator->initialState = "jump";
  // The second picture appears at step 7 and stays for the other 54 of the 60 steps instead of
  // wrapping to "jump0".
  EXPECT_THAT(timeline(60), ElementsAre("jump0 x6", "jump1 x54"));
}

TEST_F(AnimatorTest, PlayingAnotherStateRestartsItPlayingTheSameKeepsItsPhase) {
  driver.step(8); // run1, two frames in
  ASSERT_EQ(shown(), "run1");
  animator->Play("run");
  EXPECT_THAT(timeline(10), ElementsAre("run1 x4", "run2 x6")) << "playing the current state must not restart it";

  animator->Play("jump");
  EXPECT_EQ(shown(), "jump0") << "a switch shows the new state's first frame at once";
  EXPECT_EQ(animator->currentState(), "jump");
  // Showing "jump0" at once costs it no time: it still gets its full six steps.
  EXPECT_THAT(timeline(8), ElementsAre("jump0 x6", "jump1 x2"));

  // "run" was left on its third frame; coming back starts it from the first.
  animator->Play("run");
  EXPECT_THAT(timeline(7), ElementsAre("run0 x6", "run1 x1"));
}

TEST_F(AnimatorTest, UnknownStateIsLoggedOnceAndTheCurrentStateGoesOn) {
  driver.step(8);
  animator->Play("fly");
  animator->Play("fly");
  EXPECT_EQ(animator->currentState(), "run");
  EXPECT_THAT(timeline(10), ElementsAre("run1 x4", "run2 x6"));
  EXPECT_THAT(errors, ElementsAre(HasSubstr("\"Dog\" has no state \"fly\"")));
}

TEST_F(AnimatorTest, UnknownInitialStateIsLoggedAndTheFirstStatePlays) {
  animator->initialState = "swim";
  driver.step(1);
  EXPECT_EQ(animator->currentState(), "run");
  EXPECT_EQ(shown(), "run0");
  EXPECT_THAT(errors, ElementsAre(HasSubstr("no state \"swim\"")));
}

/// Animators read from scene data, with the test folder's pictures.
class AnimatorFileTest : public testing::Test {
protected:
  void SetUp() override {
    platform::Resources::setRoots({CD_TEST_DATA_DIR});
    Log::forgetOnceKeys();
  }
  void TearDown() override { platform::Resources::setRoots(platform::Resources::defaultRoots()); }

  /// Builds one object with an Animator whose fields are `fieldsJson`; the error, or "".
  std::string build(const std::string& fieldsJson, std::unique_ptr<GameObject>* out = nullptr) {
    // The document comes from the text below, and the name in file is what the error checks expect
    // in front of each message.
    platform::ObjectTreeFile file;
    file.resourcePath = "Prefabs/Dog";
    file.file = "Prefabs/Dog.prefab.json";
    std::string error;
    // fieldsJson must be a whole JSON object, since it is pasted in as the value of "fields".
    const std::string text = R"({"objects": [{"name": "Dog", "components": [{"type": "SpriteRenderer"},
        {"type": "Animator", "fields": )" + fieldsJson + "}]}]}";
    if (!platform::parseJson(text, file.file, file.doc, error)) return error;
    platform::BuildResult built = platform::buildObjectTree(driver.runtime(), file);
    // Ownership of the root passes to the caller; without out the object is freed together with
    // the build result.
    if (built.ok() && out) *out = std::move(built.roots.front());
    return built.error;
  }

  HeadlessDriver driver;
};

TEST_F(AnimatorFileTest, StatesAndInitialStateLoadFromSceneData) {
  std::unique_ptr<GameObject> dog;
  ASSERT_EQ(build(R"({"states": [
        {"name": "run", "frames": ["Frames/red", "Frames/green"], "fps": 8},
        {"name": "stunned", "frames": ["Frames/blue"], "loop": false}],
      "initialState": "stunned"})",
                  &dog),
            "");
  const auto* animator = dog->GetComponent<Animator>();
  ASSERT_EQ(animator->states.size(), 2u);
  const AnimatorState& run = animator->states[0];
  EXPECT_EQ(run.name, "run");
  ASSERT_EQ(run.frames.size(), 2u);
  EXPECT_EQ(run.frames[0]->name, "Frames/red");
  EXPECT_EQ(run.frames[1]->name, "Frames/green");
  EXPECT_EQ(run.fps, 8);
  EXPECT_TRUE(run.loop) << "states loop unless told otherwise";
  EXPECT_FALSE(animator->states[1].loop);

  // The runtime takes ownership here, so dog must not be used afterwards. The object has to be in
  // the runtime before a step can play its state.
  GameObject* placed = driver.runtime().adopt(std::move(dog));
  driver.step(1);
  EXPECT_EQ(placed->GetComponent<Animator>()->currentState(), "stunned");
  // "stunned" has a single frame and names no fps, so this picture is right whatever the default
  // rate is.
  EXPECT_EQ(placed->GetComponent<SpriteRenderer>()->sprite->name, "Frames/blue");
}

TEST_F(AnimatorFileTest, MalformedStatesAreRejectedWithTheirPlace) {
  struct Case {
    const char* fields;
    const char* error;
  };
  // Each input has one defect, and the expected text begins with the path to the offending
  // element, array indexes counted from 0. A repeated name is reported at the second state, not at
  // the one that defined it first.
  const Case cases[] = {
      {R"({"states": [{"frames": ["Frames/red"]}]})", "/states/0: a state needs a \"name\""},
      {R"({"states": [{"name": "run"}]})", "/states/0: a state needs \"frames\""},
      {R"({"states": [{"name": "run", "frames": []}]})", "/states/0/frames: a state needs at least one frame"},
      {R"({"states": [{"name": "run", "frames": ["Frames/red"], "fps": 0}]})", "/states/0/fps: expected frames per"},
      {R"({"states": [{"name": "run", "frames": ["Frames/red"], "speed": 2}]})", "/states/0/speed: unknown key"},
      {R"({"states": [{"name": "run", "frames": ["Frames/red"]}, {"name": "run", "frames": ["Frames/blue"]}]})",
       "/states/1/name: state \"run\" is already defined"},
      {R"({"states": {"name": "run"}})", "/states: expected an array"},
      {R"({"states": [{"name": "run", "frames": ["../secret"]}]})", "/states/0/frames/0: \"../secret\" is not a valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const std::string error = build(c.fields);
    EXPECT_THAT(error, HasSubstr("Prefabs/Dog.prefab.json: "));
    EXPECT_THAT(error, HasSubstr(c.error));
  }
}

} // namespace

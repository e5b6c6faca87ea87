/*
 * The tests drive a Runtime frame by frame and compare the exact sequence of hook calls its
 * components receive. Recorder components append one text line per hook to a log owned by the
 * fixture; a test spawns them, steps some frames, takes the lines written so far and matches them
 * against the expected list. Optional actions on a recorder let a test create, destroy or load
 * from inside a running hook. The log is reached through a static pointer that the fixture sets
 * and clears, so recorders write only while a fixture is alive. Scene tests add data roots and a
 * log sink, which are reset after the test.
 */
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iomanip>
#include <string>
#include <utility>
#include <vector>

using platform::Component;
using platform::GameObject;
using platform::Log;
using platform::LogLevel;
using platform::Ref;
using platform::Resources;
using platform::Runtime;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Delays in these tests become frame counts through this step: 0.1 s is 6 frames, 0.2 s is 12 and
// 0.5 s is 30.
constexpr float kFrame = 1.0f / 60.0f;
using Lines = std::vector<std::string>;

/// Writes "<label>.<hook>" for every hook it receives, and "<label>.freed" when its memory goes.
/// The label is the object's name; a second recorder on the same object is "<name>#2".
class LifecycleRecorder final : public Component {
public:
  // Static because scene loading also creates recorders, and no test code is there to hand those a
  // log. Null switches recording off.
  static inline Lines* log = nullptr;

  // Optional actions, run right after the hook's own line is written. An empty one is skipped.
  std::function<void()> onStart, onUpdate, onLateUpdate, onDestroy;

  // Reads the stored label_ instead of calling label(), which would have to go through the owning
  // object during teardown. A recorder whose label was never worked out writes "?.freed".
  ~LifecycleRecorder() override {
    if (log) log->push_back((label_.empty() ? "?" : label_) + ".freed");
  }

  // Works the label out on first use and then keeps it. The number counts recorders placed earlier
  // on the same object, so with one before it the result is "A#2". Keeping it matters: once the
  // first recorder is gone, a fresh count would turn "A#2" into "A" and mix up the two in the log.
  const std::string& label() {
    if (label_.empty()) {
      int earlier = 0;
      // Stops at this component, so later recorders don't count. Components of other types are
      // passed over by the cast.
      for (std::size_t i = 0; i < gameObject().componentCount() && &gameObject().componentAt(i) != this; ++i)
        if (dynamic_cast<LifecycleRecorder*>(&gameObject().componentAt(i))) ++earlier;
      label_ = gameObject().name() + (earlier ? "#" + std::to_string(earlier + 1) : "");
    }
    return label_;
  }

protected:
  void Awake() override { write("Awake"); }
  void OnEnable() override { write("OnEnable"); }
  void OnDisable() override { write("OnDisable"); }
  void Start() override { hook("Start", onStart); }
  void Update() override { hook("Update", onUpdate); }
  void LateUpdate() override { hook("LateUpdate", onLateUpdate); }
  void OnDestroy() override { hook("OnDestroy", onDestroy); }
  void OnApplicationFocus(bool hasFocus) override { write(hasFocus ? "Focus(true)" : "Focus(false)"); }

private:
  void write(const char* hook) {
    // The null test comes first, so with recording off no label is computed either.
    if (log) log->push_back(label() + "." + hook);
  }
  void hook(const char* name, const std::function<void()>& action) {
    // Written before the action runs, so whatever the action causes is logged after its cause: an
    // object made in Update gives "A.Update", then "B.Awake".
    write(name);
    if (action) action();
  }
  std::string label_;
};
CD_REGISTER_COMPONENT(LifecycleRecorder, "LifecycleRecorder");

/// Looks other objects of its scene up in Awake, the way game code wires itself.
class LifecycleSeeker final : public Component {
public:
  // Static results, because the seeker is created by the scene load and the test holds no pointer
  // to it.
  static inline bool sawLeaf = false;
  static inline bool sawRecorder = false;

protected:
  // Both results are taken at the moment of Awake. They are true only if the objects looked for
  // are already in the scene and can be found by then, whether or not they come later in the
  // scene's order.
  void Awake() override {
    sawLeaf = GameObject::Find("Target/Leaf") != nullptr;
    sawRecorder = platform::FindObjectOfType<LifecycleRecorder>() != nullptr;
  }
};
CD_REGISTER_COMPONENT(LifecycleSeeker, "LifecycleSeeker");

// Keeps one recorder's lines in their order, for tests where the interleaving with others is not
// the point. The dot in the prefix keeps "A" from matching "A#2.Update" and "Kept" from matching
// "KeptChild.Update".
Lines linesOf(const Lines& lines, const std::string& label) {
  Lines out;
  const std::string prefix = label + ".";
  for (const auto& l : lines)
    if (l.starts_with(prefix)) out.push_back(l);
  return out;
}

// The suffix test drops both "A.Update" and "A.LateUpdate", which leaves the lines that don't
// depend on how many frames ran.
Lines withoutUpdates(const Lines& lines) {
  Lines out;
  for (const auto& l : lines)
    if (!l.ends_with("Update")) out.push_back(l);
  return out;
}

// Gives the first position of the line, or -1 if it is absent. Since -1 sorts before any real
// position, an ordering check with this needs a separate check that the earlier line exists.
std::ptrdiff_t indexOf(const Lines& lines, const std::string& line) {
  auto it = std::find(lines.begin(), lines.end(), line);
  return it == lines.end() ? -1 : it - lines.begin();
}

class RuntimeLifecycle : public testing::Test {
protected:
  RuntimeLifecycle() { LifecycleRecorder::log = &log_; }
  // Runs before the members are destroyed. Recorders still alive are freed with the runtime after
  // this point and find a null log, so they write nothing.
  ~RuntimeLifecycle() override { LifecycleRecorder::log = nullptr; }

  // Adding the component to an active object already runs Awake and OnEnable, so those lines are
  // in the log on return. Calling label() covers the other case: under an inactive parent no hook
  // has run, and without it the destructor would have no name to write.
  LifecycleRecorder* spawn(const std::string& name, GameObject* parent = nullptr) {
    auto* rec = rt.createObject(name, parent)->AddComponent<LifecycleRecorder>();
    rec->label();
    return rec;
  }
  // Fixes the label while the earlier recorders are still on the object, so the number in "A#2" is
  // settled at once.
  LifecycleRecorder* addRecorder(GameObject& obj) {
    auto* rec = obj.AddComponent<LifecycleRecorder>();
    rec->label();
    return rec;
  }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) rt.frame(kFrame);
  }
  // Returns the lines since the last take and leaves log_ empty. The string list object itself
  // stays in place, so the recorders' static pointer remains valid.
  Lines take() { return std::exchange(log_, {}); }

  // Declared before the runtime, hence destroyed after it.
  Lines log_;
  Runtime rt;
};

// --- frame order -----------------------------------------------------------------------------

TEST_F(RuntimeLifecycle, CreationAwakensAtOnceAndStartsBeforeFirstUpdate) {
  spawn("A");
  // No frame has run yet, so both lines come from adding the component.
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable"));
  step();
  EXPECT_THAT(take(), ElementsAre("A.Start", "A.Update", "A.LateUpdate"));
  step();
  EXPECT_THAT(take(), ElementsAre("A.Update", "A.LateUpdate"));
}

TEST_F(RuntimeLifecycle, UpdatesThenLateUpdatesRunInHierarchyOrder) {
  GameObject& root = spawn("Root")->gameObject();
  GameObject& second = spawn("Second")->gameObject();
  // Made after "Second", yet they come before it: order follows the tree, not creation.
  GameObject& left = spawn("Left", &root)->gameObject();
  spawn("Right", &root);
  spawn("LeftLeaf", &left);
  // This frame holds the Start calls; it is run and its lines dropped so that the next one shows
  // only the two update passes.
  step();
  take();

  step();
  // Parents come before their children, and a whole subtree before the next sibling. The
  // LateUpdate pass begins only after the last Update.
  EXPECT_THAT(take(), ElementsAre("Root.Update", "Left.Update", "LeftLeaf.Update", "Right.Update", "Second.Update",
                                  "Root.LateUpdate", "Left.LateUpdate", "LeftLeaf.LateUpdate", "Right.LateUpdate",
                                  "Second.LateUpdate"));

  // Second becomes the last child of Left, which puts it after LeftLeaf and before Right.
  second.SetParent(&left);
  step();
  EXPECT_THAT(take(), ElementsAre("Root.Update", "Left.Update", "LeftLeaf.Update", "Second.Update", "Right.Update",
                                  "Root.LateUpdate", "Left.LateUpdate", "LeftLeaf.LateUpdate", "Second.LateUpdate",
                                  "Right.LateUpdate"))
      << "a reparented object updates at its new place in the tree from the next frame";
}

enum class Hook { Start, Update, LateUpdate };

// One way of making a component while a frame is running: the hook that makes it, where it is put,
// and the lines expected for that frame.
struct MidFrameCase {
  const char* name;
  Hook createdIn;
  bool onNewObject; // else a second component on the running object
  Lines firstFrame; // "X" stands for the new component
};

class RuntimeMidFrame : public RuntimeLifecycle, public testing::WithParamInterface<MidFrameCase> {};

// Puts the real label in place of the "X" marker, so one expected list serves both kinds of case:
// with "A#2", "X.Start" becomes "A#2.Start". Takes its list by value because it edits it.
Lines named(Lines lines, const std::string& x) {
  for (auto& l : lines)
    if (l.starts_with("X.")) l = x + l.substr(1);
  return lines;
}

TEST_P(RuntimeMidFrame, ComponentMadeInsideAFrameAwakensAtOnceAndStartsNextFrame) {
  const MidFrameCase& c = GetParam();
  LifecycleRecorder* a = spawn("A");
  take();
  bool made = false;
  // The action stays attached to A, and Update and LateUpdate run again in the second frame. The
  // flag limits it to one new component.
  auto make = [&] {
    if (made) return;
    made = true;
    if (c.onNewObject) spawn("B");
    else addRecorder(a->gameObject());
  };
  (c.createdIn == Hook::Start ? a->onStart : c.createdIn == Hook::Update ? a->onUpdate : a->onLateUpdate) = make;
  // A new object gets its own name, while a second recorder on A gets the numbered label.
  const std::string x = c.onNewObject ? "B" : "A#2";

  step();
  // Even a component made during the Start pass has to wait: its Start, Update and LateUpdate are
  // all absent from this frame.
  EXPECT_THAT(take(), testing::ElementsAreArray(named(c.firstFrame, x)));
  step();
  // X.Start precedes A.Update although X comes after A in the tree, because pending Starts run
  // before the update pass.
  EXPECT_THAT(take(), testing::ElementsAreArray(
                          named({"X.Start", "A.Update", "X.Update", "A.LateUpdate", "X.LateUpdate"}, x)));
}

// The expected lists differ only in where X.Awake and X.OnEnable fall, which is directly after the
// hook that made the component.
INSTANTIATE_TEST_SUITE_P(
    Hooks, RuntimeMidFrame,
    testing::Values(
        MidFrameCase{"ObjectInStart", Hook::Start, true,
                     {"A.Start", "X.Awake", "X.OnEnable", "A.Update", "A.LateUpdate"}},
        MidFrameCase{"ObjectInUpdate", Hook::Update, true,
                     {"A.Start", "A.Update", "X.Awake", "X.OnEnable", "A.LateUpdate"}},
        MidFrameCase{"ObjectInLateUpdate", Hook::LateUpdate, true,
                     {"A.Start", "A.Update", "A.LateUpdate", "X.Awake", "X.OnEnable"}},
        MidFrameCase{"ComponentInStart", Hook::Start, false,
                     {"A.Start", "X.Awake", "X.OnEnable", "A.Update", "A.LateUpdate"}},
        MidFrameCase{"ComponentInUpdate", Hook::Update, false,
                     {"A.Start", "A.Update", "X.Awake", "X.OnEnable", "A.LateUpdate"}},
        MidFrameCase{"ComponentInLateUpdate", Hook::LateUpdate, false,
                     {"A.Start", "A.Update", "A.LateUpdate", "X.Awake", "X.OnEnable"}}),
    [](const auto& info) { return std::string(info.param.name); });

// --- active and enabled ----------------------------------------------------------------------

TEST_F(RuntimeLifecycle, DeactivationPausesUpdatesAndStartRunsOnlyOnce) {
  GameObject& a = spawn("A")->gameObject();
  step();
  take();

  a.SetActive(false);
  EXPECT_THAT(take(), ElementsAre("A.OnDisable"));
  step(3);
  EXPECT_THAT(take(), IsEmpty()) << "an inactive object gets no Update";

  a.SetActive(true);
  // Only OnEnable returns on reactivation. Awake belongs to the first activation and is not
  // repeated.
  EXPECT_THAT(take(), ElementsAre("A.OnEnable"));
  step();
  EXPECT_THAT(take(), ElementsAre("A.Update", "A.LateUpdate")) << "no second Start";
}

TEST_F(RuntimeLifecycle, DeactivatedBeforeFirstFrameStartsWhenActiveAgain) {
  GameObject& a = spawn("A")->gameObject();
  // The object has already awakened, but its Start is still owed. It must be held back while
  // inactive and then delivered once, after the second OnEnable.
  a.SetActive(false);
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  step(2);
  EXPECT_THAT(take(), IsEmpty());

  a.SetActive(true);
  step();
  EXPECT_THAT(take(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));
}

TEST_F(RuntimeLifecycle, InactiveParentSilencesItsSubtree) {
  GameObject& parent = spawn("P")->gameObject();
  GameObject& child = spawn("C", &parent)->gameObject();
  step();
  take();

  parent.SetActive(false);
  // One call on the parent delivers OnDisable down the subtree, parent first.
  EXPECT_THAT(take(), ElementsAre("P.OnDisable", "C.OnDisable"));
  // The child's own flag is untouched; only its effective state follows the parent. This is what
  // lets the child come back, or stay off, when the parent is switched on again.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());
  step();
  EXPECT_THAT(take(), IsEmpty());

  child.SetActive(false); // under an inactive parent: nothing to deliver
  parent.SetActive(true);
  EXPECT_THAT(take(), ElementsAre("P.OnEnable")) << "the child stays off by its own flag";
  child.SetActive(true);
  EXPECT_THAT(take(), ElementsAre("C.OnEnable"));
}

// A way to get an object that has never been active, paired with the step that activates it. The
// object must be named "D", since the expected lines use that label.
struct DormantCase {
  const char* name;
  std::function<GameObject*(Runtime&)> make;  // an inactive object that has never been active
  std::function<void(GameObject&)> activate;
};

class RuntimeDormant : public RuntimeLifecycle, public testing::WithParamInterface<DormantCase> {};

TEST_P(RuntimeDormant, AwakeWaitsForFirstActivation) {
  GameObject* obj = GetParam().make(rt);
  // Added while the object is inactive, so unlike in the other tests this must not trigger Awake.
  addRecorder(*obj);
  EXPECT_THAT(take(), IsEmpty()) << "no hook may run before the object is first active";
  step(2);
  EXPECT_THAT(take(), IsEmpty());

  GetParam().activate(*obj);
  // Activation alone delivers both hooks, with no frame in between. Start still waits for the next
  // frame.
  EXPECT_THAT(take(), ElementsAre("D.Awake", "D.OnEnable"));
  step();
  EXPECT_THAT(take(), ElementsAre("D.Start", "D.Update", "D.LateUpdate"));
}

INSTANTIATE_TEST_SUITE_P(
    Ways, RuntimeDormant,
    testing::Values(
        DormantCase{"UnderInactiveParent",
                    [](Runtime& rt) {
                      GameObject* parent = rt.createObject("Parent");
                      // Switched off before D exists, so D is created inactive in the hierarchy
                      // although its own flag is on.
                      parent->SetActive(false);
                      return rt.createObject("D", parent);
                    },
                    [](GameObject& obj) { obj.parent()->SetActive(true); }},
        DormantCase{"AdoptedInactive",
                    [](Runtime& rt) {
                      auto detached = rt.createDetached("D");
                      // Switched off before adoption; otherwise D would enter the scene active.
                      detached->SetActive(false);
                      return rt.adopt(std::move(detached));
                    },
                    [](GameObject& obj) { obj.SetActive(true); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeLifecycle, DisabledComponentSkipsUpdatesUntilEnabled) {
  LifecycleRecorder* a = spawn("A");
  // Disabling comes after Awake and OnEnable but before the first frame, so Start is still pending
  // and has to wait until the component is enabled.
  a->setEnabled(false);
  EXPECT_THAT(take(), ElementsAre("A.Awake", "A.OnEnable", "A.OnDisable"));
  step(2);
  EXPECT_THAT(take(), IsEmpty());

  a->setEnabled(true);
  step();
  EXPECT_THAT(take(), ElementsAre("A.OnEnable", "A.Start", "A.Update", "A.LateUpdate"));

  a->setEnabled(false);
  step();
  EXPECT_THAT(take(), ElementsAre("A.OnDisable"));
  EXPECT_TRUE(a->gameObject().activeInHierarchy()) << "disabling a component leaves its object active";
}

TEST_F(RuntimeLifecycle, DisabledComponentStillAwakensOnActivation) {
  auto detached = rt.createDetached("A");
  detached->SetActive(false);
  auto* rec = detached->AddComponent<LifecycleRecorder>();
  // Disabled before the object was ever active. This separates the two conditions: Awake depends
  // on the object becoming active, while OnEnable and Start also need the component enabled.
  rec->setEnabled(false);
  GameObject* a = rt.adopt(std::move(detached));
  a->SetActive(true);
  EXPECT_THAT(take(), ElementsAre("A.Awake"));
  step();
  EXPECT_THAT(take(), IsEmpty());
}

// --- destruction -----------------------------------------------------------------------------

TEST_F(RuntimeLifecycle, DestroyedInUpdateGetsNoLaterHooksThatFrame) {
  LifecycleRecorder* a = spawn("A");
  LifecycleRecorder* b = spawn("B");
  LifecycleRecorder* c = spawn("C");
  step();
  take();

  // Handles rather than plain pointers, because B is freed by the end of the step and the test
  // needs to see when they turn null.
  Ref<GameObject> bObject(&b->gameObject());
  Ref<LifecycleRecorder> bRecorder(b);
  bool nullAtOnce = false;
  // A comes before B in the tree, so B is destroyed while its Update in this frame is still ahead.
  a->onUpdate = [&] {
    Destroy(bObject.get());
    nullAtOnce = !bObject && !bRecorder;
  };
  // This action is stored in the very component it destroys. It can finish only because the memory
  // is kept until the end of the frame.
  c->onUpdate = [&] { Destroy(&c->gameObject()); };

  step();
  const Lines lines = take();
  EXPECT_TRUE(nullAtOnce) << "handles must read null as soon as Destroy returns";
  EXPECT_THAT(linesOf(lines, "A"), ElementsAre("A.Update", "A.LateUpdate"));
  EXPECT_THAT(linesOf(lines, "B"), ElementsAre("B.OnDisable", "B.OnDestroy", "B.freed"))
      << "destroyed before its turn: no Update, no LateUpdate";
  EXPECT_THAT(linesOf(lines, "C"), ElementsAre("C.Update", "C.OnDisable", "C.OnDestroy", "C.freed"))
      << "destroyed itself in Update: no LateUpdate";
  EXPECT_LT(indexOf(lines, "A.LateUpdate"), indexOf(lines, "B.OnDestroy")) << "teardown waits for the end of the frame";
}

TEST_F(RuntimeLifecycle, DestroyingAParentTearsDownItsSubtree) {
  LifecycleRecorder* p = spawn("P");
  LifecycleRecorder* c = spawn("C", &p->gameObject());
  LifecycleRecorder* g = spawn("G", &c->gameObject());
  step();
  take();

  Ref<LifecycleRecorder> grandchild(g);
  bool subtreeGoneAtOnce = false;
  // The checks run inside the same Update as the Destroy call, so they show that handles, path
  // look-up and type look-up exclude the subtree well before it is torn down.
  p->onUpdate = [&] {
    Destroy(&p->gameObject());
    subtreeGoneAtOnce = !grandchild && GameObject::Find("P/C") == nullptr &&
                        rt.findObjectOfType<LifecycleRecorder>() == nullptr;
  };
  step();
  const Lines lines = take();
  EXPECT_TRUE(subtreeGoneAtOnce);
  EXPECT_THAT(linesOf(lines, "P"), ElementsAre("P.Update", "P.OnDisable", "P.OnDestroy", "P.freed"));
  EXPECT_THAT(linesOf(lines, "C"), ElementsAre("C.OnDisable", "C.OnDestroy", "C.freed"));
  EXPECT_THAT(linesOf(lines, "G"), ElementsAre("G.OnDisable", "G.OnDestroy", "G.freed"));
  EXPECT_EQ(rt.activeScene().rootCount(), 0u);
}

// Two destroy requests for the same target in a given order and timing. The teardown hooks must
// come out the same as for one request.
struct RepeatCase {
  const char* name;
  std::function<void(Runtime&, LifecycleRecorder&)> destroy;
};

class RuntimeRepeatedDestroy : public RuntimeLifecycle, public testing::WithParamInterface<RepeatCase> {};

TEST_P(RuntimeRepeatedDestroy, TearsDownOnce) {
  LifecycleRecorder* a = spawn("A");
  step();
  take();
  // The cases go on using the recorder after the first request. The reference still holds because
  // nothing is freed before a frame ends.
  GetParam().destroy(rt, *a);
  // 30 frames are 0.5 s, while the longest delay is 0.2 s, or 12 frames. A second teardown from
  // the later request would fall inside this span.
  step(30); // past every delay used below
  // Updates are filtered out because their number varies: with a delay A keeps updating for some
  // frames, without one it gets none.
  EXPECT_THAT(withoutUpdates(take()), ElementsAre("A.OnDisable", "A.OnDestroy", "A.freed"));
  EXPECT_EQ(rt.activeScene().rootCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Combinations, RuntimeRepeatedDestroy,
    testing::Values(
        RepeatCase{"ImmediateTwice",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     rt.destroy(a.gameObject());
                     rt.destroy(a.gameObject());
                   }},
        RepeatCase{"DelayedThenImmediate",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     rt.destroy(a.gameObject(), 0.2f);
                     rt.destroy(a.gameObject());
                   }},
        RepeatCase{"ImmediateThenDelayed",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     rt.destroy(a.gameObject());
                     rt.destroy(a.gameObject(), 0.2f);
                   }},
        RepeatCase{"DelayedTwice",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     rt.destroy(a.gameObject(), 0.1f);
                     rt.destroy(a.gameObject(), 0.2f);
                   }},
        RepeatCase{"ComponentThenObject",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     rt.destroy(a);
                     rt.destroy(a.gameObject());
                   }},
        RepeatCase{"ObjectThenComponent",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     rt.destroy(a.gameObject());
                     rt.destroy(a);
                   }},
        RepeatCase{"AgainFromOnDestroy",
                   [](Runtime& rt, LifecycleRecorder& a) {
                     // This request arrives while the object's teardown is already under way, and
                     // must not queue another.
                     a.onDestroy = [&rt, &a] { rt.destroy(a.gameObject()); };
                     rt.destroy(a.gameObject());
                   }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RuntimeLifecycle, DestroyFromOnDestroyTakesEffectSameFrame) {
  LifecycleRecorder* a = spawn("A");
  LifecycleRecorder* b = spawn("B");
  LifecycleRecorder* c = spawn("C");
  step();
  take();
  // Makes a chain: tearing down A destroys B, and tearing down B destroys C.
  a->onDestroy = [&] { Destroy(&b->gameObject()); };
  b->onDestroy = [&] { Destroy(&c->gameObject()); };

  rt.destroy(a->gameObject());
  // A single frame has to finish the whole chain, so teardown must also take up requests that
  // arrive while it is running.
  step();
  const Lines lines = take();
  // B and C were still alive during the update passes, so they get both updates before their
  // teardown. A was destroyed before the frame began.
  EXPECT_THAT(linesOf(lines, "B"), ElementsAre("B.Update", "B.LateUpdate", "B.OnDisable", "B.OnDestroy", "B.freed"));
  EXPECT_THAT(linesOf(lines, "C"), ElementsAre("C.Update", "C.LateUpdate", "C.OnDisable", "C.OnDestroy", "C.freed"));
  EXPECT_EQ(rt.activeScene().rootCount(), 0u);
}

TEST_F(RuntimeLifecycle, DelayedDestroyKeepsObjectUpdatingUntilDue) {
  LifecycleRecorder* a = spawn("A");
  step();
  take();
  Ref<GameObject> handle(&a->gameObject());

  rt.destroy(a->gameObject(), 0.5f); // 30 frames of 1/60 s
  // Covers frames 1 to 29. The 30th is stepped separately because it has the updates and the
  // teardown together.
  for (int frame = 1; frame < 30; ++frame) {
    step();
    ASSERT_TRUE(handle) << "gone after " << frame << " of 30 frames";
    ASSERT_THAT(take(), ElementsAre("A.Update", "A.LateUpdate")) << "frame " << frame;
  }
  step();
  EXPECT_THAT(take(), ElementsAre("A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy", "A.freed"))
      << "the 30th frame is the last";
  EXPECT_FALSE(handle);
}

// Game time is a sum of frame steps; the same delay must last the same number of frames
// whenever it starts, also late in a long session.
TEST_F(RuntimeLifecycle, DelayLastsTheSameFramesWheneverItStarts) {
  // The last column is the delay times 60: 0.25 s gives 15 frames and 2 s gives 120. Since 1/60
  // has no exact binary form, the summed time carries a rounding error that varies with the
  // starting frame, so a delay ending exactly on a frame could slip by one.
  const struct {
    int framesBefore;
    float delaySeconds;
    int framesAlive;
  } cases[] = {
      {0, 0.1f, 6},   {8, 0.1f, 6},   {24, 0.1f, 6},      {100, 0.25f, 15},
      {104, 0.5f, 30}, {40, 1.0f, 60}, {18000, 2.0f, 120}, {122698, 2.0f, 120}, // the last: half an hour in
  };
  for (const auto& c : cases) {
    Runtime fresh; // its clock starts at zero
    for (int i = 0; i < c.framesBefore; ++i) fresh.frame(kFrame);
    Ref<GameObject> handle(fresh.createObject("Timed"));
    fresh.destroy(*handle, c.delaySeconds);
    int alive = 0;
    // Allows one frame beyond the expected count. A delay that lasts too long then ends the loop
    // with a count one too high and fails, instead of looping on.
    while (handle && alive <= c.framesAlive) {
      fresh.frame(kFrame);
      ++alive;
    }
    EXPECT_EQ(alive, c.framesAlive) << "a delay of " << std::setprecision(3) << c.delaySeconds << " s started after "
                                    << c.framesBefore << " frames: expected " << c.framesAlive << " frames, got "
                                    << alive;
  }
}

TEST_F(RuntimeLifecycle, DestroyingAComponentLeavesItsObject) {
  LifecycleRecorder* first = spawn("A");
  // The second recorder has to be labelled while the first is present; it stays "A#2" after the
  // first is gone.
  LifecycleRecorder* second = addRecorder(first->gameObject());
  GameObject& a = first->gameObject();
  step();
  take();

  rt.destroy(*first);
  EXPECT_EQ(a.GetComponent<LifecycleRecorder>(), second) << "a destroyed component is not found any more";
  step();
  // The destroyed component gets no updates, yet its teardown comes after those of the other one
  // because it waits for the end of the frame.
  EXPECT_THAT(take(), ElementsAre("A#2.Update", "A#2.LateUpdate", "A.OnDisable", "A.OnDestroy", "A.freed"));
  EXPECT_EQ(a.componentCount(), 1u);

  rt.destroy(*second, 0.1f); // 6 frames
  // Five of the six frames: the component must still be counted. The next step is the sixth and
  // removes it.
  step(5);
  EXPECT_EQ(a.componentCount(), 1u);
  step();
  EXPECT_EQ(a.componentCount(), 0u);
  EXPECT_THAT(withoutUpdates(take()), ElementsAre("A#2.OnDisable", "A#2.OnDestroy", "A#2.freed"));
  // An object with no components left goes on existing.
  EXPECT_FALSE(a.isDestroyed());
}

TEST_F(RuntimeLifecycle, NeverActivatedObjectGetsNoTeardownHooks) {
  GameObject* parent = rt.createObject("Parent");
  parent->SetActive(false);
  // The recorder never awakens here, so its label comes from spawn.
  spawn("D", parent);
  rt.destroy(*parent);
  step();
  // OnDisable and OnDestroy answer an earlier OnEnable and Awake. As neither was delivered, only
  // the memory is freed.
  EXPECT_THAT(take(), ElementsAre("D.freed"));
}

// --- focus and look-ups ----------------------------------------------------------------------

TEST_F(RuntimeLifecycle, FocusReachesOnlyActiveEnabledComponents) {
  spawn("On");
  spawn("Off")->gameObject().SetActive(false);
  spawn("Disabled")->setEnabled(false);
  GameObject* parent = rt.createObject("Parent");
  spawn("Under", parent);
  parent->SetActive(false);
  take();

  rt.sendApplicationFocus(false);
  // No frame has run, so On has not started yet. Focus reaches it all the same, and without
  // causing Start.
  EXPECT_THAT(take(), ElementsAre("On.Focus(false)"));
  step();
  take();
  rt.sendApplicationFocus(true);
  EXPECT_THAT(take(), ElementsAre("On.Focus(true)"));
}

TEST_F(RuntimeLifecycle, FindObjectOfTypeSeesOnlyActiveObjects) {
  EXPECT_EQ(rt.findObjectOfType<LifecycleRecorder>(), nullptr);
  spawn("Off")->gameObject().SetActive(false);
  GameObject* parent = rt.createObject("Parent");
  LifecycleRecorder* under = spawn("Under", parent);
  parent->SetActive(false);
  EXPECT_EQ(platform::FindObjectOfType<LifecycleRecorder>(), nullptr) << "only inactive ones exist";

  LifecycleRecorder* on = spawn("On");
  EXPECT_EQ(platform::FindObjectOfType<LifecycleRecorder>(), on);
  // Destroying On leaves only inactive recorders, so the search must return null again before any
  // frame has cleaned up.
  rt.destroy(on->gameObject());
  EXPECT_EQ(platform::FindObjectOfType<LifecycleRecorder>(), nullptr) << "a destroyed object is gone at once";
  parent->SetActive(true);
  // Activation alone makes the component findable, with no frame needed.
  EXPECT_EQ(platform::FindObjectOfType<LifecycleRecorder>(), under);
}

TEST_F(RuntimeLifecycle, FindByPathSeesOnlyActiveObjects) {
  GameObject* canvas = rt.createObject("Canvas");
  GameObject* panel = rt.createObject("Panel", canvas);
  GameObject* button = rt.createObject("Button", panel);
  GameObject* hidden = rt.createObject("Hidden", canvas);
  GameObject* label = rt.createObject("Label", hidden);
  hidden->SetActive(false);
  // A second root with the same name: a search that settled on the first "Canvas" would never
  // reach Menu.
  GameObject* otherCanvas = rt.createObject("Canvas");
  GameObject* menu = rt.createObject("Menu", otherCanvas);
  GameObject* solo = rt.createObject("Solo");

  // "Panel/Button" gives null although both objects exist, because a path has to start at a root.
  // An inactive object is hidden, and so is what lies below it.
  const struct {
    const char* path;
    GameObject* expected;
  } cases[] = {
      {"Canvas/Panel/Button", button}, {"Solo", solo},
      {"Canvas/Menu", menu}, // the first "Canvas" has no Menu; the second does
      {"Canvas/Hidden", nullptr},      {"Canvas/Hidden/Label", nullptr},
      {"Canvas/Panel/Missing", nullptr}, {"Panel/Button", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    GameObject* got = GameObject::Find(c.path);
    EXPECT_EQ(got, c.expected) << "Find(\"" << c.path << "\"): expected "
                               << (c.expected ? c.expected->path() : "null") << ", got "
                               << (got ? got->path() : "null");
  }
  EXPECT_EQ(canvas->findChild("Hidden/Label"), label) << "a child look-up includes inactive objects";
}

// --- scenes ----------------------------------------------------------------------------------

class RuntimeSceneLoad : public RuntimeLifecycle {
protected:
  void SetUp() override { Resources::setRoots({CD_TEST_DATA_DIR}); }
  void TearDown() override {
    // The sinks set by these tests hold references to local lists that are gone by now. Dropping
    // the sink here comes before the runtime is destroyed, so nothing logged then can reach a dead
    // list.
    Log::setSink({});
    // The roots are shared by the whole process; without this, later tests would look in the test
    // data.
    Resources::setRoots(Resources::defaultRoots());
  }

  // Walks the roots directly and so also finds inactive ones, which GameObject::Find skips.
  // Returns null if no root has the name.
  GameObject* rootNamed(const std::string& name) {
    for (std::size_t i = 0; i < rt.activeScene().rootCount(); ++i)
      if (rt.activeScene().root(i).name() == name) return &rt.activeScene().root(i);
    return nullptr;
  }
};

TEST_F(RuntimeSceneLoad, KeptObjectsSurviveALoadAndOthersAreDestroyed) {
  LifecycleRecorder* kept = spawn("Kept");
  spawn("KeptChild", &kept->gameObject());
  spawn("Gone");
  // Only the root is marked, and its child is kept along with it.
  rt.dontDestroyOnLoad(kept->gameObject());
  step();
  take();

  // Only queues the load. The switch happens in the next frame.
  rt.LoadScene("LifecycleScene");
  EXPECT_TRUE(rt.hasPendingSceneLoad());
  step();
  const Lines lines = take();
  EXPECT_FALSE(rt.sceneLoadFailed());
  EXPECT_EQ(rt.activeScene().name(), "LifecycleScene");
  EXPECT_THAT(linesOf(lines, "Gone"), ElementsAre("Gone.OnDisable", "Gone.OnDestroy", "Gone.freed"));
  // No OnDisable, OnEnable or second Start: the load passes kept objects by, and they update once
  // in this frame as in any other.
  EXPECT_THAT(linesOf(lines, "Kept"), ElementsAre("Kept.Update", "Kept.LateUpdate"));
  EXPECT_THAT(linesOf(lines, "KeptChild"), ElementsAre("KeptChild.Update", "KeptChild.LateUpdate"));
  // The new scene awakens, starts and updates within the frame that loads it.
  EXPECT_THAT(linesOf(lines, "Loaded"),
              ElementsAre("Loaded.Awake", "Loaded.OnEnable", "Loaded.Start", "Loaded.Update", "Loaded.LateUpdate"));
  EXPECT_THAT(linesOf(lines, "LoadedChild"), ElementsAre("LoadedChild.Awake", "LoadedChild.OnEnable",
                                                         "LoadedChild.Start", "LoadedChild.Update",
                                                         "LoadedChild.LateUpdate"));
  EXPECT_LT(indexOf(lines, "Gone.OnDestroy"), indexOf(lines, "Loaded.Awake"))
      << "the old scene goes before the new one wakes";
  EXPECT_THAT(linesOf(lines, "Dormant"), IsEmpty()) << "an inactive scene object does not awaken";

  GameObject* dormant = rootNamed("Dormant");
  ASSERT_NE(dormant, nullptr);
  dormant->SetActive(true);
  EXPECT_THAT(take(), ElementsAre("Dormant.Awake", "Dormant.OnEnable"));
  step();
  EXPECT_THAT(linesOf(take(), "Kept"), ElementsAre("Kept.Update", "Kept.LateUpdate"));
}

TEST_F(RuntimeSceneLoad, SceneObjectsFindEachOtherInAwake) {
  // Statics keep their values between runs, so an old true could hide a failure.
  LifecycleSeeker::sawLeaf = LifecycleSeeker::sawRecorder = false;
  // Called outside a frame, the load completes before returning, so the seeker's Awake has already
  // run when the results are read.
  ASSERT_TRUE(rt.loadSceneNow("LifecycleSeekScene"));
  EXPECT_TRUE(LifecycleSeeker::sawLeaf) << "Find(\"Target/Leaf\") from an earlier root's Awake returned null";
  EXPECT_TRUE(LifecycleSeeker::sawRecorder) << "FindObjectOfType from an earlier root's Awake returned null";
}

TEST_F(RuntimeSceneLoad, LoadNowFromUpdateWaitsForTheNextFrame) {
  LifecycleRecorder* caller = spawn("Caller");
  spawn("Later");
  step();
  take();
  // Inside a frame the call still returns true, but the switch is put off. Replacing the scene
  // here would pull away the objects the update pass is working through.
  caller->onUpdate = [&] { EXPECT_TRUE(rt.loadSceneNow("LifecycleScene")); };
  step();
  const Lines lines = take();
  EXPECT_THAT(linesOf(lines, "Later"), ElementsAre("Later.Update", "Later.LateUpdate"))
      << "the rest of the frame still runs on the scene it started with";
  EXPECT_EQ(rt.activeScene().name(), "");
  // Keeps the next step from requesting the load again.
  caller->onUpdate = nullptr;
  step();
  EXPECT_EQ(rt.activeScene().name(), "LifecycleScene");
}

TEST_F(RuntimeSceneLoad, AStartThatFindsItsSceneCannotRunFailsTheLoadUnderTheScenesName) {
  ASSERT_TRUE(rt.loadSceneNow("LifecycleScene"));
  Lines errors;
  Log::setSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  LifecycleRecorder* needy = spawn("Needy");
  // Runs in the Start pass of the next step, after the load itself has succeeded. The failure is
  // therefore reported late, against the scene that is active by then.
  needy->onStart = [&] { rt.failSceneLoad("the track \"x\" is missing"); };
  EXPECT_FALSE(rt.sceneLoadFailed());
  step();
  // Detached before the local list it writes to goes out of scope.
  Log::setSink(nullptr);
  EXPECT_TRUE(rt.sceneLoadFailed()) << "expected the load counted as failed, so that the run exits 1";
  EXPECT_THAT(errors, ElementsAre("scene \"LifecycleScene\" cannot run: the track \"x\" is missing"));
}

// A scene that cannot be loaded and the way it is requested. Both ways must leave the same state
// behind.
struct FailedLoadCase {
  const char* name;
  const char* scene;
  bool deferred; // through LoadScene and the next frame, else loadSceneNow
};

class RuntimeFailedLoad : public RuntimeSceneLoad, public testing::WithParamInterface<FailedLoadCase> {};

TEST_P(RuntimeFailedLoad, KeepsTheCurrentScene) {
  const FailedLoadCase& c = GetParam();
  spawn("Here");
  step();
  take();
  Lines errors;
  Log::setSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  EXPECT_FALSE(rt.sceneLoadFailed());

  if (c.deferred) {
    // This call gives no result to check, so a failure shows only in the flag and the log after
    // the frame.
    rt.LoadScene(c.scene);
    step();
  } else {
    // The direct call also reports the failure in its return value. The step after it shows that
    // the old scene still runs.
    EXPECT_FALSE(rt.loadSceneNow(c.scene));
    step();
  }
  const Lines lines = take();
  EXPECT_TRUE(rt.sceneLoadFailed());
  EXPECT_FALSE(rt.hasPendingSceneLoad());
  EXPECT_EQ(rt.activeScene().name(), "");
  // The old scene gets its normal updates in the frame of the failed load and no teardown hooks,
  // so it must not be taken down before the new one is known to be good.
  EXPECT_THAT(linesOf(lines, "Here"), ElementsAre("Here.Update", "Here.LateUpdate"));
  EXPECT_THAT(linesOf(lines, "Partial"), IsEmpty()) << "no hook runs on a half-built scene";
  EXPECT_NE(GameObject::Find("Here"), nullptr);
  // Asks only that some error names the scene, leaving room for further error lines.
  EXPECT_THAT(errors, testing::Contains(testing::HasSubstr(c.scene)));
}

INSTANTIATE_TEST_SUITE_P(Files, RuntimeFailedLoad,
                         testing::Values(FailedLoadCase{"MissingDeferred", "LifecycleMissing", true},
                                         FailedLoadCase{"MissingNow", "LifecycleMissing", false},
                                         FailedLoadCase{"BrokenDeferred", "LifecycleBrokenScene", true},
                                         FailedLoadCase{"BrokenNow", "LifecycleBrokenScene", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

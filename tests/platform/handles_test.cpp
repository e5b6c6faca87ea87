/*
 * Tests that a handle to a game object or component reads null from the moment its target is
 * destroyed, and still finds it after changes that leave it alive. A probe component sets a
 * fixture flag when its memory is released, which lets a test tell a handle going null from the
 * memory going. The first table of cases destroys, deactivates or moves objects and checks the
 * handles before and after a frame. The second loads a scene with the objects kept or not, and the
 * last test loads the same scene twice.
 */
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/runtime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using platform::Component;
using platform::GameObject;
using platform::Ref;
using platform::Resources;
using platform::Runtime;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// Tells the test when its memory is released.
class HandleProbe final : public Component {
public:
  // Stays null for a probe that a scene creates, and then its destructor reports nothing. Whatever
  // it points to must outlive the probe.
  bool* freed = nullptr;
  ~HandleProbe() override {
    if (freed) *freed = true;
  }
};
// Registered by name so that a scene can contain one, as the reload test expects of its Fresh
// object.
CD_REGISTER_COMPONENT(HandleProbe, "HandleProbe");

class Handles : public testing::Test {
protected:
  // All probes made here share one flag, so it can tell that a probe went but not which one.
  HandleProbe* probe(GameObject& obj) {
    auto* p = obj.AddComponent<HandleProbe>();
    p->freed = &freed;
    return p;
  }
  bool freed = false; // declared before the runtime: probes it still owns write here as it goes
  Runtime rt;
};

struct ReleaseCase {
  const char* name;
  std::function<void(Runtime&, GameObject& parent, GameObject& child)> act; // the refs point at `child`
  // True means the handle must read null. The two flags differ when just the component is
  // destroyed, since its object stays.
  bool objectGone;
  bool componentGone;
};

class HandleRelease : public Handles, public testing::WithParamInterface<ReleaseCase> {};

TEST_P(HandleRelease, RefReadsNullFromTheMomentItsTargetIsDestroyed) {
  const ReleaseCase& c = GetParam();
  GameObject* parent = rt.createObject("Parent");
  GameObject* child = rt.createObject("Child", parent);
  HandleProbe* p = probe(*child);
  rt.frame(kFrame);

  Ref<GameObject> objectRef(child);
  Ref<HandleProbe> componentRef(p);
  // Made from another handle and typed to the base class, it must still go null together with the
  // original.
  Ref<Component> baseRef(componentRef);
  c.act(rt, *parent, *child);

  for (const char* when : {"at once", "after the frame"}) {
    SCOPED_TRACE(when);
    EXPECT_EQ(objectRef == nullptr, c.objectGone);
    EXPECT_EQ(componentRef == nullptr, c.componentGone);
    EXPECT_EQ(baseRef == nullptr, c.componentGone);
    EXPECT_EQ(static_cast<bool>(componentRef), !c.componentGone);
    // The first pass checks right after the act, the second after this frame. Both passes together
    // advance about 0.033 seconds, far short of the one-second delay in DelayNotDue, so that
    // target must still be alive.
    rt.frame(kFrame);
  }
  EXPECT_EQ(freed, c.componentGone) << "memory goes at the end of the frame exactly when the handle reads null";
}

INSTANTIATE_TEST_SUITE_P(
    Targets, HandleRelease,
    testing::Values(
        ReleaseCase{"ObjectDestroyed", [](Runtime& rt, GameObject&, GameObject& child) { rt.destroy(child); }, true,
                    true},
        ReleaseCase{"ComponentDestroyed",
                    [](Runtime& rt, GameObject&, GameObject& child) { rt.destroy(child.componentAt(0)); }, false,
                    true},
        ReleaseCase{"ParentDestroyed", [](Runtime& rt, GameObject& parent, GameObject&) { rt.destroy(parent); },
                    true, true},
        ReleaseCase{"DelayNotDue", [](Runtime& rt, GameObject& parent, GameObject&) { rt.destroy(parent, 1.0f); },
                    false, false},
        ReleaseCase{"Deactivated", [](Runtime&, GameObject& parent, GameObject&) { parent.SetActive(false); },
                    false, false},
        ReleaseCase{"Reparented",
                    [](Runtime&, GameObject& parent, GameObject& child) {
                      // Detaching comes first: with the child still below its parent, the next
                      // line would close a cycle.
                      child.SetParent(nullptr);
                      parent.SetParent(&child);
                    },
                    false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Handles, EqualityComparesTargets) {
  GameObject* a = rt.createObject("A");
  GameObject* b = rt.createObject("B");
  HandleProbe* p = probe(*a);

  const Ref<GameObject> refA(a), alsoA(a), refB(b), none;
  EXPECT_TRUE(refA == alsoA);
  EXPECT_FALSE(refA == refB);
  EXPECT_TRUE(refA == a);
  EXPECT_TRUE(none == nullptr);
  EXPECT_FALSE(refA == none);

  const Ref<HandleProbe> probeRef(p);
  const Ref<Component> asBase = probeRef;
  EXPECT_TRUE(asBase == probeRef) << "a handle to a base type equals the handle it was made from";
  EXPECT_EQ(asBase.get(), static_cast<Component*>(p));

  rt.destroy(*a);
  EXPECT_TRUE(refA == nullptr);
  EXPECT_TRUE(refA == none) << "a handle to a destroyed object equals an empty one";
  EXPECT_FALSE(refA == refB);
  EXPECT_TRUE(asBase == nullptr) << "the component went with its object";
  // The raw pointer may still be used here because the memory stays until the frame below.
  EXPECT_TRUE(Ref<GameObject>(a) == nullptr) << "a handle made after Destroy reads null too";
  rt.frame(kFrame);
  EXPECT_TRUE(freed);
  // With the memory released, the handle must give null and not the old address.
  EXPECT_EQ(refA.get(), nullptr);
}

struct KeepCase {
  const char* name;
  bool keep;
  bool throughChild; // DontDestroyOnLoad on the child keeps its whole root
};

class HandleScenes : public Handles {
protected:
  // The roots are set on the class, not on this fixture's runtime, so TearDown has to restore the
  // defaults or later tests in the process would search the test data folder.
  void SetUp() override { Resources::setRoots({CD_TEST_DATA_DIR}); }
  void TearDown() override { Resources::setRoots(Resources::defaultRoots()); }
};

class HandleSceneLoad : public HandleScenes, public testing::WithParamInterface<KeepCase> {};

TEST_P(HandleSceneLoad, RefAcrossALoadFollowsWhetherItsTargetWasKept) {
  const KeepCase& c = GetParam();
  GameObject* root = rt.createObject("Root");
  GameObject* child = rt.createObject("Child", root);
  HandleProbe* p = probe(*child);
  // In KeptThroughChild the call names the child, yet the root has to survive as well.
  if (c.keep) rt.dontDestroyOnLoad(c.throughChild ? *child : *root);
  rt.frame(kFrame);

  const Ref<GameObject> rootRef(root), childRef(child);
  const Ref<HandleProbe> probeRef(p);
  ASSERT_TRUE(rt.loadSceneNow("HandleScene"));
  rt.frame(kFrame);

  EXPECT_EQ(freed, !c.keep);
  ASSERT_EQ(static_cast<bool>(rootRef), c.keep) << "handle to the root";
  ASSERT_EQ(static_cast<bool>(childRef), c.keep) << "handle to the child";
  ASSERT_EQ(static_cast<bool>(probeRef), c.keep) << "handle to the child's component";
  // The handles are followed just in the kept cases, after the asserts above have shown them to be
  // live. Kept objects move to the runtime's kept scene with their parent link intact.
  if (c.keep) {
    EXPECT_EQ(rootRef->scene(), &rt.keptScene());
    EXPECT_EQ(childRef->scene(), &rt.keptScene());
    EXPECT_EQ(childRef->parent(), rootRef.get());
    EXPECT_EQ(probeRef->GetComponent<HandleProbe>(), probeRef.get());
  }
}

INSTANTIATE_TEST_SUITE_P(Keeping, HandleSceneLoad,
                         testing::Values(KeepCase{"NotKept", false, false}, KeepCase{"KeptRoot", true, false},
                                         KeepCase{"KeptThroughChild", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HandleScenes, ReloadingASceneLeavesOldHandlesNull) {
  ASSERT_TRUE(rt.loadSceneNow("HandleScene"));
  const Ref<GameObject> first(GameObject::Find("Fresh"));
  ASSERT_TRUE(first);
  const Ref<HandleProbe> firstProbe(first->GetComponent<HandleProbe>());
  // The scene made this probe, not the fixture's helper, so the flag has to be attached by hand.
  firstProbe->freed = &freed;

  ASSERT_TRUE(rt.loadSceneNow("HandleScene"));
  const Ref<GameObject> second(GameObject::Find("Fresh"));
  // No frame runs after the second load, so the old objects and their memory must be gone by the
  // time it returns.
  EXPECT_FALSE(first) << "the object of the previous load is gone";
  EXPECT_FALSE(firstProbe);
  EXPECT_TRUE(freed);
  EXPECT_TRUE(second);
  // Both objects were found under the same name, but a handle follows one particular object, not
  // whatever carries its name now.
  EXPECT_FALSE(first == second);
}

} // namespace

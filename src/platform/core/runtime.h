#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/project_settings.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace platform {

/// A subsystem that lives as long as the runtime (the physics world, say), made on first use.
class RuntimeService {
public:
  virtual ~RuntimeService() = default;
};

/// Work done by a backend at its place in the frame (input sampling, physics, render).
struct FrameHooks {
  std::function<void()> sampleInput;           // step 2, after the input snapshot was cleared
  std::function<void(float)> fixedStep;        // step 4, once per physics step (seconds)
  /// Step 4's end: how far (0..1) the frame's time has run into the next physics step.
  std::function<void(float)> afterFixedSteps;
  std::function<void()> render;                // step 7
  std::function<void(bool)> focusChanged;      // before the components hear of a focus change
};

/// Owns every game object: the loaded scene and the kept scene. Runs frames in this order:
/// pending scene load, input, pending Starts, fixed steps, Update, LateUpdate, render,
/// end-of-frame destruction. One runtime is current at a time (game code's static helpers
/// such as Destroy or FindObjectOfType use it).
class Runtime {
public:
  explicit Runtime(ProjectSettings settings = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime* current();

  // Objects.
  /// New active object at the root of the loaded scene, or under `parent`.
  GameObject* createObject(std::string name, GameObject* parent = nullptr);
  /// An object outside every scene: no lifecycle hooks run until it is adopted.
  std::unique_ptr<GameObject> createDetached(std::string name);
  /// Places a detached object into the loaded scene (or under `parent`) and activates it.
  GameObject* adopt(std::unique_ptr<GameObject> detached, GameObject* parent = nullptr);
  /// Gone for handles at once (or after `delaySeconds`); freed at the end of that frame.
  void destroy(GameObject& object, float delaySeconds = 0);
  void destroy(Component& component, float delaySeconds = 0);
  void dontDestroyOnLoad(GameObject& object);
  /// First component of type T on an active object of a loaded scene (kept scene first).
  template <class T> T* findObjectOfType() const;
  /// Active object by absolute path ("Canvas/Panel/Button").
  GameObject* find(std::string_view path) const;

  // Scenes.
  /// Loads assets/Scenes/<name>.json at the start of the next frame.
  void LoadScene(std::string name);
  bool hasPendingSceneLoad() const { return !pendingScene_.empty(); }
  /// Builds a scene now; on failure logs the reason, keeps the current scene, returns false.
  /// Called during a frame it waits for the start of the next one, like LoadScene.
  bool loadSceneNow(const std::string& name);
  /// True once a scene load has failed (a headless run then exits non-zero).
  bool sceneLoadFailed() const { return sceneLoadFailed_; }
  /// A component of the loaded scene found that the scene cannot run (a resource it needs did
  /// not load): logs `reason` under the scene's name and counts as a failed scene load, so the
  /// run ends with a non-zero exit after this frame.
  void failSceneLoad(std::string_view reason);
  Scene& activeScene() { return *active_; }
  Scene& keptScene() { return *kept_; }

  // Frames.
  void frame(float deltaSeconds);
  FrameHooks& hooks() { return hooks_; }
  InputState& input() { return input_; }
  const InputState& input() const { return input_; }
  void sendApplicationFocus(bool hasFocus);
  /// Calls OnGUI on every started, active, enabled component (the renderer does, each frame).
  void sendGUI();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  const ProjectSettings& settings() const { return settings_; }
  /// Changes whenever objects or components are added, removed or reparented.
  std::uint64_t structureVersion() const { return structureVersion_; }
  /// How many times the frame lists (who gets Update, LateUpdate, OnGUI) were walked from the
  /// scene tree: only after the structure changed.
  std::uint64_t orderBuildCount() const { return orderBuildCount_; }

  /// The runtime's T, made with T(Runtime&) on first use; it outlives every scene object.
  template <class T> T& service() {
    auto& slot = services_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_unique<T>(*this);
    return static_cast<T&>(*slot);
  }
  template <class T> T* findService() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

private:
  friend class GameObject;
  friend class Component;

  struct Dying {
    Object* target;                              // valid while `life->exists`
    std::shared_ptr<detail::Lifeline> life;
    bool isObject;
    double dueTime;                              // seconds of game time
  };

  /// The tree changed in a way that moves components in the frame order (reparenting, moving
  /// between scenes, a scene load): the lists are walked again from the tree.
  void structureChanged() {
    orderRebuild_ = orderDirty_ = true;
    ++structureVersion_;
  }
  /// Objects came or went without components: the frame lists stay as they are.
  void objectsChanged() { ++structureVersion_; }
  /// The components of `object`'s subtree joined the tree (adopted with it).
  void componentsJoined(GameObject& object);
  /// `c` joined the tree: it is slotted into the frame lists at the next refresh.
  void componentJoined(Component& c);
  /// These components are about to be freed (with their objects or alone).
  void componentsLeaving(std::vector<Component*>& gone);
  void collectComponents(GameObject& object, std::vector<Component*>& out) const;
  /// Runs whichever of Awake, OnEnable and OnDisable the component's state now calls for.
  void syncComponent(Component& c);
  void queueStart(Component& c);
  void runPendingStarts();
  /// Brings the frame lists up to date: slots in joined components, or walks the tree again.
  void refreshOrder();
  void rebuildOrder();
  bool slotInJoined();
  /// The component nearest before `c` in hierarchy order that the list of `hook` holds (live,
  /// already slotted in), or null if none. Spends `budget` per object looked at (below zero:
  /// gave up).
  Component* listedBefore(const Component& c, std::uint8_t hook, int& budget) const;
  void collectOrder(const GameObject& object, std::vector<Component*>& out) const;
  void collectOrder(std::vector<Component*>& out) const;
  void callGUI(const std::vector<Component*>& list);
  /// Gives the frame's input to the screen overlay first; what it takes the scene never sees.
  void offerInputToOverlay(float deltaSeconds);
  void processDestruction(bool all);
  void freeBatch(const std::vector<Dying>& due);
  void freeComponent(Component& component);
  void destroyScene(Scene& scene);
  void markTreeDestroyed(GameObject& object);
  void deliverTeardown(GameObject& object);
  void deliverTeardown(Component& component);
  std::unique_ptr<GameObject> detach(GameObject& object);
  template <class T> static T* findIn(const GameObject& object);

  ProjectSettings settings_;
  std::map<std::type_index, std::unique_ptr<RuntimeService>> services_; // outlives the scenes below
  std::unique_ptr<Scene> kept_;
  std::unique_ptr<Scene> active_;
  std::string pendingScene_;
  bool sceneLoadFailed_ = false;
  bool quitRequested_ = false;
  FrameHooks hooks_;
  InputState input_;
  bool overlayHoldsPointer_ = false;             // a press the overlay took, until its release
  float fixedAccumulator_ = 0;
  double gameTime_ = 0;                          // seconds; Time::time() is its float copy
  bool inFrame_ = false;
  std::vector<Ref<Component>> pendingStarts_;
  std::vector<Dying> dying_;
  // Hierarchy order, each list holding only the components whose type overrides its hook;
  // rebuilt when the structure changed.
  std::vector<Component*> updateOrder_, lateUpdateOrder_, guiOrder_;
  std::vector<Component*> scratch_;              // a whole-tree walk, reused
  std::vector<Component*> joined_;               // in the tree, not yet in the lists
  std::size_t lastWalkSize_ = 0;                 // components met by the last walk of the tree
  bool orderDirty_ = true;                       // the lists need a refresh
  bool orderRebuild_ = true;                     // ... from the tree
  std::uint64_t structureVersion_ = 0;
  std::uint64_t orderBuildCount_ = 0;
};

template <class T> T* Runtime::findIn(const GameObject& object) {
  if (object.isDestroyed() || !object.activeInHierarchy()) return nullptr;
  if (T* t = object.GetComponent<T>()) return t;
  for (std::size_t i = 0; i < object.childCount(); ++i)
    if (T* t = findIn<T>(object.child(i))) return t;
  return nullptr;
}

template <class T> T* Runtime::findObjectOfType() const {
  for (const Scene* scene : {kept_.get(), active_.get()})
    for (std::size_t i = 0; i < scene->rootCount(); ++i)
      if (T* t = findIn<T>(scene->root(i))) return t;
  return nullptr;
}

// Game code's static helpers, over the current runtime.
void Destroy(GameObject* object, float delaySeconds = 0);
void Destroy(Component* component, float delaySeconds = 0);
void DontDestroyOnLoad(GameObject* object);
template <class T> T* FindObjectOfType() {
  Runtime* rt = Runtime::current();
  return rt ? rt->findObjectOfType<T>() : nullptr;
}

} // namespace platform

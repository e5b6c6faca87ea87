#include "platform/core/runtime.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/screen_overlay.h"
#include "platform/core/time.h"

namespace platform {
namespace {
// Live runtimes, newest last; the newest is current. Usually one; tests and tools may overlap two.
std::vector<Runtime*>& liveRuntimes() {
  static std::vector<Runtime*> live;
  return live;
}
constexpr int kMaxFixedStepsPerFrame = 8; // past this a slow frame drops physics time
// Past this many components joining between two frames, or once finding their places has
// looked at about twice as many objects as the last walk of the tree met components (at least
// this minimum), one walk is cheaper than slotting each in.
constexpr std::size_t kMaxSlottedJoins = 32;
constexpr std::size_t kMinSlotSearchBudget = 256;
} // namespace

Runtime::Runtime(ProjectSettings settings)
    : settings_(std::move(settings)), kept_(std::make_unique<Scene>("DontDestroyOnLoad")),
      active_(std::make_unique<Scene>("")) {
  liveRuntimes().push_back(this);
  Time::deltaTime_ = 0;
  Time::time_ = 0;
  Time::frameCount_ = 0;
  Time::fixedDeltaTime_ = settings_.fixedTimeStep;
}

Runtime::~Runtime() {
  destroyScene(*active_);
  destroyScene(*kept_);
  std::erase(liveRuntimes(), this);
}

Runtime* Runtime::current() { return liveRuntimes().empty() ? nullptr : liveRuntimes().back(); }

// --- objects ---------------------------------------------------------------------------------

std::unique_ptr<GameObject> Runtime::createDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(*this, std::move(name)));
}

GameObject* Runtime::createObject(std::string name, GameObject* parent) {
  return adopt(createDetached(std::move(name)), parent);
}

GameObject* Runtime::adopt(std::unique_ptr<GameObject> detached, GameObject* parent) {
  GameObject* obj = detached.get();
  if (parent && (parent->isDestroyed() || !parent->scene_)) parent = nullptr;
  if (parent) {
    obj->parent_ = parent;
    obj->setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(detached));
  } else {
    obj->parent_ = nullptr;
    obj->setSceneRecursive(active_.get());
    active_->roots_.push_back(std::move(detached));
  }
  obj->transform_.markDirty();
  objectsChanged();
  componentsJoined(*obj);
  obj->refreshActive(parent ? parent->activeInHierarchy_ : true);
  return obj;
}

std::unique_ptr<GameObject> Runtime::detach(GameObject& object) {
  auto& siblings = object.parent_ ? object.parent_->children_ : object.scene_->roots_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
  assert(it != siblings.end());
  std::unique_ptr<GameObject> owned = std::move(*it);
  siblings.erase(it);
  structureChanged();
  return owned;
}

void Runtime::dontDestroyOnLoad(GameObject& object) {
  // Only a root can be kept; a child is kept with its root, as the player would expect.
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  if (root->scene_ == kept_.get() || !root->scene_ || root->isDestroyed()) return;
  std::unique_ptr<GameObject> owned = detach(*root);
  root->setSceneRecursive(kept_.get());
  kept_->roots_.push_back(std::move(owned));
  structureChanged();
}

GameObject* Runtime::find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view first = path.substr(0, slash);
  for (const Scene* scene : {kept_.get(), active_.get()})
    for (const auto& root : scene->roots_) {
      if (root->isDestroyed() || !root->activeInHierarchy_ || root->name_ != first) continue;
      if (slash == std::string_view::npos) return root.get();
      GameObject* found = root->findChild(path.substr(slash + 1));
      if (found && found->activeInHierarchy_) return found;
    }
  return nullptr;
}

// --- lifecycle -------------------------------------------------------------------------------

void Runtime::syncComponent(Component& c) {
  if (c.isDestroyed()) return;
  if (!c.awoken_ && c.owner_->activeInHierarchy_) {
    c.awoken_ = true;
    c.Awake();
  }
  const bool shouldRun = c.isActiveAndEnabled() && c.awoken_;
  if (shouldRun && !c.enableDelivered_) {
    c.enableDelivered_ = true;
    c.OnEnable();
    queueStart(c);
  } else if (!shouldRun && c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
}

void Runtime::queueStart(Component& c) {
  if (c.started_ || c.startQueued_) return;
  c.startQueued_ = true;
  pendingStarts_.emplace_back(&c);
}

void Runtime::runPendingStarts() {
  // Starts queued while these run (objects made in a Start) wait for the next frame.
  std::vector<Ref<Component>> batch;
  batch.swap(pendingStarts_);
  for (auto& ref : batch) {
    Component* c = ref.get();
    if (!c) continue;
    c->startQueued_ = false;
    if (!c->started_ && c->enableDelivered_) {
      c->started_ = true;
      c->Start();
    }
  }
}

void Runtime::destroy(GameObject& object, float delaySeconds) {
  if (object.isDestroyed()) return;
  if (delaySeconds > 0) {
    dying_.push_back({&object, object.lifeline(), true, gameTime_ + delaySeconds});
    return;
  }
  markTreeDestroyed(object);
  dying_.push_back({&object, object.lifeline(), true, -std::numeric_limits<double>::infinity()});
  objectsChanged(); // the frame lists skip destroyed components until they are freed
}

void Runtime::destroy(Component& component, float delaySeconds) {
  if (component.isDestroyed()) return;
  const double due = delaySeconds > 0 ? gameTime_ + delaySeconds : -std::numeric_limits<double>::infinity();
  if (delaySeconds <= 0) component.markDestroyed();
  dying_.push_back({&component, component.lifeline(), false, due});
  objectsChanged();
}

void Runtime::markTreeDestroyed(GameObject& object) {
  object.markDestroyed();
  for (auto& c : object.components_) c->markDestroyed();
  for (auto& child : object.children_) markTreeDestroyed(*child);
}

void Runtime::deliverTeardown(Component& c) {
  if (c.destroyDelivered_) return;
  c.destroyDelivered_ = true;
  if (c.enableDelivered_) {
    c.enableDelivered_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
}

void Runtime::deliverTeardown(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) deliverTeardown(*object.components_[i]);
  for (std::size_t i = 0; i < object.children_.size(); ++i) deliverTeardown(*object.children_[i]);
}

void Runtime::processDestruction(bool all) {
  // Teardown hooks may destroy more; keep going until nothing due is left.
  for (int round = 0; round < 64; ++round) {
    std::vector<Dying> due;
    // Due times and the clock are rounded to float; a quarter frame absorbs that, so that a
    // delay of 0.5 s is 30 frames at 60 per second whenever it starts.
    const double slack = Time::deltaTime() * 0.25;
    auto notDue = [&](const Dying& d) { return !all && d.dueTime > gameTime_ + slack; };
    auto split = std::stable_partition(dying_.begin(), dying_.end(), notDue);
    due.assign(std::make_move_iterator(split), std::make_move_iterator(dying_.end()));
    dying_.erase(split, dying_.end());
    if (due.empty()) return;
    for (const Dying& d : due) {
      if (!d.life->exists) continue;
      if (d.isObject) {
        auto& obj = *static_cast<GameObject*>(d.target);
        markTreeDestroyed(obj);
        deliverTeardown(obj);
      } else {
        auto& c = *static_cast<Component*>(d.target);
        c.markDestroyed();
        deliverTeardown(c);
      }
    }
    freeBatch(due);
  }
  Log::error("destruction did not settle after 64 rounds; ", dying_.size(), " objects left for the next frame");
}

void Runtime::freeBatch(const std::vector<Dying>& due) {
  // One pass per sibling list instead of a search per object: freeing 10,000 roots stays linear.
  std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
  std::vector<Component*> gone;
  for (const Dying& d : due)
    if (d.life->exists && d.isObject) static_cast<GameObject*>(d.target)->freePending_ = true;
  for (const Dying& d : due) {
    if (!d.life->exists) continue;
    if (!d.isObject) {
      freeComponent(*static_cast<Component*>(d.target));
      continue;
    }
    auto& obj = *static_cast<GameObject*>(d.target);
    bool ancestorGoes = false;
    for (GameObject* p = obj.parent_; p && !ancestorGoes; p = p->parent_) ancestorGoes = p->freePending_;
    if (ancestorGoes) continue; // freed with its ancestor
    if (!obj.scene_ && !obj.parent_) {
      obj.freePending_ = false;
      Log::error("cannot free ", quotedForLog(obj.name_), ": it is not in a scene");
      continue;
    }
    lists.push_back(obj.parent_ ? &obj.parent_->children_ : &obj.scene_->roots_);
    // Now, not after the loop: a component of this object may be freed alone further down.
    gone.clear();
    collectComponents(obj, gone);
    componentsLeaving(gone);
  }
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  for (auto* list : lists) std::erase_if(*list, [](const auto& o) { return o->freePending_; });
  objectsChanged();
}

void Runtime::freeComponent(Component& component) {
  auto& list = component.owner_->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
  if (it == list.end()) return;
  std::vector<Component*> gone{&component};
  componentsLeaving(gone);
  list.erase(it);
  objectsChanged();
}

void Runtime::destroyScene(Scene& scene) {
  for (int round = 0; round < 8 && !scene.roots_.empty(); ++round) {
    for (auto& root : scene.roots_) markTreeDestroyed(*root);
    for (std::size_t i = 0; i < scene.roots_.size(); ++i) deliverTeardown(*scene.roots_[i]);
    std::erase_if(joined_, [&](const Component* c) { return c->owner_->scene_ == &scene; });
    std::vector<std::unique_ptr<GameObject>> doomed;
    doomed.swap(scene.roots_);
    doomed.clear();
  }
  // The lists held this scene's components too; they are walked again before any use.
  updateOrder_.clear();
  lateUpdateOrder_.clear();
  guiOrder_.clear();
  structureChanged();
}

// --- scenes ----------------------------------------------------------------------------------

void Runtime::LoadScene(std::string name) { pendingScene_ = std::move(name); }

bool Runtime::loadSceneNow(const std::string& name) {
  if (inFrame_) {
    // The frame is walking the current scene; swapping it now would pull it from under the loop.
    pendingScene_ = name;
    return true;
  }
  BuildResult built = buildSceneFile(*this, name);
  if (!built.ok()) {
    Log::error("scene ", quotedForLog(name), " not loaded: ", built.error);
    sceneLoadFailed_ = true;
    return false;
  }
  destroyScene(*active_);
  // Objects whose teardown was pending belonged to the old scene or are kept; drop the former.
  std::erase_if(dying_, [](const Dying& d) { return !d.life->exists; });
  active_ = std::make_unique<Scene>(name);
  std::vector<GameObject*> roots;
  for (auto& root : built.roots) {
    root->setSceneRecursive(active_.get());
    root->transform_.markDirty();
    roots.push_back(root.get());
    active_->roots_.push_back(std::move(root));
  }
  structureChanged();
  // Flags of the whole scene first, hooks second: an Awake can look up any object of its scene,
  // not only those of its own root.
  std::vector<GameObject*> changed;
  for (GameObject* root : roots)
    if (!root->isDestroyed()) root->flagActive(true, changed);
  for (GameObject* o : changed)
    for (std::size_t i = 0; i < o->components_.size(); ++i) syncComponent(*o->components_[i]);
  return true;
}

void Runtime::failSceneLoad(std::string_view reason) {
  Log::error("scene ", quotedForLog(active_->name()), " cannot run: ", reason);
  sceneLoadFailed_ = true;
}

// --- frames ----------------------------------------------------------------------------------

void Runtime::collectOrder(const GameObject& object, std::vector<Component*>& out) const {
  for (auto& c : object.components_) out.push_back(c.get());
  for (auto& child : object.children_) collectOrder(*child, out);
}

void Runtime::collectOrder(std::vector<Component*>& out) const {
  out.clear();
  for (const Scene* scene : {kept_.get(), active_.get()})
    for (auto& root : scene->roots_) collectOrder(*root, out);
}

void Runtime::collectComponents(GameObject& object, std::vector<Component*>& out) const {
  for (auto& c : object.components_) out.push_back(c.get());
  for (auto& child : object.children_) collectComponents(*child, out);
}

void Runtime::componentsJoined(GameObject& object) {
  for (auto& c : object.components_) componentJoined(*c);
  for (auto& child : object.children_) componentsJoined(*child);
}

void Runtime::componentJoined(Component& c) {
  orderDirty_ = true;
  if (orderRebuild_ || c.joinPending_) return; // a walk of the tree will find it
  if (joined_.size() >= kMaxSlottedJoins) {
    for (Component* j : joined_) j->joinPending_ = false;
    joined_.clear();
    orderRebuild_ = true;
    return;
  }
  c.joinPending_ = true;
  joined_.push_back(&c);
}

void Runtime::componentsLeaving(std::vector<Component*>& gone) {
  if (gone.empty()) return;
  std::uint8_t hooks = 0;
  for (Component* c : gone) {
    hooks |= c->frameHooks_;
    if (c->joinPending_) {
      c->joinPending_ = false;
      std::erase(joined_, c);
    }
  }
  if (orderRebuild_) return;
  // Compared by address only: the memory goes right after this.
  auto drop = [&](std::vector<Component*>& list, std::uint8_t hook) {
    if (!(hooks & hook)) return;
    if (gone.size() <= 8) { // the usual case: an effect or two finishing
      for (Component* c : gone)
        if (c->frameHooks_ & hook)
          if (auto it = std::find(list.begin(), list.end(), c); it != list.end()) list.erase(it);
      return;
    }
    std::erase_if(list, [&](Component* c) { return std::binary_search(gone.begin(), gone.end(), c); });
  };
  if (gone.size() > 8) std::sort(gone.begin(), gone.end());
  drop(updateOrder_, Component::UpdateHook);
  drop(lateUpdateOrder_, Component::LateUpdateHook);
  drop(guiOrder_, Component::GUIHook);
}

namespace {
/// The last component of `object`'s subtree, in hierarchy order, that passes `usable`. Each
/// object looked at costs one from `budget`; past zero the search stops with null.
template <class Usable> Component* lastInSubtree(const GameObject& object, const Usable& usable, int& budget) {
  if (--budget < 0) return nullptr;
  for (std::size_t i = object.childCount(); i-- > 0 && budget >= 0;)
    if (Component* c = lastInSubtree(object.child(i), usable, budget)) return c;
  for (std::size_t i = object.componentCount(); i-- > 0;)
    if (usable(object.componentAt(i))) return &object.componentAt(i);
  return nullptr;
}
} // namespace

Component* Runtime::listedBefore(const Component& c, std::uint8_t hook, int& budget) const {
  // Destroyed components are never called, so where they sit does not matter; skipping them
  // also skips joined ones that were destroyed before they were slotted in.
  auto usable = [hook](const Component& x) {
    return (x.frameHooks_ & hook) && !x.joinPending_ && !x.isDestroyed();
  };
  const GameObject* node = c.owner_;
  const auto& own = node->components_;
  auto self = std::find_if(own.rbegin(), own.rend(), [&](const auto& p) { return p.get() == &c; });
  if (self != own.rend())
    for (auto it = std::next(self); it != own.rend(); ++it)
      if (usable(**it)) return it->get();
  // Then back through earlier siblings' subtrees and up through the ancestors' own components.
  for (;;) {
    const auto& siblings = node->parent_ ? node->parent_->children_ : node->scene_->roots_;
    auto at = std::find_if(siblings.rbegin(), siblings.rend(), [&](const auto& p) { return p.get() == node; });
    for (auto it = at == siblings.rend() ? at : std::next(at); it != siblings.rend() && budget >= 0; ++it)
      if (Component* found = lastInSubtree(**it, usable, budget)) return found;
    if (!node->parent_ || budget < 0) break;
    node = node->parent_;
    for (auto it = node->components_.rbegin(); it != node->components_.rend(); ++it)
      if (usable(**it)) return it->get();
  }
  if (node->scene_ == active_.get())
    for (auto it = kept_->roots_.rbegin(); it != kept_->roots_.rend() && budget >= 0; ++it)
      if (Component* found = lastInSubtree(**it, usable, budget)) return found;
  return nullptr;
}

bool Runtime::slotInJoined() {
  std::vector<Component*> batch;
  batch.swap(joined_);
  // One at a time in the order they joined; those not slotted in yet are skipped as neighbours,
  // so each lands after whatever precedes it among those already in.
  int budget = static_cast<int>(std::min<std::size_t>(std::max(kMinSlotSearchBudget, 2 * lastWalkSize_), 1 << 30));
  for (Component* c : batch) {
    c->joinPending_ = false;
    if (c->isDestroyed()) continue;
    for (auto [hook, list] : {std::pair{Component::UpdateHook, &updateOrder_},
                              std::pair{Component::LateUpdateHook, &lateUpdateOrder_},
                              std::pair{Component::GUIHook, &guiOrder_}}) {
      if (!(c->frameHooks_ & hook)) continue;
      Component* before = listedBefore(*c, hook, budget);
      auto at = before ? std::find(list->begin(), list->end(), before) : list->begin();
      if (budget < 0 || (before && at == list->end())) {
        // Too far to look, or (never expected) the lists disagree with the tree: walk it.
        for (Component* rest : batch) rest->joinPending_ = false;
        return false;
      }
      list->insert(before ? std::next(at) : at, c);
    }
  }
  return true;
}

void Runtime::refreshOrder() {
  if (orderRebuild_ || (!joined_.empty() && !slotInJoined())) rebuildOrder();
  orderDirty_ = false;
}

void Runtime::rebuildOrder() {
  for (Component* c : joined_) c->joinPending_ = false;
  joined_.clear();
  collectOrder(scratch_);
  lastWalkSize_ = scratch_.size();
  updateOrder_.clear();
  lateUpdateOrder_.clear();
  guiOrder_.clear();
  for (Component* c : scratch_) {
    const std::uint8_t hooks = c->frameHooks_;
    if (hooks & Component::UpdateHook) updateOrder_.push_back(c);
    if (hooks & Component::LateUpdateHook) lateUpdateOrder_.push_back(c);
    if (hooks & Component::GUIHook) guiOrder_.push_back(c);
  }
  orderDirty_ = orderRebuild_ = false;
  ++orderBuildCount_;
}

void Runtime::frame(float deltaSeconds) {
  Time::deltaTime_ = deltaSeconds;
  // Summed in double: a float sum of frame steps drifts by whole frames within minutes, and
  // delays compared with it would end a frame late.
  gameTime_ += deltaSeconds;
  Time::time_ = static_cast<float>(gameTime_);

  if (!pendingScene_.empty()) {
    std::string name;
    name.swap(pendingScene_);
    loadSceneNow(name);
  }
  inFrame_ = true;

  input_.beginFrame();
  if (hooks_.sampleInput) hooks_.sampleInput();
  offerInputToOverlay(deltaSeconds);

  runPendingStarts();

  if (hooks_.fixedStep) {
    fixedAccumulator_ += deltaSeconds;
    int steps = 0;
    while (fixedAccumulator_ >= Time::fixedDeltaTime_ && steps < kMaxFixedStepsPerFrame) {
      hooks_.fixedStep(Time::fixedDeltaTime_);
      fixedAccumulator_ -= Time::fixedDeltaTime_;
      ++steps;
    }
    if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = 0;
    if (hooks_.afterFixedSteps)
      hooks_.afterFixedSteps(std::clamp(fixedAccumulator_ / Time::fixedDeltaTime_, 0.0f, 1.0f));
  }

  if (orderDirty_) refreshOrder();
  // Deletion waits for the end of the frame and the lists are rebuilt only at the next one, so
  // these pointers stay valid; components made meanwhile are not started yet and miss nothing.
  // State is re-read per call because earlier updates may disable or destroy later components.
  for (Component* c : updateOrder_)
    if (c->started_ && c->enableDelivered_ && !c->isDestroyed()) c->Update();
  for (Component* c : lateUpdateOrder_)
    if (c->started_ && c->enableDelivered_ && !c->isDestroyed()) c->LateUpdate();

  if (hooks_.render) hooks_.render();

  processDestruction(false);
  inFrame_ = false;
  ++Time::frameCount_;
}

void Runtime::offerInputToOverlay(float deltaSeconds) {
  ScreenOverlay* overlay = ScreenOverlay::current();
  if (!overlay || (!overlay->showing() && !overlayHoldsPointer_)) return;
  const bool taken = overlay->showing() && overlay->frame(input_, deltaSeconds);
  // A press taken by the overlay stays its own until the release, even if what was shown is
  // gone by then: the scene never sees a release without its press.
  if (taken && (input_.pointerWentDown() || input_.pointerHeld())) overlayHoldsPointer_ = true;
  const bool pointer = taken || overlayHoldsPointer_;
  if (overlayHoldsPointer_ && !input_.pointerHeld()) overlayHoldsPointer_ = false;
  if (pointer || taken) input_.hideFromGame(pointer, taken);
}

void Runtime::sendApplicationFocus(bool hasFocus) {
  if (hooks_.focusChanged) hooks_.focusChanged(hasFocus);
  // A local walk: the frame's own order list may be in use when this arrives mid-frame.
  std::vector<Component*> snapshot;
  collectOrder(snapshot);
  for (Component* c : snapshot)
    if (c->enableDelivered_ && !c->isDestroyed()) c->OnApplicationFocus(hasFocus);
}

void Runtime::sendGUI() {
  if (orderDirty_ && !inFrame_) refreshOrder();
  // Components that joined during this frame are not started yet: the list is complete for GUI.
  if (!orderRebuild_) return callGUI(guiOrder_);
  // Moved during this frame's updates: the frame keeps its lists; draw in the tree's order now.
  std::vector<Component*> snapshot;
  collectOrder(snapshot);
  ++orderBuildCount_;
  std::erase_if(snapshot, [](const Component* c) { return !(c->frameHooks_ & Component::GUIHook); });
  callGUI(snapshot);
}

void Runtime::callGUI(const std::vector<Component*>& list) {
  // By index over a fixed count: a GUI hook may add components, never free them.
  const std::size_t n = list.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c->started_ && c->enableDelivered_ && !c->isDestroyed()) c->OnGUI();
  }
}

// --- static helpers --------------------------------------------------------------------------

void Destroy(GameObject* object, float delaySeconds) {
  if (object && Runtime::current()) Runtime::current()->destroy(*object, delaySeconds);
}

void Destroy(Component* component, float delaySeconds) {
  if (component && Runtime::current()) Runtime::current()->destroy(*component, delaySeconds);
}

void DontDestroyOnLoad(GameObject* object) {
  if (object && Runtime::current()) Runtime::current()->dontDestroyOnLoad(*object);
}

} // namespace platform

/*
 * Builds and rearranges the object tree, keeping each object's cached active state and scene in
 * step with it. SetActive and SetParent both end in refreshActive, which settles the flags of the
 * subtree and then passes the components of changed objects to the runtime's syncComponent.
 * Attaching or enabling a component on an active object makes the same call directly.
 */
#include "platform/core/game_object.h"

#include <algorithm>

#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {

GameObject::GameObject(Runtime& runtime, std::string name) : runtime_(&runtime), name_(std::move(name)) {}

GameObject::~GameObject() = default;

Component* GameObject::attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  runtime_->objectsChanged();
  if (scene_) runtime_->componentJoined(*c);
  // On an inactive object the component just waits: refreshActive syncs it when the object becomes
  // active.
  if (activeInHierarchy_) runtime_->syncComponent(*c);
  return c;
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ComponentType* type = ComponentRegistry::instance().find(typeName);
  if (!type) {
    Log::error("no component type named ", quotedForLog(typeName));
    return nullptr;
  }
  return attach(type->create());
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || isDestroyed()) return;
  activeSelf_ = active;
  // A root counts as having an active parent. Outside a scene only the object's own flag changes.
  if (scene_) refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::flagActive(bool parentActive, std::vector<GameObject*>& changed) {
  const bool now = parentActive && activeSelf_;
  // Switching off a root with one child on and one already off records the root and the first
  // child; the second was inactive before and gets no sync.
  if (now != activeInHierarchy_) {
    activeInHierarchy_ = now;
    changed.push_back(this);
  }
  for (const auto& child : children_) child->flagActive(now, changed);
}

void GameObject::refreshActive(bool parentActive) {
  // Flags first, hooks second: every object of the subtree reads its final state in Awake.
  std::vector<GameObject*> changed;
  flagActive(parentActive, changed);
  // Walked by index with the size read each time, since a hook may add a component to this object
  // and reallocate the vector.
  for (GameObject* o : changed)
    for (std::size_t i = 0; i < o->components_.size(); ++i) runtime_->syncComponent(*o->components_[i]);
}

void GameObject::setSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (const auto& child : children_) child->setSceneRecursive(scene);
}

void GameObject::appendDetachedChild(std::unique_ptr<GameObject> child) {
  assert(!scene_ && !child->scene_ && !child->parent_);
  child->parent_ = this;
  child->transform_.markDirty();
  children_.push_back(std::move(child));
}

void GameObject::SetParent(GameObject* parent, bool keepWorld) {
  if (parent == parent_ || isDestroyed() || (parent && parent->isDestroyed())) return;
  // The walk starts at the new parent itself, so making an object its own parent is refused too.
  for (GameObject* p = parent; p; p = p->parent_)
    if (p == this) {
      Log::error("cannot make ", quotedForLog(name_), " a child of its own descendant ", quotedForLog(parent->name_));
      return;
    }
  if (!scene_ || (parent && !parent->scene_)) {
    Log::error("SetParent needs both objects in a scene (", quotedForLog(name_), ")");
    return;
  }
  // World values are read before detaching, while the old parent still determines them.
  const Vector3 worldPos = transform_.position();
  const float worldRot = transform_.rotationZ();
  const Vector3 worldScale = transform_.lossyScale();

  std::unique_ptr<GameObject> self = runtime_->detach(*this);
  if (parent) {
    parent_ = parent;
    setSceneRecursive(parent->scene_);
    parent->children_.push_back(std::move(self));
  } else {
    parent_ = nullptr;
    // A move to the root stays in the object's present scene; only the branch above can change it.
    scene_->roots_.push_back(std::move(self));
  }
  transform_.markDirty();
  if (keepWorld) {
    transform_.setPosition(worldPos);
    transform_.setRotationZ(worldRot);
    const Vector3 ps = parent ? parent->transform_.lossyScale() : Vector3{1, 1, 1};
    // World scale 6 under a parent of world scale 2 gives local scale 3. A parent axis of zero
    // keeps the world value instead of dividing.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    transform_.setLocalScale({div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
  }
  runtime_->structureChanged();
  // Comes last so that hooks it triggers see the new parent, scene and transform.
  refreshActive(parent ? parent->activeInHierarchy_ : true);
}

GameObject* GameObject::findChild(std::string_view path) const {
  const GameObject* at = this;
  while (!path.empty() && at) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    // The first living child of that name wins and the search never backtracks: if two children
    // are called A and only the second holds B, "A/B" finds nothing.
    for (const auto& c : at->children_)
      if (!c->isDestroyed() && c->name_ == name) {
        next = c.get();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  // Still at the start means the path was empty, which gives null and not this object.
  return const_cast<GameObject*>(at == this ? nullptr : at);
}

GameObject* GameObject::Find(std::string_view path) {
  Runtime* rt = Runtime::current();
  return rt ? rt->find(path) : nullptr;
}

std::string GameObject::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return !isDestroyed() && enabled_ && owner_->activeInHierarchy();
}

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled || isDestroyed()) return;
  enabled_ = enabled;
  if (owner_->activeInHierarchy()) owner_->runtime().syncComponent(*this);
}

const char* Component::typeName() const {
  // typeid on the object yields its most derived class, so a call through a Component pointer
  // still finds the real type.
  const ComponentType* type = ComponentRegistry::instance().find(typeid(*this));
  return type ? type->name.c_str() : "";
}

} // namespace platform

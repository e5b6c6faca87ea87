#pragma once
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace platform {

class Runtime;
class Scene;

/// A named node of a scene: active flag, object layer, transform, ordered children and
/// ordered components. Created through the runtime (or a scene or prefab file) and owned by
/// its parent, or by its scene when it is a root.
class GameObject final : public Object {
public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// Object layer index (names in the project settings).
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  std::size_t childCount() const { return children_.size(); }
  GameObject& child(std::size_t index) const { return *children_[index]; }
  /// Moves this object under `parent` (null: to the root of its scene). With `keepWorld` the
  /// world position, rotation and scale stay as they were.
  void SetParent(GameObject* parent, bool keepWorld = true);
  /// Child by relative path ("Panel/Button"), inactive ones included; null if absent.
  GameObject* findChild(std::string_view path) const;
  /// Active object by absolute path from a root of any loaded scene; null if absent.
  static GameObject* Find(std::string_view path);
  /// Path from the root, names joined by '/'.
  std::string path() const;
  /// Builds detached trees (scene and prefab files): both objects must be outside every scene.
  void appendDetachedChild(std::unique_ptr<GameObject> child);

  template <class T> T* AddComponent();
  /// Adds a component by its registered name; null if no such type is registered.
  Component* AddComponent(std::string_view typeName);
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  std::size_t componentCount() const { return components_.size(); }
  Component& componentAt(std::size_t index) const { return *components_[index]; }

  Scene* scene() const { return scene_; }
  Runtime& runtime() const { return *runtime_; }

private:
  friend class Runtime;
  friend class Scene;
  friend class Component;
  GameObject(Runtime& runtime, std::string name);

  Component* attach(std::unique_ptr<Component> component);
  void refreshActive(bool parentActive);
  void flagActive(bool parentActive, std::vector<GameObject*>& changed);
  void setSceneRecursive(Scene* scene);
  template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const;

  Runtime* runtime_; // the runtime outlives every object it made
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr; // owner, or null when a root of `scene_`
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false; // true once placed in a scene under active parents
  int layer_ = 0;
  bool freePending_ = false; // set while the end of the frame frees this object
  Transform transform_{*this};
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T> T* GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<T*>(attach(Component::make<T>()));
}

template <class T> T* GameObject::GetComponent() const {
  for (const auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T> void GameObject::collectInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (isDestroyed() || (!includeInactive && !activeInHierarchy_)) return;
  for (const auto& c : components_)
    if (!c->isDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  for (const auto& child : children_) child->collectInChildren(out, includeInactive);
}

template <class T> std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  collectInChildren(out, includeInactive);
  return out;
}

template <class T> T* GameObject::GetComponentInChildren(bool includeInactive) const {
  auto all = GetComponentsInChildren<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}

template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }

} // namespace platform

#pragma once
#include <cstdint>
#include <memory>
#include <type_traits>

#include "platform/core/object.h"

namespace platform {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// Behaviour attached to a game object. The runtime calls the hooks in the frame order of
/// docs/ARCHITECTURE.md; a hook runs only while the object is active in the hierarchy and the
/// component is enabled (Awake also for a disabled component, on first activation).
class Component : public Object {
public:
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  template <class T> T* GetComponent() const;

  /// Registered type name ("Camera", "GamePlay.GameScreen"), or "" for unregistered types.
  const char* typeName() const;

  /// The per-frame hooks a type overrides: the runtime lists only those for each frame.
  enum FrameHook : std::uint8_t { UpdateHook = 1, LateUpdateHook = 2, GUIHook = 4, AllFrameHooks = 7 };
  template <class T> static constexpr std::uint8_t frameHooksOf();
  /// A new T that knows which frame hooks it overrides (AddComponent and the registry use it).
  template <class T> static std::unique_ptr<T> make() {
    auto c = std::make_unique<T>();
    c->frameHooks_ = frameHooksOf<T>();
    return c;
  }
  std::uint8_t frameHooks() const { return frameHooks_; }

protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}
  /// Immediate-mode drawing (GUI::DrawTexture …), called once per rendered frame after Update.
  virtual void OnGUI() {}
  virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D& /*other*/) {}

private:
  friend class GameObject;
  friend class Runtime;
  friend class PhysicsWorld;

  GameObject* owner_ = nullptr; // set before Awake; the owner outlives its components
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableDelivered_ = false; // OnEnable has run without a matching OnDisable
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyDelivered_ = false;
  std::uint8_t frameHooks_ = AllFrameHooks; // a type made some other way is assumed to use all
  bool joinPending_ = false;                 // in the tree, waiting to join the runtime's frame lists
};

// `&T::Update` names Component::Update (reachable from here) unless T or a base between
// overrides it; an override that is protected or private is unreachable, which says the same.
#define CD_OVERRIDES_HOOK(T, hook)                                                                         \
  [] {                                                                                                    \
    if constexpr (requires { &T::hook; }) return !std::is_same_v<decltype(&T::hook), void (Component::*)()>; \
    else return true;                                                                                     \
  }()
template <class T> constexpr std::uint8_t Component::frameHooksOf() {
  static_assert(std::is_base_of_v<Component, T>);
  return static_cast<std::uint8_t>((CD_OVERRIDES_HOOK(T, Update) ? UpdateHook : 0) |
                                   (CD_OVERRIDES_HOOK(T, LateUpdate) ? LateUpdateHook : 0) |
                                   (CD_OVERRIDES_HOOK(T, OnGUI) ? GUIHook : 0));
}
#undef CD_OVERRIDES_HOOK

} // namespace platform

#pragma once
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
};

} // namespace platform

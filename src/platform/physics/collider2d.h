#pragma once
#include <cstdint>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Fixture;
class b2Body;

namespace platform {

class Rigidbody2D;
class PhysicsWorld;

/// A 2D collision shape. It belongs to the Rigidbody2D on its object or the nearest ancestor,
/// or to a static body of its own. Sizes are in the object's local units and follow its lossy
/// scale; fields may be changed at any time (the shape is rebuilt before the next physics step).
class Collider2D : public Component {
public:
  ~Collider2D() override;

  Vector2 offset;              // local units
  bool isTrigger = false;      // reports contacts without blocking
  std::string material;        // a physics material of the project settings; "" = default
  /// Colliders of the same non-zero group never touch each other, whatever their layers (the
  /// racers run through each other while bullets on their layers still hit them).
  int collisionGroup = 0;

  /// The body this collider moves with, or null for a static collider.
  Rigidbody2D* attachedRigidbody() const;

protected:
  void OnEnable() override;
  void OnDisable() override;

  /// Adds this collider's shape to `body`: centre and angle (radians) in the body's frame.
  virtual b2Fixture* makeFixture(b2Body& body, Vector2 centre, float angle, Vector2 scale, bool sensor,
                                 float friction, float restitution) = 0;
  /// The parameters the current fixture was built from differ from the fields now.
  virtual bool shapeChanged() const = 0;
  virtual void rememberShape() = 0;

private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  void build();
  void release();
  /// Forgets a fixture that its body took with it.
  void dropFixture() { fixture_ = nullptr; }
  /// The fields differ from those the fixture was built from.
  bool fieldsChanged() const {
    return shapeChanged() || offset != builtOffset_ || isTrigger != builtTrigger_ || material != builtMaterial_;
  }
  /// After the transform changed: the scale or the place on the body differs from the fixture's.
  bool placementChanged() const;
  /// The nearest enabled body above (or on) the object is not the one the fixture is on.
  bool bodyChanged() const;
  Vector3 relativeToBody() const;

  // What the fixture was built from, to see changes (the first few are read every step).
  std::uint32_t builtVersion_ = 0; // the transform's version then
  Vector2 builtOffset_;
  bool builtTrigger_ = false;
  bool onBody_ = false;            // built onto a Rigidbody2D's body (body_ was set)
  int builtLayer_ = 0;
  int builtGroup_ = 0;
  std::string builtMaterial_;
  Vector2 builtScale_;
  Vector3 builtRelative_;
  Vector3 staticPose_;             // world position and z rotation written to the static body
  b2Fixture* fixture_ = nullptr;   // owned by its body; null when not built
  b2Body* ownBody_ = nullptr;      // the static body made for a collider without a Rigidbody2D
  Ref<Rigidbody2D> body_;
  PhysicsWorld* world_ = nullptr;  // set while registered with the world
  int worldIndex_ = -1;            // place in the world's list of colliders
};

/// Axis-aligned box (before rotation), `size` in local units.
class BoxCollider2D : public Collider2D {
public:
  Vector2 size{1, 1};

protected:
  b2Fixture* makeFixture(b2Body& body, Vector2 centre, float angle, Vector2 scale, bool sensor, float friction,
                         float restitution) override;
  bool shapeChanged() const override { return size != builtSize_; }
  void rememberShape() override { builtSize_ = size; }

private:
  Vector2 builtSize_;
};

class CircleCollider2D : public Collider2D {
public:
  float radius = 0.5f; // local units

protected:
  b2Fixture* makeFixture(b2Body& body, Vector2 centre, float angle, Vector2 scale, bool sensor, float friction,
                         float restitution) override;
  bool shapeChanged() const override { return radius != builtRadius_; }
  void rememberShape() override { builtRadius_ = radius; }

private:
  float builtRadius_ = 0;
};

/// What a solid contact tells each side.
struct Collision2D {
  Ref<Collider2D> collider;       // the other side's collider
  Ref<Collider2D> otherCollider;  // this side's collider
  Ref<GameObject> gameObject;     // the other side's object
  Vector2 normal;                 // from this side towards the other
  Vector2 relativeVelocity;       // the other side's velocity minus this side's, world units per second
};

} // namespace platform

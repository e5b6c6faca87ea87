#pragma once
#include <bit>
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
  // Read only when something changed. Declared first so that what every physics step reads
  // (the fields below, what they were built from, and the subclass's size that follows) lies
  // together in memory.
  std::string builtMaterial_;
  Vector2 builtScale_;
  Vector3 builtRelative_;
  Vector3 staticPose_;             // world position and z rotation written to the static body
  b2Body* ownBody_ = nullptr;      // the static body made for a collider without a Rigidbody2D
  Ref<Rigidbody2D> body_;
  PhysicsWorld* world_ = nullptr;  // set while registered with the world
  int worldIndex_ = -1;            // place in the world's list of colliders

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
  /// `a` and `b` are the subclass's size or radius (the same twice for one value), watched.
  Collider2D(const float* a, const float* b) : shapeA_(a), shapeB_(b) {}
  void OnEnable() override;
  void OnDisable() override;

  /// Adds this collider's shape to `body`: centre and angle (radians) in the body's frame.
  virtual b2Fixture* makeFixture(b2Body& body, Vector2 centre, float angle, Vector2 scale, bool sensor,
                                 float friction, float restitution) = 0;

private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;
  void build();
  void release();
  /// Forgets a fixture that its body took with it.
  void dropFixture() { fixture_ = nullptr; }
  /// Nothing the fixture was built from changed: fields, layer, transform (by its version),
  /// and the fixture is there. Called for every collider every step, so it reads only what sits
  /// together here and in the object, compares bit patterns and branches once. Colliders with a
  /// material or on a body also need a closer look (closerLook()).
  bool untouched(std::uint32_t transformVersion, int layer) const {
    const std::uint64_t changed =
        (bits(offset) ^ builtOffset_) | (bits(*shapeA_) ^ builtShape_[0]) | (bits(*shapeB_) ^ builtShape_[1]) |
        (transformVersion ^ builtVersion_) | static_cast<std::uint32_t>(layer ^ builtLayer_) |
        static_cast<std::uint32_t>(collisionGroup ^ builtGroup_) | static_cast<std::uint32_t>(isTrigger ^ builtTrigger_) |
        (material.size() ^ builtMaterialSize_) | static_cast<std::uint64_t>(fixture_ == nullptr);
    return changed == 0;
  }
  /// For the few with a material or a body: the material's name or the body changed.
  bool closerLook() const { return (builtMaterialSize_ != 0 && material != builtMaterial_) || (onBody_ && !body_); }
  /// The fields differ from those the fixture was built from.
  bool fieldsChanged() const {
    return (bits(offset) ^ builtOffset_) != 0 || isTrigger != builtTrigger_ || bits(*shapeA_) != builtShape_[0] ||
           bits(*shapeB_) != builtShape_[1] || material != builtMaterial_;
  }
  static std::uint64_t bits(Vector2 v) { return std::bit_cast<std::uint64_t>(v); }
  static std::uint32_t bits(float f) { return std::bit_cast<std::uint32_t>(f); }
  /// After the transform changed: the scale or the place on the body differs from the fixture's.
  bool placementChanged() const;
  /// The nearest enabled body above (or on) the object is not the one the fixture is on.
  bool bodyChanged() const;
  Vector3 relativeToBody() const;

  // What the fixture was built from, read every step to see changes.
  const GameObject* object_ = nullptr; // the owner, kept here beside the rest
  std::uint32_t builtVersion_ = 0; // the transform's version then
  std::uint64_t builtOffset_ = 0;  // bit patterns, so that an unchanged NaN is unchanged too
  std::uint32_t builtShape_[2] = {0, 0};
  bool builtTrigger_ = false;
  bool onBody_ = false;            // built onto a Rigidbody2D's body (body_ was set)
  bool closer_ = false;            // has a material or a body: untouched() is not the whole story
  int builtLayer_ = 0;
  int builtGroup_ = 0;
  std::size_t builtMaterialSize_ = 0;
  const float* shapeA_;            // the subclass's size or radius
  const float* shapeB_;
  b2Fixture* fixture_ = nullptr;   // owned by its body; null when not built
};

/// Axis-aligned box (before rotation), `size` in local units.
class BoxCollider2D : public Collider2D {
public:
  BoxCollider2D() : Collider2D(&size.x, &size.y) {}
  Vector2 size{1, 1};

protected:
  b2Fixture* makeFixture(b2Body& body, Vector2 centre, float angle, Vector2 scale, bool sensor, float friction,
                         float restitution) override;
};

class CircleCollider2D : public Collider2D {
public:
  CircleCollider2D() : Collider2D(&radius, &radius) {}
  float radius = 0.5f; // local units

protected:
  b2Fixture* makeFixture(b2Body& body, Vector2 centre, float, Vector2 scale, bool sensor, float friction,
                         float restitution) override;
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

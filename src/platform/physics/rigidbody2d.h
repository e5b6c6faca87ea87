#pragma once
#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;

namespace platform {

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// A 2D physics body for its object and the colliders on it and its children. The body's pose
/// is written back to the transform after each step; setting the transform teleports it.
class Rigidbody2D : public Component {
public:
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;
  float mass = 1;                 // kilograms; the colliders' areas only spread it
  bool freezeRotation = false;
  bool simulated = true;

  /// World units per second.
  Vector2 velocity() const;
  void setVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSecond);
  /// A force for the next physics step (Δv = F·dt/m); cleared after it.
  void AddForce(Vector2 force);
  void setSimulated(bool on);
  void setBodyType(RigidbodyType2D type);
  void setGravityScale(float scale);

protected:
  void OnEnable() override;
  void OnDisable() override;

private:
  friend class PhysicsWorld;
  friend class Collider2D;
  void ensureBody();
  void release();
  void applySettings();
  void updateMass();

  b2Body* body_ = nullptr;        // owned by the world while this component is enabled
  Vector3 pose_;                  // world x, y and z rotation last written to or read from the body
  Vector3 previousPose_;          // the body's pose before the last step, for interpolation
  Vector3 shownPose_;             // the in-between pose the transform shows; see PhysicsWorld
  bool showingInterpolated_ = false;
  Vector2 pendingVelocity_;       // velocity set before the body exists
  bool applied_ = false;
};

} // namespace platform

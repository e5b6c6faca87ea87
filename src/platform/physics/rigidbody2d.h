#pragma once
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

class b2Body;

namespace platform {

class PhysicsWorld;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };

/// A 2D physics body for its object and the colliders on it and its children. The body's pose
/// is written back to the transform after each step; setting the transform teleports it.
class Rigidbody2D : public Component {
public:
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float gravityScale = 1;
  float mass = 1;                 // kilograms; the colliders' areas only spread it
  bool freezeRotation = false;
  /// Off takes the body out of the world: its contacts end, and begin again when it comes back.
  bool simulated = true;

  /// World units per second (while frozen: the velocity it will go on with).
  Vector2 velocity() const;
  void setVelocity(Vector2 v);
  float angularVelocity() const;  // degrees per second
  void setAngularVelocity(float degreesPerSecond);
  /// The body's own position in world units. With interpolation on, the transform may show a
  /// pose between the last two steps instead; code that steers by the physics reads this.
  Vector2 position() const;
  /// A force for the next physics step (Δv = F·dt/m); cleared after it.
  void AddForce(Vector2 force);
  void setSimulated(bool on);
  void setBodyType(RigidbodyType2D type);
  void setGravityScale(float scale);
  /// Holds the body still while staying in the world: nothing moves it, its contacts neither
  /// begin nor end, and when let go it goes on exactly as it was (velocity, pending force and
  /// contacts), as if no time had passed. Bodies that run into a frozen one pass through it.
  void setFrozen(bool frozen);
  bool frozen() const { return frozen_; }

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
  /// Puts a frozen body to sleep and keeps its solid contacts out of the solver.
  void holdStill();

  b2Body* body_ = nullptr;        // owned by the world while this component is enabled
  PhysicsWorld* world_ = nullptr; // set while registered with the world
  int worldIndex_ = -1;           // place in the world's list of bodies
  Vector3 pose_;                  // world x, y and z rotation last written to or read from the body
  Vector3 previousPose_;          // the body's pose before the last step, for interpolation
  Vector3 shownPose_;             // the in-between pose the transform shows; see PhysicsWorld
  Vector2 bodyPosition_;          // the Box2D position and angle that pose_ was read from
  float bodyAngle_ = 0;
  std::uint32_t transformVersion_ = 0; // the transform's version when physics last wrote or read it
  bool showingInterpolated_ = false;
  bool frozen_ = false;
  bool awakeBeforeFreeze_ = true;
  Vector2 pendingVelocity_;       // velocity set before the body exists, or while frozen
  float pendingAngularVelocity_ = 0; // radians per second, while frozen
  Vector2 pendingForce_;          // forces for the next step the body takes part in
};

} // namespace platform

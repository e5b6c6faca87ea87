#pragma once
#include <cstdint>

#include "platform/core/math.h"

namespace platform {

class GameObject;

/// Placement of a game object relative to its parent. Positions are in world units (the race
/// scales its level template by 0.01, so template units are 1/100 of them); angles in degrees,
/// of which 2D code uses z. World values are derived through the parents and cached.
class Transform {
public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  Vector3 localPosition() const { return localPosition_; }
  void setLocalPosition(Vector3 p);
  Vector3 localEulerAngles() const { return localEuler_; }
  void setLocalEulerAngles(Vector3 degrees);
  Vector3 localScale() const { return localScale_; }
  void setLocalScale(Vector3 s);

  Vector3 position() const;
  void setPosition(Vector3 world);
  /// World rotation about z, in degrees.
  float rotationZ() const;
  void setRotationZ(float worldDegrees);
  /// World scale as the product of the scales up the chain (exact without skew).
  Vector3 lossyScale() const;

  const Affine2D& localToWorld() const;
  /// Changes whenever the world placement may have changed since it was last read: compare two
  /// values read after reading the placement, to skip work for an object nobody moved.
  std::uint32_t version() const { return version_; }
  Vector3 TransformPoint(Vector3 local) const { return localToWorld().apply(local); }
  Vector3 InverseTransformPoint(Vector3 world) const { return localToWorld().inverse().apply(world); }

  GameObject& gameObject() const { return *owner_; }

private:
  friend class GameObject;
  friend class Runtime;
  void markDirty();
  const Transform* parentTransform() const;

  GameObject* owner_; // the object that owns this transform, never null
  std::uint32_t version_ = 0; // counts the turns from clean to dirty; next to the owner's layer
  Vector3 localPosition_;
  Vector3 localEuler_;
  Vector3 localScale_{1, 1, 1};
  mutable Affine2D world_;
  mutable bool dirty_ = true; // a dirty node implies dirty descendants
};

} // namespace platform

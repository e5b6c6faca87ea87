/*
 * Caches each object's world matrix and rebuilds it only when it is read. Setters store local
 * values and call markDirty, which spreads down to the children; localToWorld later goes up,
 * cleaning dirty parents before the node itself.
 */
#include "platform/core/transform.h"

#include "platform/core/game_object.h"

namespace platform {

const Transform* Transform::parentTransform() const {
  const GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void Transform::markDirty() {
  // Everything below a dirty node is dirty already, so the walk can stop. Two moves between reads
  // thus raise version_ once.
  if (dirty_) return;
  dirty_ = true;
  ++version_;
  for (std::size_t i = 0; i < owner_->childCount(); ++i) owner_->child(i).transform().markDirty();
}

void Transform::setLocalPosition(Vector3 p) {
  localPosition_ = p;
  markDirty();
}

void Transform::setLocalEulerAngles(Vector3 degrees) {
  localEuler_ = degrees;
  markDirty();
}

void Transform::setLocalScale(Vector3 s) {
  localScale_ = s;
  markDirty();
}

const Affine2D& Transform::localToWorld() const {
  if (dirty_) {
    const Affine2D local = Affine2D::trs(localPosition_, localEuler_.z, localScale_);
    const Transform* parent = parentTransform();
    // Parent first: the local matrix applies to a point before the parent's.
    world_ = parent ? parent->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

Vector3 Transform::position() const {
  const Affine2D& m = localToWorld();
  return {m.tx, m.ty, m.tz};
}

void Transform::setPosition(Vector3 world) {
  const Transform* parent = parentTransform();
  setLocalPosition(parent ? parent->InverseTransformPoint(world) : world);
}

float Transform::rotationZ() const {
  const Transform* parent = parentTransform();
  return localEuler_.z + (parent ? parent->rotationZ() : 0.0f);
}

// Stores the difference to the parent: under a parent at 30 degrees, a world angle of 90 is kept
// as 60.
void Transform::setRotationZ(float worldDegrees) {
  const Transform* parent = parentTransform();
  localEuler_.z = worldDegrees - (parent ? parent->rotationZ() : 0.0f);
  markDirty();
}

Vector3 Transform::lossyScale() const {
  const Transform* parent = parentTransform();
  if (!parent) return localScale_;
  const Vector3 p = parent->lossyScale();
  return {p.x * localScale_.x, p.y * localScale_.y, p.z * localScale_.z};
}

} // namespace platform

/*
 * Turns collider components into Box2D fixtures. Enabling a collider registers it with the physics
 * world and builds its fixture, either on the nearest enabled Rigidbody2D at or above its object
 * or on a static body of its own. build() works out place, scale and material, has the subclass's
 * makeFixture() create the shape, then records what it used. The world compares those records
 * before a step, and rebuilds or adjusts the fixture where they differ.
 */
#include "platform/physics/collider2d.h"

#include <box2d/box2d.h>

#include <cmath>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {

CD_REGISTER_COMPONENT(BoxCollider2D, "BoxCollider2D",
                      .field("size", &BoxCollider2D::size)
                      .field("offset", &BoxCollider2D::offset)
                      .field("isTrigger", &BoxCollider2D::isTrigger)
                      .field("material", &BoxCollider2D::material)
                      .field("collisionGroup", &BoxCollider2D::collisionGroup));
CD_REGISTER_COMPONENT(CircleCollider2D, "CircleCollider2D",
                      .field("radius", &CircleCollider2D::radius)
                      .field("offset", &CircleCollider2D::offset)
                      .field("isTrigger", &CircleCollider2D::isTrigger)
                      .field("material", &CircleCollider2D::material)
                      .field("collisionGroup", &CircleCollider2D::collisionGroup));

namespace {
constexpr float kRadians = 0.017453292519943295f;

// The search starts at the object itself and passes over disabled bodies, so a collider under a
// disabled body can still join one higher up.
Rigidbody2D* nearestBody(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

Vector2 absScale(Vector3 s) { return {std::abs(s.x), std::abs(s.y)}; }
} // namespace

Rigidbody2D* Collider2D::attachedRigidbody() const { return body_.get(); }

Collider2D::~Collider2D() {
  // Null when OnDisable() has already unregistered the collider, or when the world was destroyed
  // first and cleared it.
  if (world_) world_->remove(*this);
}

void Collider2D::OnEnable() {
  PhysicsWorld::of(gameObject().runtime()).add(*this);
  build();
}

void Collider2D::OnDisable() {
  release();
  if (world_) world_->remove(*this);
}

// Returns x and y in the body's frame and the angle in radians in z. With the collider at 90
// degrees and the body at 30, z is 60 * kRadians, about 1.047. Zero for a static collider or one
// on the body's own object.
Vector3 Collider2D::relativeToBody() const {
  const Rigidbody2D* rb = body_.get();
  if (!rb || &rb->gameObject() == &gameObject()) return {};
  const Vector3 local = rb->transform().InverseTransformPoint(transform().position());
  return {local.x, local.y, (transform().rotationZ() - rb->transform().rotationZ()) * kRadians};
}

// A static collider reports only a change of scale here; when it merely moves, the world
// repositions its own body without a rebuild.
bool Collider2D::placementChanged() const {
  if (absScale(transform().lossyScale()) != builtScale_) return true;
  const Rigidbody2D* rb = body_.get();
  return rb && &rb->gameObject() != &gameObject() && relativeToBody() != builtRelative_;
}

bool Collider2D::bodyChanged() const {
  // A body on the collider's own object is the nearest wherever the object goes; while it stays
  // enabled it keeps this collider (disabling it hands its colliders on).
  const Rigidbody2D* rb = body_.get();
  if (rb && &rb->gameObject() == &gameObject()) return false;
  return nearestBody(gameObject()) != rb;
}

void Collider2D::build() {
  release();
  if (!isActiveAndEnabled()) return;
  PhysicsWorld& world = PhysicsWorld::of(gameObject().runtime());
  Rigidbody2D* rb = nearestBody(gameObject());
  b2Body* body = nullptr;
  if (rb) {
    rb->ensureBody();
    // Making the body rebuilds the colliders under it, this one included: done already.
    if (fixture_) return;
    body = rb->body_;
  }
  if (body) {
    body_ = Ref<Rigidbody2D>(rb);
  } else {
    body_.reset();
    b2BodyDef def;
    def.type = b2_staticBody;
    const Vector3 p = transform().position();
    def.position.Set(p.x, p.y);
    def.angle = transform().rotationZ() * kRadians;
    ownBody_ = world.world().CreateBody(&def);
    staticPose_ = {p.x, p.y, transform().rotationZ()};
    body = ownBody_;
  }
  // Kept apart from body_, whose handle can later read null: the two together tell a collider that
  // lost its body from a static one.
  onBody_ = body_.get() != nullptr;
  const Vector3 rel = relativeToBody();
  const Vector2 scale = absScale(transform().lossyScale());
  const float c = std::cos(rel.z), s = std::sin(rel.z);
  const Vector2 off{offset.x * scale.x, offset.y * scale.y};
  // The scaled offset is turned by the relative angle, then added to the relative position. Offset
  // (1, 0) with scale (2, 1), at (3, 0) and turned 90 degrees, gives off (2, 0) and centre (3, 2).
  const Vector2 centre{rel.x + c * off.x - s * off.y, rel.y + s * off.x + c * off.y};
  ProjectSettings::PhysicsMaterial mat;
  if (!material.empty()) {
    const auto& mats = gameObject().runtime().settings().physicsMaterials;
    // A name missing from the settings leaves the default material in place.
    if (auto it = mats.find(material); it != mats.end()) mat = it->second;
  }
  fixture_ = makeFixture(*body, centre, rel.z, scale, isTrigger, mat.friction, mat.bounciness);
  builtOffset_ = bits(offset);
  builtScale_ = scale;
  builtRelative_ = rel;
  builtTrigger_ = isTrigger;
  builtMaterial_ = material;
  builtMaterialSize_ = material.size();
  builtLayer_ = gameObject().layer();
  builtGroup_ = collisionGroup;
  builtShape_[0] = bits(*shapeA_);
  builtShape_[1] = bits(*shapeB_);
  closer_ = onBody_ || !material.empty();
  // The placement was read above (which leaves the transform clean), so a later move bumps this.
  transform().localToWorld();
  builtVersion_ = transform().version();
  if (rb && body == rb->body_) rb->updateMass();
}

void Collider2D::release() {
  if (!fixture_) return;
  // Taken from the fixture, not from body_, so it works even if that handle already reads null.
  b2Body* body = fixture_->GetBody();
  // Box2D calls EndContact from inside this call for shapes still touching, which queues their
  // exit events until after a step.
  body->DestroyFixture(fixture_);
  fixture_ = nullptr;
  if (ownBody_) {
    ownBody_->GetWorld()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
  } else if (Rigidbody2D* rb = body_.get()) {
    // Must follow DestroyFixture, so that the removed shape no longer counts.
    rb->updateMass();
  }
  body_.reset();
  onBody_ = false;
}

namespace {
b2Fixture* addFixture(b2Body& body, const b2Shape& shape, Collider2D& owner, bool sensor, float friction,
                      float restitution) {
  b2FixtureDef def;
  def.shape = &shape;
  def.isSensor = sensor;
  def.friction = friction;
  def.restitution = restitution;
  def.density = 1;
  // The contact listener and filter read this pointer back to find the collider.
  def.userData.pointer = reinterpret_cast<uintptr_t>(&owner);
  return body.CreateFixture(&def);
}
} // namespace

b2Fixture* BoxCollider2D::makeFixture(b2Body& body, Vector2 centre, float angle, Vector2 scale, bool sensor,
                                      float friction, float restitution) {
  b2PolygonShape shape;
  // Box2D takes half extents: size (2, 1) at scale (3, 1) gives 3 and 0.5. The floor keeps a zero
  // size from making a degenerate polygon.
  const float hx = std::max(std::abs(size.x * scale.x) / 2, 0.001f), hy = std::max(std::abs(size.y * scale.y) / 2, 0.001f);
  shape.SetAsBox(hx, hy, {centre.x, centre.y}, angle);
  return addFixture(body, shape, *this, sensor, friction, restitution);
}

b2Fixture* CircleCollider2D::makeFixture(b2Body& body, Vector2 centre, float, Vector2 scale, bool sensor,
                                         float friction, float restitution) {
  b2CircleShape shape;
  shape.m_p.Set(centre.x, centre.y);
  // A circle cannot stretch into an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
  // becomes 1.5.
  shape.m_radius = std::max(std::abs(radius) * std::max(scale.x, scale.y), 0.001f);
  return addFixture(body, shape, *this, sensor, friction, restitution);
}

} // namespace platform

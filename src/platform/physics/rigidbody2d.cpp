#include "platform/physics/rigidbody2d.h"

#include <box2d/box2d.h>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics_world.h"

namespace platform {

CD_REGISTER_COMPONENT(Rigidbody2D, "Rigidbody2D",
                      .field("bodyType", &Rigidbody2D::bodyType)
                      .field("gravityScale", &Rigidbody2D::gravityScale)
                      .field("mass", &Rigidbody2D::mass)
                      .field("freezeRotation", &Rigidbody2D::freezeRotation)
                      .field("simulated", &Rigidbody2D::simulated));

namespace {
constexpr float kRadians = 0.017453292519943295f;
constexpr float kDegrees = 57.29577951308232f;
b2BodyType toBox2d(RigidbodyType2D t) {
  switch (t) {
  case RigidbodyType2D::Kinematic: return b2_kinematicBody;
  case RigidbodyType2D::Static: return b2_staticBody;
  default: return b2_dynamicBody;
  }
}
} // namespace

void Rigidbody2D::OnEnable() {
  PhysicsWorld::of(gameObject().runtime()).add(*this);
  ensureBody();
}

void Rigidbody2D::OnDisable() { release(); }

void Rigidbody2D::ensureBody() {
  if (body_ || !isActiveAndEnabled()) return;
  PhysicsWorld& world = PhysicsWorld::of(gameObject().runtime());
  b2BodyDef def;
  def.type = toBox2d(bodyType);
  const Vector3 p = transform().position();
  def.position.Set(p.x, p.y);
  def.angle = transform().rotationZ() * kRadians;
  def.gravityScale = gravityScale;
  def.fixedRotation = freezeRotation;
  def.enabled = simulated;
  def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
  body_ = world.world().CreateBody(&def);
  pose_ = previousPose_ = {p.x, p.y, transform().rotationZ()};
  // Colliders that were static, or waiting, move onto this body.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
    if (c->isActiveAndEnabled()) c->build();
  updateMass();
}

void Rigidbody2D::release() {
  if (!body_) return;
  pendingVelocity_ = velocity();
  // The body takes its fixtures with it; colliders that stay enabled become static.
  std::vector<Collider2D*> orphans;
  for (auto& ref : PhysicsWorld::of(gameObject().runtime()).colliders())
    if (Collider2D* c = ref.get(); c && c->body_.get() == this) {
      c->dropFixture();
      c->body_.reset();
      orphans.push_back(c);
    }
  body_->GetWorld()->DestroyBody(body_);
  body_ = nullptr;
  for (Collider2D* c : orphans)
    if (c->isActiveAndEnabled()) c->build();
}

void Rigidbody2D::applySettings() {
  if (!body_) return;
  if (body_->GetType() != toBox2d(bodyType)) {
    body_->SetType(toBox2d(bodyType));
    updateMass();
  }
  if (body_->GetGravityScale() != gravityScale) body_->SetGravityScale(gravityScale);
  if (body_->IsFixedRotation() != freezeRotation) body_->SetFixedRotation(freezeRotation);
  if (body_->IsEnabled() != simulated) body_->SetEnabled(simulated);
  if (body_->GetType() == b2_dynamicBody && std::abs(body_->GetMass() - mass) > 1e-6f * std::max(1.0f, mass))
    updateMass();
}

void Rigidbody2D::updateMass() {
  if (!body_ || body_->GetType() != b2_dynamicBody || mass <= 0) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  if (md.mass > 0) {
    md.I *= mass / md.mass;
    md.mass = mass;
  } else {
    md.mass = mass;
    md.I = mass * 0.1f;
    md.center.SetZero();
  }
  body_->SetMassData(&md);
}

Vector2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vector2 v) {
  if (!body_) {
    pendingVelocity_ = v;
    return;
  }
  body_->SetLinearVelocity({v.x, v.y});
  if (v.x != 0 || v.y != 0) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const { return body_ ? body_->GetAngularVelocity() * kDegrees : 0; }

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kRadians);
}

void Rigidbody2D::AddForce(Vector2 force) {
  if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::setSimulated(bool on) {
  simulated = on;
  applySettings();
}

void Rigidbody2D::setBodyType(RigidbodyType2D type) {
  bodyType = type;
  applySettings();
}

void Rigidbody2D::setGravityScale(float scale) {
  gravityScale = scale;
  applySettings();
}

} // namespace platform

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

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->remove(*this);
}

void Rigidbody2D::OnEnable() {
  PhysicsWorld::of(gameObject().runtime()).add(*this);
  ensureBody();
}

void Rigidbody2D::OnDisable() {
  release();
  if (world_) world_->remove(*this);
}

void Rigidbody2D::ensureBody() {
  if (body_ || !isActiveAndEnabled()) return;
  PhysicsWorld& world = PhysicsWorld::of(gameObject().runtime());
  b2BodyDef def;
  def.type = toBox2d(bodyType);
  const Vector3 p = transform().position();
  def.position.Set(p.x, p.y);
  def.angle = transform().rotationZ() * kRadians;
  def.gravityScale = frozen_ ? 0.0f : gravityScale;
  def.fixedRotation = freezeRotation;
  def.enabled = simulated;
  if (!frozen_) {
    def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
    pendingVelocity_ = {};
  }
  def.userData.pointer = reinterpret_cast<uintptr_t>(this);
  body_ = world.world().CreateBody(&def);
  pose_ = previousPose_ = {p.x, p.y, transform().rotationZ()};
  bodyPosition_ = {body_->GetPosition().x, body_->GetPosition().y};
  bodyAngle_ = body_->GetAngle();
  transformVersion_ = transform().version();
  if (frozen_) {
    awakeBeforeFreeze_ = true;
    holdStill();
  }
  // Colliders that were static, or waiting, move onto this body.
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>())
    if (c->isActiveAndEnabled()) c->build();
  updateMass();
}

void Rigidbody2D::release() {
  if (!body_) return;
  pendingVelocity_ = velocity();
  pendingForce_ = {};
  // The body takes its fixtures with it; colliders that stay enabled become static.
  std::vector<Collider2D*> orphans;
  // By fixture, not by handle: in a teardown this component reads as gone to handles already.
  for (Collider2D* c : PhysicsWorld::of(gameObject().runtime()).colliders())
    if (c->fixture_ && c->fixture_->GetBody() == body_) {
      c->dropFixture();
      c->body_.reset();
      c->onBody_ = false;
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
  const float gravity = frozen_ ? 0.0f : gravityScale; // a frozen body woken by a touch still does not fall
  if (body_->GetGravityScale() != gravity) body_->SetGravityScale(gravity);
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
  if (!body_ || frozen_) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vector2 v) {
  if (!body_ || frozen_) {
    pendingVelocity_ = v;
    return;
  }
  body_->SetLinearVelocity({v.x, v.y});
  if (v.x != 0 || v.y != 0) body_->SetAwake(true);
}

float Rigidbody2D::angularVelocity() const {
  if (frozen_) return pendingAngularVelocity_ * kDegrees;
  return body_ ? body_->GetAngularVelocity() * kDegrees : 0;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
  if (frozen_) pendingAngularVelocity_ = degreesPerSecond * kRadians;
  else if (body_) body_->SetAngularVelocity(degreesPerSecond * kRadians);
}

Vector2 Rigidbody2D::position() const {
  if (!body_) {
    const Vector3 p = transform().position();
    return {p.x, p.y};
  }
  return {body_->GetPosition().x, body_->GetPosition().y};
}

void Rigidbody2D::AddForce(Vector2 force) {
  // Applied just before the next step this body takes part in.
  if (body_) pendingForce_ = pendingForce_ + force;
}

void Rigidbody2D::setFrozen(bool frozen) {
  if (frozen_ == frozen) return;
  frozen_ = frozen;
  if (!body_) return;
  if (frozen) {
    const b2Vec2 v = body_->GetLinearVelocity();
    pendingVelocity_ = {v.x, v.y};
    pendingAngularVelocity_ = body_->GetAngularVelocity();
    awakeBeforeFreeze_ = body_->IsAwake();
    body_->SetGravityScale(0);
    holdStill();
    return;
  }
  body_->SetGravityScale(gravityScale);
  if (awakeBeforeFreeze_) body_->SetAwake(true);
  // Its contacts take part again from the next step on: Box2D enables them as it updates them.
  body_->SetLinearVelocity({pendingVelocity_.x, pendingVelocity_.y});
  body_->SetAngularVelocity(pendingAngularVelocity_);
  pendingVelocity_ = {};
  pendingAngularVelocity_ = 0;
}

void Rigidbody2D::holdStill() {
  // Asleep, a body is not moved and the contacts between it and sleeping or static bodies are
  // not updated, so none begins or ends and their impulses stay for the resumed steps. Its
  // solid contacts stay out of the islands (the world's PreSolve keeps them so), so an awake
  // body cannot wake it through a contact.
  body_->SetAwake(false);
  for (b2ContactEdge* e = body_->GetContactList(); e; e = e->next) e->contact->SetEnabled(false);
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

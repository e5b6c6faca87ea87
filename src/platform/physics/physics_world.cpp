#include "platform/physics/physics_world.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

namespace platform {
namespace {
constexpr float kDegrees = 57.29577951308232f;
Collider2D* colliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }
} // namespace

/// Queues contacts; nothing game-side runs inside the step.
struct PhysicsWorld::Listener : b2ContactListener {
  explicit Listener(PhysicsWorld& w) : world(w) {}
  void queue(b2Contact* contact, bool begin) {
    Collider2D* a = colliderOf(contact->GetFixtureA());
    Collider2D* b = colliderOf(contact->GetFixtureB());
    if (!a || !b) return;
    b2WorldManifold m;
    contact->GetWorldManifold(&m);
    world.events_.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b), begin, {m.normal.x, m.normal.y}});
  }
  void BeginContact(b2Contact* contact) override { queue(contact, true); }
  // A frozen body's solid contacts stay out of the solver and its islands: Box2D enables every
  // contact it updates, and an awake body touching a frozen one would otherwise wake it.
  void PreSolve(b2Contact* contact, const b2Manifold*) override {
    if (frozen(contact->GetFixtureA()->GetBody()) || frozen(contact->GetFixtureB()->GetBody()))
      contact->SetEnabled(false);
  }
  static bool frozen(b2Body* body) {
    const auto* rb = reinterpret_cast<const Rigidbody2D*>(body->GetUserData().pointer);
    return rb && rb->frozen_;
  }
  // Also fires synchronously when a fixture or body is destroyed: the queued handles then read
  // null for whatever is gone and the event is dropped at delivery.
  void EndContact(b2Contact* contact) override { queue(contact, false); }
  PhysicsWorld& world;
};

/// The project's layer matrix over our own 32 layers (Box2D's categories have only 16).
struct PhysicsWorld::Filter : b2ContactFilter {
  explicit Filter(const ProjectSettings& s) : settings(s) {}
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    Collider2D* a = colliderOf(fa);
    Collider2D* b = colliderOf(fb);
    if (!a || !b) return true;
    if (a->collisionGroup != 0 && a->collisionGroup == b->collisionGroup) return false;
    return settings.layersCollide(a->gameObject().layer(), b->gameObject().layer());
  }
  const ProjectSettings& settings;
};

PhysicsWorld::PhysicsWorld(Runtime& runtime)
    : runtime_(runtime),
      world_(std::make_unique<b2World>(b2Vec2(runtime.settings().gravity.x, runtime.settings().gravity.y))),
      listener_(std::make_unique<Listener>(*this)), filter_(std::make_unique<Filter>(runtime.settings())) {
  world_->SetContactListener(listener_.get());
  world_->SetContactFilter(filter_.get());
  runtime_.hooks().fixedStep = [this](float dt) { step(dt); };
}

PhysicsWorld::~PhysicsWorld() {
  runtime_.hooks().fixedStep = nullptr;
  if (interpolate_) runtime_.hooks().afterFixedSteps = nullptr;
  world_->SetContactListener(nullptr);
  for (Rigidbody2D* rb : bodies_) rb->world_ = nullptr;
  for (Collider2D* c : colliders_) c->world_ = nullptr;
}

template <class T> void PhysicsWorld::enlist(std::vector<T*>& list, T& member) {
  if (member.world_) return;
  member.world_ = this;
  member.worldIndex_ = static_cast<int>(list.size());
  list.push_back(&member);
}

template <class T> void PhysicsWorld::delist(std::vector<T*>& list, T& member) {
  if (member.world_ != this) return;
  T* last = list.back();
  list[static_cast<std::size_t>(member.worldIndex_)] = last;
  last->worldIndex_ = member.worldIndex_;
  list.pop_back();
  member.world_ = nullptr;
  member.worldIndex_ = -1;
}

void PhysicsWorld::add(Rigidbody2D& body) { enlist(bodies_, body); }
void PhysicsWorld::remove(Rigidbody2D& body) { delist(bodies_, body); }

void PhysicsWorld::add(Collider2D& collider) {
  if (!collider.world_) collider.object_ = &collider.gameObject();
  enlist(colliders_, collider);
}
void PhysicsWorld::remove(Collider2D& collider) { delist(colliders_, collider); }

Vector2 PhysicsWorld::gravity() const {
  const b2Vec2 g = world_->GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::step(float seconds) {
  syncBeforeStep();
  stepping_ = true;
  world_->Step(seconds, 8, 3);
  stepping_ = false;
  writeBack();
  deliver();
  ++steps_;
}

void PhysicsWorld::setInterpolation(bool on) {
  interpolate_ = on;
  if (on) runtime_.hooks().afterFixedSteps = [this](float alpha) { showInterpolated(alpha); };
  else runtime_.hooks().afterFixedSteps = nullptr;
}

namespace {
Vector3 poseOf(const Transform& t) {
  const Vector3 p = t.position();
  return {p.x, p.y, t.rotationZ()};
}
} // namespace

void PhysicsWorld::showInterpolated(float alpha) {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || rb->bodyType == RigidbodyType2D::Static || !rb->body_->IsEnabled()) continue;
    Transform& t = rb->transform();
    if (t.version() != rb->transformVersion_ &&
        poseOf(t) != (rb->showingInterpolated_ ? rb->shownPose_ : rb->pose_)) {
      // Game code moved it since physics last wrote it (in an update, or in a contact callback
      // after the last step): leave it there, so that the next step teleports the body to it.
      rb->showingInterpolated_ = false;
      continue;
    }
    const Vector3 a = rb->previousPose_, b = rb->pose_;
    if (a == b && !rb->showingInterpolated_) continue; // at rest: the transform shows its pose
    const float z = t.position().z;
    t.setPosition({a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha, z});
    if (!rb->freezeRotation) t.setRotationZ(a.z + (b.z - a.z) * alpha);
    rb->shownPose_ = poseOf(t);
    rb->showingInterpolated_ = true;
    rb->transformVersion_ = t.version();
  }
}

void PhysicsWorld::stepWorldOnly(float seconds) { world_->Step(seconds, 8, 3); }

void PhysicsWorld::syncBeforeStep() {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_) continue;
    rb->applySettings();
    if (rb->frozen_) {
      if (rb->body_->IsAwake()) rb->holdStill();
    } else if (rb->pendingForce_.x != 0 || rb->pendingForce_.y != 0) {
      rb->body_->ApplyForceToCenter({rb->pendingForce_.x, rb->pendingForce_.y}, true);
      rb->pendingForce_ = {};
    }
    Transform& t = rb->transform();
    if (rb->showingInterpolated_) {
      // Still showing the in-between pose nobody moved: put the body's own pose back first.
      rb->showingInterpolated_ = false;
      if (t.version() == rb->transformVersion_ || poseOf(t) == rb->shownPose_) {
        const Vector3 now = t.position();
        t.setPosition({rb->pose_.x, rb->pose_.y, now.z});
        if (!rb->freezeRotation) t.setRotationZ(rb->pose_.z);
        rb->pose_ = poseOf(t);
        rb->transformVersion_ = t.version();
      }
    }
    if (t.version() == rb->transformVersion_) continue; // nobody touched it since physics did
    // Game code moved the object: the body jumps there (velocity kept).
    const Vector3 p = poseOf(t);
    rb->transformVersion_ = t.version();
    if (p == rb->pose_) continue;
    rb->body_->SetTransform({p.x, p.y}, p.z / kDegrees);
    if (!rb->frozen_) rb->body_->SetAwake(true);
    rb->pose_ = rb->previousPose_ = p; // no in-between pose across a jump
    rb->bodyPosition_ = {rb->body_->GetPosition().x, rb->body_->GetPosition().y};
    rb->bodyAngle_ = rb->body_->GetAngle();
  }
  // Objects came, went or moved in the hierarchy since the last step: a collider that moved may
  // now sit under another body (adding, enabling or removing a body rebuilds its own colliders).
  const bool restructured = runtime_.structureVersion() != structureVersion_;
  structureVersion_ = runtime_.structureVersion();
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i];
    const GameObject& o = *c->object_;
    const std::uint32_t version = o.transform().version();
    // The common case, for every collider every step: nothing changed.
    if (c->untouched(version, o.layer()) && (!c->closer_ || !c->closerLook())) continue;
    const bool moved = version != c->builtVersion_;
    if (c->isDestroyed()) continue; // its fixture goes at the end of the frame
    if (!c->fixture_ || c->fieldsChanged() || (c->onBody_ && !c->body_) || (moved && c->placementChanged()) ||
        (moved && restructured && c->bodyChanged())) {
      c->build();
      continue;
    }
    if (c->builtLayer_ != o.layer() || c->builtGroup_ != c->collisionGroup) {
      c->builtLayer_ = o.layer();
      c->builtGroup_ = c->collisionGroup;
      c->fixture_->Refilter();
    }
    if (!moved) continue;
    if (c->ownBody_) {
      const Vector3 p = poseOf(o.transform());
      if (p != c->staticPose_) {
        c->ownBody_->SetTransform({p.x, p.y}, p.z / kDegrees);
        c->staticPose_ = p;
      }
    } else {
      o.transform().localToWorld(); // read, so that the next move bumps the version
    }
    c->builtVersion_ = o.transform().version();
  }
}

void PhysicsWorld::writeBack() {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || rb->bodyType == RigidbodyType2D::Static || !rb->body_->IsEnabled()) continue;
    rb->previousPose_ = rb->pose_;
    const b2Vec2 p = rb->body_->GetPosition();
    const float angle = rb->body_->GetAngle();
    // Resting, sleeping and frozen bodies: the transform shows this pose already.
    if (p.x == rb->bodyPosition_.x && p.y == rb->bodyPosition_.y && angle == rb->bodyAngle_) continue;
    rb->bodyPosition_ = {p.x, p.y};
    rb->bodyAngle_ = angle;
    Transform& t = rb->transform();
    const Vector3 now = t.position();
    t.setPosition({p.x, p.y, now.z});
    if (!rb->freezeRotation) t.setRotationZ(angle * kDegrees);
    // Read back what the transform holds, so that float round trips are not taken for moves.
    rb->pose_ = poseOf(t);
    rb->transformVersion_ = t.version();
  }
}

void PhysicsWorld::deliverOne(Collider2D& self, Collider2D& other, bool begin, bool trigger, Vector2 normal) {
  // The collider's object hears it, and the body's object too when the collider sits on a child.
  GameObject* targets[2] = {&self.gameObject(), nullptr};
  if (Rigidbody2D* rb = self.attachedRigidbody(); rb && &rb->gameObject() != targets[0]) targets[1] = &rb->gameObject();
  Collision2D collision;
  if (!trigger) {
    collision.collider = Ref<Collider2D>(&other);
    collision.otherCollider = Ref<Collider2D>(&self);
    collision.gameObject = Ref<GameObject>(&other.gameObject());
    collision.normal = normal;
    Vector2 va, vb;
    if (Rigidbody2D* r = self.attachedRigidbody()) va = r->velocity();
    if (Rigidbody2D* r = other.attachedRigidbody()) vb = r->velocity();
    collision.relativeVelocity = vb - va;
  }
  for (GameObject* target : targets) {
    if (!target) continue;
    Ref<GameObject> guard(target);
    for (std::size_t i = 0; guard && i < target->componentCount(); ++i) {
      Component& c = target->componentAt(i);
      if (!c.isActiveAndEnabled() || other.isDestroyed()) continue;
      if (trigger) {
        if (begin) c.OnTriggerEnter2D(other);
        else c.OnTriggerExit2D(other);
      } else {
        if (begin) c.OnCollisionEnter2D(collision);
        else c.OnCollisionExit2D(collision);
      }
    }
  }
}

void PhysicsWorld::deliver() {
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    if (!e.a || !e.b) continue;
    const bool trigger = e.a->isTrigger || e.b->isTrigger;
    deliverOne(*e.a, *e.b, e.begin, trigger, e.normal);
    if (e.a && e.b) deliverOne(*e.b, *e.a, e.begin, trigger, {-e.normal.x, -e.normal.y});
  }
}

} // namespace platform

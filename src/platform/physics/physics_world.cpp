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
  world_->SetContactListener(nullptr);
}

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

void PhysicsWorld::showInterpolated(float alpha) {
  for (auto& ref : bodies_) {
    Rigidbody2D* rb = ref.get();
    if (!rb || !rb->body_ || rb->bodyType == RigidbodyType2D::Static || !rb->body_->IsEnabled()) continue;
    const Vector3 a = rb->previousPose_, b = rb->pose_;
    Transform& t = rb->transform();
    const float z = t.position().z;
    t.setPosition({a.x + (b.x - a.x) * alpha, a.y + (b.y - a.y) * alpha, z});
    if (!rb->freezeRotation) t.setRotationZ(a.z + (b.z - a.z) * alpha);
    const Vector3 shown = t.position();
    rb->shownPose_ = {shown.x, shown.y, t.rotationZ()};
    rb->showingInterpolated_ = true;
  }
}

void PhysicsWorld::stepWorldOnly(float seconds) { world_->Step(seconds, 8, 3); }

void PhysicsWorld::syncBeforeStep() {
  std::erase_if(bodies_, [](const Ref<Rigidbody2D>& r) { return !r; });
  std::erase_if(colliders_, [](const Ref<Collider2D>& r) { return !r; });
  for (auto& ref : bodies_) {
    Rigidbody2D* rb = ref.get();
    if (!rb->body_) continue;
    rb->applySettings();
    Transform& t = rb->transform();
    if (rb->showingInterpolated_) {
      // Still showing the in-between pose nobody moved: put the body's own pose back first.
      rb->showingInterpolated_ = false;
      const Vector3 now = t.position();
      if (now.x == rb->shownPose_.x && now.y == rb->shownPose_.y && t.rotationZ() == rb->shownPose_.z) {
        t.setPosition({rb->pose_.x, rb->pose_.y, now.z});
        if (!rb->freezeRotation) t.setRotationZ(rb->pose_.z);
        const Vector3 back = t.position();
        rb->pose_ = {back.x, back.y, t.rotationZ()};
      }
    }
    // Game code moved the object: the body jumps there (velocity kept).
    const Vector3 p = t.position();
    const float rz = t.rotationZ();
    if (p.x != rb->pose_.x || p.y != rb->pose_.y || rz != rb->pose_.z) {
      rb->body_->SetTransform({p.x, p.y}, rz / kDegrees);
      rb->body_->SetAwake(true);
      rb->pose_ = rb->previousPose_ = {p.x, p.y, rz}; // no in-between pose across a jump
    }
  }
  for (std::size_t i = 0; i < colliders_.size(); ++i) {
    Collider2D* c = colliders_[i].get();
    if (!c || !c->isActiveAndEnabled()) continue;
    if (!c->fixture_ || c->needsRebuild()) {
      c->build();
      continue;
    }
    if (c->builtLayer_ != c->gameObject().layer()) {
      c->builtLayer_ = c->gameObject().layer();
      c->fixture_->Refilter();
    }
    if (c->ownBody_) {
      const Vector3 p = c->transform().position();
      const float rz = c->transform().rotationZ();
      if (p.x != c->staticPose_.x || p.y != c->staticPose_.y || rz != c->staticPose_.z) {
        c->ownBody_->SetTransform({p.x, p.y}, rz / kDegrees);
        c->staticPose_ = {p.x, p.y, rz};
      }
    }
  }
}

void PhysicsWorld::writeBack() {
  for (auto& ref : bodies_) {
    Rigidbody2D* rb = ref.get();
    if (!rb || !rb->body_ || rb->bodyType == RigidbodyType2D::Static || !rb->body_->IsEnabled()) continue;
    rb->previousPose_ = rb->pose_;
    const b2Vec2 p = rb->body_->GetPosition();
    const float rz = rb->body_->GetAngle() * kDegrees;
    Transform& t = rb->transform();
    const Vector3 now = t.position();
    t.setPosition({p.x, p.y, now.z});
    if (!rb->freezeRotation) t.setRotationZ(rz);
    // Read back what the transform holds, so that float round trips are not taken for moves.
    const Vector3 stored = t.position();
    rb->pose_ = {stored.x, stored.y, t.rotationZ()};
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

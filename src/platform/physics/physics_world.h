#pragma once
#include <memory>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/runtime.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"

class b2World;
class b2Body;

namespace platform {

class Collider2D;
class Rigidbody2D;

/// The Box2D world of the runtime. Steps at the fixed time step; before each step it teleports
/// bodies whose transforms game code moved and rebuilds colliders whose fields changed, after it
/// writes body poses back and delivers the step's contacts (begin once, end once). Destroying or
/// adding bodies from a contact callback is safe: nothing is delivered inside the step.
/// Work follows changes: a collider whose transform version and fields are as they were when it
/// was built costs a few comparisons, and a body that did not move is not written back.
class PhysicsWorld : public RuntimeService {
public:
  explicit PhysicsWorld(Runtime& runtime);
  ~PhysicsWorld() override;

  /// The runtime's world (made on first use).
  static PhysicsWorld& of(Runtime& runtime) { return runtime.service<PhysicsWorld>(); }

  void step(float seconds);
  /// Only the Box2D step: no teleports, write-back or contacts (to measure what they cost).
  void stepWorldOnly(float seconds);
  Vector2 gravity() const;
  /// Windows draw bodies between their last two steps, so motion is smooth at any refresh rate
  /// (the transform shows up to one step behind the body). Off headless: exact, step by step.
  void setInterpolation(bool on);
  /// Steps run so far (for tests and benchmarks).
  int stepCount() const { return steps_; }

  b2World& world() { return *world_; }
  /// Enabled bodies and colliders register while enabled (and always leave before they are
  /// freed, so the lists never hold a dangling entry).
  void add(Rigidbody2D& body);
  void remove(Rigidbody2D& body);
  void add(Collider2D& collider);
  void remove(Collider2D& collider);
  const std::vector<Collider2D*>& colliders() const { return colliders_; }

private:
  /// The lists below know their members' places, so leaving one is a swap with the last.
  template <class T> void enlist(std::vector<T*>& list, T& member);
  template <class T> void delist(std::vector<T*>& list, T& member);
  struct Listener;
  struct Filter;
  struct Event {
    Ref<Collider2D> a, b;
    bool begin;
    Vector2 normal; // from a towards b
  };
  void syncBeforeStep();
  void showInterpolated(float alpha);
  void writeBack();
  void deliver();
  void deliverOne(Collider2D& self, Collider2D& other, bool begin, bool trigger, Vector2 normal);

  Runtime& runtime_;
  std::unique_ptr<b2World> world_;
  std::unique_ptr<Listener> listener_;
  std::unique_ptr<Filter> filter_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<Event> events_;
  std::uint64_t structureVersion_ = 0; // the runtime's, as of the last step
  int steps_ = 0;
  bool stepping_ = false;
  bool interpolate_ = false;
};

} // namespace platform

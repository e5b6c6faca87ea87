#include "race/bullet.h"

#include <string>

#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "race/map_object_names.h"

CD_REGISTER_COMPONENT(GamePlay::Bullet, "GamePlay.Bullet", .field("skillType", &GamePlay::Bullet::skillType));

namespace GamePlay {

namespace {
constexpr float kArcMinX = 8, kArcMaxX = 10; // world units per second, drawn per meteor
constexpr float kArcY = 4;
// Light, so that a racer it lands in front of is hardly slowed by it; it skids, it does not roll.
constexpr float kMeteorMass = 0.02f; // kilograms
} // namespace

void Bullet::Awake() {
  // The template's number is read as a kind like any other skill value.
  skillType = SkillRandom::getSkillType(int(skillType));
  body_ = GetComponent<platform::Rigidbody2D>();
}

void Bullet::setRunning(bool running) {
  isRunning = running;
  if (body_) body_->setFrozen(!running);
}

void Bullet::Update() {
  if (!isRunning) return;
  if (flightIsStraight()) {
    if (body_) body_->setVelocity({speed.x, speed.y});
    stateTime -= platform::Time::deltaTime();
    if (stateTime <= 0) platform::Destroy(&gameObject());
  } else if (skillType == THIENTHACH && !isParabol) {
    isParabol = true;
    platform::Rigidbody2D* body = body_.get();
    if (!body) {
      body = gameObject().AddComponent<platform::Rigidbody2D>();
      body->mass = kMeteorMass;
      body->freezeRotation = true;
      body_ = body;
    }
    body->setVelocity({platform::Random::Range(kArcMinX, kArcMaxX), kArcY});
  }
}

void Bullet::OnTriggerEnter2D(platform::Collider2D& other) {
  const std::string& name = other.gameObject().name();
  if (name == MapObjectNames::DeadLine || name == MapObjectNames::FinishObject) platform::Destroy(&gameObject());
}

} // namespace GamePlay

/*
 * Drives one racer: its body, jumps, timed effects and reactions to what it touches. Jumps and
 * physics callbacks mostly set flags, timers and `state`, and Update turns them into velocities.
 * `state` works as a one-shot request: JUMP or RUN gives the body a velocity once and becomes
 * JUMPING, after which physics carries the racer. Standing takes precedence over speed-up, and
 * speed-up over normal running, so UpdateAnimal runs when neither is active. Points, combos and
 * bullet hits are passed to gameScreen, which is tested for null before use.
 */
#include "race/animal.h"

#include <memory>

#include "core/sound_manager.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/animator.h"
#include "platform/render/sprite_renderer.h"
#include "race/bullet.h"
#include "race/game_screen.h"
#include "race/map_object_names.h"
#include "race/revival_object.h"
#include "race/skill_random.h"
#include "toolkit/actions.h"

using platform::GameObject;
using platform::Ref;
using platform::Vector3;

namespace GamePlay {

namespace {

constexpr float kBodyRadius = 0.3f;               // world units
constexpr platform::Vector2 kBodyOffset{0, 0.27f}; // world units above the feet
constexpr float kBoosterSeconds = 2;
constexpr float kRevivalSeconds = 2;
constexpr float kEffectSeconds = 5; // shield and speed-up
constexpr float kShadowInterval = 0.05f;
constexpr float kShadowFade = 0.5f;
constexpr float kShadowLift = 0.3f; // world units above the animal's position
// Speed-up climbs at kSpeedUpClimb until the local y passes this height, then flies level at
// kSpeedUpCruise.
constexpr float kSpeedUpCruiseHeight = 1.0f;
constexpr platform::Vector2 kSpeedUpClimb{4, 5};
constexpr platform::Vector2 kSpeedUpCruise{12, 0};

/// World units a second: a racer on the ground slower than this has been stopped.
constexpr float kStalledSpeed = 0.5f;

} // namespace

void Animal::setAnimalName(const std::string& animalName) {
  animalName_ = animalName;
  // Set the name before Start, which builds its shifted trail sprite from this one.
  shadowSprite = platform::Sprite::loadOrPlaceholder("Animals/Shadows/" + animalName);
}

void Animal::setAnimalProperties(float speedX_decimal, float speedY_decimal) {
  properties = AnimalProperties(speedX_decimal, speedY_decimal);
}

namespace {
constexpr int kRacerGroup = 1;
} // namespace

void Animal::Start() {
  auto* shape = gameObject().AddComponent<platform::CircleCollider2D>();
  shape->radius = kBodyRadius;
  shape->offset = kBodyOffset;
  shape->material = "AnimalPhysics";
  shape->collisionGroup = kRacerGroup; // racers run through each other; bullets still hit them
  auto* body = gameObject().AddComponent<platform::Rigidbody2D>();
  // Keeps the round body from rolling, so the racer stays upright.
  body->freezeRotation = true;
  // Stored before setRunning below, which freezes the body through this pointer.
  animalBody = body;
  // Two jumps are allowed before the next refill, which comes from landing, a booster or a spring.
  stepJump = 2;
  // Starts as airborne: the first ground contact requests RUN and so gives the running speed.
  state = JUMPING;
  // The race may have frozen the racers before their first frame; that wins over the default.
  setRunning(runningSet_ ? isRunning : true);

  // The trail images are drawn 0.3 above the animal; shift their pivot so they cover it.
  const auto* renderer = GetComponent<platform::SpriteRenderer>();
  platform::SpritePtr look = renderer ? renderer->sprite : nullptr;
  // Without a renderer picture the first animation frame stands in for the size. That state must
  // have at least one frame.
  if (platform::Animator* anim = animator(); !look && anim && !anim->states.empty())
    look = anim->states.front().frames.front();
  if (look && shadowSprite && shadowSprite->texture && look->worldSize().y > 0) {
    // Pivots are fractions of the height. For a look 1.5 units tall with pivot y 0.5, 0.3 / 1.5
    // adds 0.2, giving 0.7; a trail image of the same height then sits 0.3 lower, which cancels
    // the lift.
    const platform::Vector2 pivot{look->pivot.x, look->pivot.y + kShadowLift / look->worldSize().y};
    // A new sprite is made because the loaded one is const and can be shared with other racers.
    shadowSprite = platform::Sprite::Create(shadowSprite->texture, shadowSprite->rect, pivot, shadowSprite->pixelsPerUnit);
  }
}

void Animal::Jump() {
  if (stepJump <= 0 || isStanding || isRevival) return;
  // Takes effect in the next UpdateAnimal. Clearing isSprings selects the plain jump speed, but a
  // running booster still wins in SetVelocity.
  state = JUMP;
  isSprings = false;
  stepJump -= 1;
  if (isPlayer()) SoundManager::playSound(Sounds::JUMP);
}

// Leaves `state` alone, so the booster speeds are applied at the next jump or run request, not at
// the moment of the pickup.
void Animal::booster() {
  boosterTime = kBoosterSeconds;
  isBooster = true;
  isSprings = false;
  if (isPlayer()) SoundManager::playSound(Sounds::BOOSTER);
}

void Animal::springs() {
  // SetVelocity tests the booster first, so it must be off for the spring speeds to count. The
  // jump is requested directly instead of through Jump(), so it uses up no step and works with
  // none left.
  isBooster = false;
  isSprings = true;
  state = JUMP;
  if (isPlayer()) SoundManager::playSound(Sounds::SPRINGS);
}

// JUMPING matches neither branch and leaves the last speeds as they were.
void Animal::SetVelocity(int action) {
  if (action == JUMP) {
    if (isBooster) {
      speedX = properties.speedXBooster;
      speedY = properties.speedYBooster;
    } else if (isSprings) {
      speedX = properties.speedXSprings;
      speedY = properties.speedYSprings;
    } else {
      speedX = properties.speedX;
      speedY = properties.speedY;
    }
  } else if (action == RUN) {
    speedX = isBooster ? properties.speedXBooster : properties.speedX;
    speedY = 0;
  }
}

void Animal::setRunning(bool running) {
  isRunning = running;
  // Lets Start tell a call made before it from the field's initial value.
  runningSet_ = true;
  if (platform::Animator* anim = animator()) anim->setEnabled(running);
  // Frozen, not taken out of the world: the body keeps its contacts, so resuming on a booster or
  // a spring does not take it a second time, and it goes on with the velocity it had.
  if (animalBody) animalBody->setFrozen(!running);
}

void Animal::setStand(bool isStand, float time, const std::string& state_key) {
  standTime = time;
  isStanding = isStand;
  changeToState(state_key);
  // The layer names count from 1: racer 0 returns to "Animal1", racer 1 to "Animal2".
  if (isStand) setLayerByName("AnimalStand");
  else setLayerByName(("Animal" + std::to_string(animalIndex + 1)).c_str());
}

void Animal::setProtected() {
  ProtectedTime = kEffectSeconds;
  IsProtected = true;
}

void Animal::setSpeedUp() {
  SpeedUpTime = kEffectSeconds;
  IsSpeedUp = true;
  // Makes Update begin with the climb again, also when a second speed-up arrives during the first.
  IsSpeedUpStart = false;
}

void Animal::changeToState(const std::string& state_key) {
  platform::Animator* anim = animator();
  if (!anim) return;
  // Running and shock have a separate clip for rivals; fire uses one for all racers. An unknown
  // key leaves the animation as it is.
  const char* rival = isPlayer() ? "" : "_blue";
  if (state_key == STATE_RUN) anim->Play(std::string("run") + rival);
  else if (state_key == STATE_SHOCK) anim->Play(std::string("run_choang") + rival);
  else if (state_key == STATE_FIRE) anim->Play("run_black");
}

void Animal::setRevivalPosition(int revivalIndex) {
  if (gameScreen) revivalPosition = gameScreen->getRevivalPosition(revivalIndex);
}

void Animal::revival() {
  auto& t = transform();
  const Vector3 at = t.localPosition();
  // For example, (1200, 300) becomes x = 12 - 4 = 8 and y = 3 + 2.5 = 5.5. The depth is kept.
  t.setLocalPosition({revivalPosition.x / 100 - 4, revivalPosition.y / 100 + 2.5f, at.z});
  isRevival = false;
}

void Animal::Update() {
  if (!isRunning) return;
  const float dt = platform::Time::deltaTime();
  // While the racer stands, the speed-up, booster and revival timers wait, because their branches
  // are not reached.
  if (isStanding) {
    standTime -= dt;
    if (standTime <= 0) {
      isStanding = false;
      // Also restores the layer and the run animation. The velocity is not touched here; the stall
      // test in UpdateAnimal gets a stopped racer on the ground moving again.
      setStand(false, 0, STATE_RUN);
    }
  } else if (IsSpeedUp) {
    SpeedUpTime -= dt;
    if (IsSpeedUpStart) {
      // Set again each frame, which overrides what gravity did to the velocity in between.
      if (animalBody) animalBody->setVelocity(kSpeedUpCruise);
    } else if (transform().localPosition().y > kSpeedUpCruiseHeight) {
      IsSpeedUpStart = true;
    } else if (animalBody) {
      animalBody->setVelocity(kSpeedUpClimb);
    }
    if (SpeedUpTime <= 0) IsSpeedUp = false;
  } else {
    UpdateAnimal();
  }
  // Outside the chain above, so protection also runs out while standing or speeding up.
  if (IsProtected) {
    ProtectedTime -= dt;
    if (ProtectedTime <= 0) IsProtected = false;
  }
}

void Animal::UpdateAnimal() {
  const float dt = platform::Time::deltaTime();
  // The running speed is given at the landing. Something solid it may not hit (its own bomb, a
  // bomb while shielded) can stop it dead on the ground, and no new landing would ever come:
  // once the way is clear it runs on.
  if (state == JUMPING && groundContacts_ > 0 && !isStanding && !isRevival && animalBody &&
      animalBody->velocity().x < kStalledSpeed)
    state = RUN;
  SetVelocity(state);
  if (state == JUMP || state == RUN) {
    if (animalBody) animalBody->setVelocity({speedX, speedY});
    // The request is used up. Left in place, it would set the same velocity each frame and a jump
    // would not come down.
    state = JUMPING;
  }
  if (isBooster) {
    boosterTime -= dt;
    if (boosterTime <= 0) isBooster = false;
    createShadow();
  } else if (isSprings) {
    createShadow();
  }
  if (isRevival) {
    revivalTime -= dt;
    if (revivalTime <= 0) revival();
  }
}

void Animal::createShadow() {
  shadowCreateTime += platform::Time::deltaTime();
  if (shadowCreateTime < kShadowInterval) return;
  // Restarts from 0 without carrying the excess: at 0.02 s a frame the sum reaches 0.06 on the
  // third frame, so images come 0.06 s apart.
  shadowCreateTime = 0;
  GameObject* layer = gameScreen ? gameScreen->shadowLayer.get() : nullptr;
  if (!layer) return;
  GameObject* shadow = gameObject().runtime().createObject("Shadow", layer);
  if (auto index = gameObject().runtime().settings().layerIndex("AnimalStand")) shadow->setLayer(*index);
  // A local position is copied across parents, so the shadow layer and the racer's parent must
  // share the same space.
  shadow->transform().setLocalPosition(transform().localPosition() + Vector3{0, kShadowLift, 0});
  auto* renderer = shadow->AddComponent<platform::SpriteRenderer>();
  renderer->sprite = shadowSprite;
  renderer->sortingLayerName = "MapObject";
  renderer->color = {1, 1, 1, 0.8f};
  auto* actor = shadow->AddComponent<Actor>();
  // The last action runs after the fade, when the shadow may already be gone, so it tests this
  // reference first.
  Ref<GameObject> self(shadow);
  actor->addAction(std::make_unique<ActionSequence>(
      actionList(std::make_unique<ActionColorTo>(0.0f, 0.0f, 0.0f, 0.0f, kShadowFade),
                 std::make_unique<ActionRunnable>(Runnable([self] {
                   if (self) platform::Destroy(self.get());
                 })))));
}

void Animal::OnCollisionEnter2D(const platform::Collision2D& collision) {
  GameObject* other = collision.gameObject.get();
  if (!other) return;
  const std::string& name = other->name();
  if (name == MapObjectNames::GroundObject) {
    // A count, not a flag: crossing from one ground piece to the next can enter the new one before
    // leaving the old, and 1, 2, 1 still reads as grounded.
    ++groundContacts_;
    stepJump = 2;
    state = RUN;
    isSprings = false;
  } else if (name == MapObjectNames::Bullet) {
    // Meteors and bombs are solid and hit by running into them.
    const auto* bullet = other->GetComponent<Bullet>();
    if (!bullet || IsProtected || isStanding || bullet->animalIndex == animalIndex) return;
    const SkillType kind = bullet->skillType;
    // Other kinds of bullet are handled in OnTriggerEnter2D.
    if ((kind != THIENTHACH && kind != BOM) || !gameScreen) return;
    // Index 0 is the shooter that earns points. It is read before the call below, which may take
    // the bullet.
    if (bullet->animalIndex == 0) {
      gameScreen->addScore(10, transform().localPosition());
      gameScreen->setCombo(1, kind);
    }
    gameScreen->AnimalcollisionWithBullet(&gameObject(), other);
  }
}

void Animal::OnCollisionExit2D(const platform::Collision2D& collision) {
  GameObject* other = collision.gameObject.get();
  if (!other || other->name() != MapObjectNames::GroundObject) return;
  if (groundContacts_ > 0) --groundContacts_;
  // Left the ground before the landing velocity was applied.
  if (state == RUN) state = JUMPING;
}

void Animal::OnTriggerEnter2D(platform::Collider2D& otherShape) {
  GameObject& other = otherShape.gameObject();
  const std::string& name = other.name();
  const Vector3 here = transform().localPosition();
  // Marks and holes act on rivals alone. A mark triggers a jump by chance and not during a booster
  // or spring; a hole asks for one each time, though Jump can still refuse.
  if (name == MapObjectNames::MarkObject) {
    if (!isPlayer() && platform::Random::Range(0, 2) == 0 && !isBooster && !isSprings) Jump();
  } else if (name == MapObjectNames::HoleObject) {
    if (!isPlayer()) Jump();
  } else if (name == MapObjectNames::BoostObject) {
    booster();
    stepJump = 2;
    if (isPlayer() && gameScreen) {
      gameScreen->setCombo(6);
      gameScreen->addScore(5, here);
    }
  } else if (name == MapObjectNames::SpringsObject) {
    springs();
    stepJump = 2;
    if (isPlayer() && gameScreen) {
      gameScreen->setCombo(7);
      gameScreen->addScore(5, here);
    }
  } else if (name == MapObjectNames::RevivalObject) {
    // Touching point 0 asks gameScreen for position 1, point 1 for position 2.
    if (const auto* point = other.GetComponent<RevivalObject>()) setRevivalPosition(point->revialIndex + 1);
  } else if (name == MapObjectNames::DeadLine) {
    if (isPlayer() && gameScreen) gameScreen->showRevivalTask(kRevivalSeconds, BUON);
    isRevival = true;
    // Ends any standing, so the revival countdown does not have to wait for the stand to run out.
    setStand(false, 0, STATE_RUN);
    revivalTime = kRevivalSeconds;
    IsProtected = false;
  } else if (name == MapObjectNames::SkillObject) {
    if (const auto* box = other.GetComponent<SkillRandom>(); box && gameScreen)
      gameScreen->eatSkillRandom(box->skillType, other.transform().localPosition(), animalIndex);
    if (isPlayer()) SoundManager::playSound(Sounds::ANSKILL);
  } else if (name == MapObjectNames::FinishObject) {
    if (isPlayer()) {
      if (gameScreen) gameScreen->finishGame();
      // Destroys the collider, not the finish object itself.
      platform::Destroy(&otherShape); // the finish fires once
    }
  } else if (name == MapObjectNames::Bullet) {
    const auto* bullet = other.GetComponent<Bullet>();
    // Unlike the solid bullets in OnCollisionEnter2D, these also hit a racer that is standing.
    if (!bullet || bullet->animalIndex == animalIndex || IsProtected) return;
    // Read before the hit: it may take the bullet.
    const int shooter = bullet->animalIndex;
    const SkillType kind = bullet->skillType;
    if (gameScreen) gameScreen->AnimalcollisionWithBullet(&gameObject(), &other);
    // A hit ends the booster and the spring even without a gameScreen.
    isBooster = false;
    isSprings = false;
    if (!gameScreen) return;
    if (shooter == 0) {
      gameScreen->addScore(10, transform().localPosition());
      gameScreen->setCombo(1, kind);
    } else {
      gameScreen->setCombo(-1);
    }
  } else if (name == MapObjectNames::Coin) {
    // Rivals pass through coins and leave them for the player.
    if (isPlayer()) {
      if (gameScreen) {
        gameScreen->addDurtGold(other.transform().localPosition());
        gameScreen->m_gold += 1;
      }
      platform::Destroy(&other);
      SoundManager::playSound(Sounds::ANXU);
    }
  }
}

void Animal::setLayerByName(const char* layerName) {
  // An unknown layer name keeps the current layer. The name is part of the log key, so each
  // missing layer is reported once.
  if (auto index = gameObject().runtime().settings().layerIndex(layerName)) gameObject().setLayer(*index);
  else platform::Log::errorOnce(std::string("Animal:layer:") + layerName, std::string("Animal: no layer ") + layerName);
}

// Looked up on each call rather than stored; callers must handle null when there is no animator.
platform::Animator* Animal::animator() const {
  return gameObject().GetComponentInChildren<platform::Animator>(true);
}

} // namespace GamePlay

// The trail sprite and the speeds are not registered; they come from setAnimalName and
// setAnimalProperties.
CD_REGISTER_COMPONENT(GamePlay::Animal, "GamePlay.Animal",
                      .field("animalIndex", &GamePlay::Animal::animalIndex)
                      .field("gameScreen", &GamePlay::Animal::gameScreen));

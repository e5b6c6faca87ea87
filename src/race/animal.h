#pragma once
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "race/animal_properties.h"

namespace platform {
class Animator;
class Rigidbody2D;
} // namespace platform

namespace GamePlay {

class GameScreen;
class Effect;

/// One racer: the player's animal (index 0) or a rival (1 to 7). Turns a small state machine
/// (jump requested, airborne, landed) into velocities of its physics body, takes boosters and
/// springs, leaves a trail while boosted or sprung, reacts to the track's contacts, falls and
/// revives, and carries the stun, shield and speed-up timers. Rivals drive themselves: they jump
/// at holes always and at jump marks by a coin toss.
class Animal : public platform::Component {
public:
  static constexpr int JUMP = 1;    // a jump is requested
  static constexpr int JUMPING = 2; // airborne or coasting: the velocity is left to the physics
  static constexpr int RUN = 3;     // just landed: the running velocity is applied next
  static constexpr const char* STATE_RUN = "run";
  static constexpr const char* STATE_SHOCK = "shock";
  static constexpr const char* STATE_FIRE = "fire";

  int animalIndex = 0; // 0 = the player's animal, 1 to 7 = rivals
  platform::Ref<GameScreen> gameScreen;
  int state = JUMPING;
  float speedX = 0, speedY = 0; // world units per second, for the next application
  int stepJump = 2;             // jumps left before the next landing
  bool isBooster = false;
  float boosterTime = 0; // seconds
  bool isSprings = false; // launched by a spring and not landed yet
  platform::SpritePtr shadowSprite;
  float shadowCreateTime = 0; // seconds since the last trail image
  /// Where the next revival puts the animal, in level-template units.
  platform::Vector3 revivalPosition;
  bool isRevival = false; // fallen, waiting to revive
  float revivalTime = 0;  // seconds
  bool isStanding = false; // stunned
  float standTime = 0;     // seconds
  bool IsProtected = false;
  float ProtectedTime = 0; // seconds
  bool IsSpeedUp = false;
  float SpeedUpTime = 0; // seconds
  bool IsSpeedUpStart = false; // the speed-up flight has reached cruising height
  bool isRunning = false;
  /// The shield's picture while protected (made and refreshed by the shield skill).
  platform::Ref<Effect> protectedEffect;
  AnimalProperties properties;
  platform::Ref<platform::Rigidbody2D> animalBody; // made at start

  /// Trail image "Animals/Shadows/" + animalName.
  void setAnimalName(const std::string& animalName);
  /// Speed and jump in the shop's units (50 to a world unit per second).
  void setAnimalProperties(float speedX_decimal, float speedY_decimal);
  /// Requests a jump; ignored with no jump left, while stunned or while fallen.
  void Jump();
  /// Pauses or resumes the body, the animation and every timer.
  void setRunning(bool isRunning);
  /// Stun on (for `standTime` seconds, in the look `state_key`) or off.
  void setStand(bool isStand, float standTime, const std::string& state_key);
  void setProtected();
  void setSpeedUp();
  /// "run", "shock" or "fire", in the player's or the rivals' colours; other keys do nothing.
  void changeToState(const std::string& state_key);
  /// Puts the animal at its revival point.
  void revival();
  bool IsRevival() const { return isRevival; }

  /// The name the trail image was chosen for ("dog2", "cat_blue").
  const std::string& animalName() const { return animalName_; }

protected:
  void Start() override;
  void Update() override;
  void OnCollisionEnter2D(const platform::Collision2D& collision) override;
  void OnCollisionExit2D(const platform::Collision2D& collision) override;
  void OnTriggerEnter2D(platform::Collider2D& other) override;

private:
  void booster();
  void springs();
  void SetVelocity(int action);
  void UpdateAnimal();
  void createShadow();
  void setRevivalPosition(int revivalIndex);
  bool isPlayer() const { return animalIndex == 0; }
  void setLayerByName(const char* layerName);
  platform::Animator* animator() const;

  std::string animalName_;
  bool runningSet_ = false; // setRunning came before Start: Start keeps that choice
  int groundContacts_ = 0;  // ground boxes touched now
};

} // namespace GamePlay

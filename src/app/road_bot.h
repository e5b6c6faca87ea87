#pragma once
#include <array>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace platform {
class GameObject;
class Runtime;
} // namespace platform

namespace GamePlay {
class GameScreen;
class AutoPlayer;
} // namespace GamePlay

namespace app {

/// A level of the road: world 0 to 3, level 0 to 14 within it.
struct RoadLevel {
  int world = 0, level = 0;
  bool operator==(const RoadLevel&) const = default;
};

/// What the store says a campaign has reached.
struct Progress {
  int stars = 0;  // the sum of the 60 star records
  int levels = 0; // levels open, over the open worlds
  int worlds = 0; // worlds open
  int gold = 0;
};
Progress storedProgress();

/// The road a player takes between races, played through the real screens by taps at the
/// objects' screen points: the main menu once its intro is over, the world map (dragging the
/// strip to the world it wants), the level board, the shop (buying the next animal or an
/// upgrade when it can pay, a sensible loadout, Play) and the result's buttons. The race itself
/// is the `AutoPlayer`'s, which this bot attaches to every race. Lives on a kept object.
///
/// In the shop it buys an animal that beats its best one by a step, else an upgrade of that one.
/// Its plan: the frontier level (the newest open one) each time; after two failures in a row
/// there, one replay of the easiest level short of three stars, for its gold.
class RoadBot : public platform::Component {
public:
  /// Races to play; after the last one's result the bot taps on and stops once the next
  /// screen has loaded.
  int races = 1;

  /// Races finished so far.
  int finishedRaces() const { return finished_; }
  /// True once the last race is over and the screen its result led to has loaded.
  bool done() const { return done_; }
  /// The race the bot means to play next (for tests and the log).
  RoadLevel target() const { return target_; }

  /// The newest open level: the one the campaign is stuck on, or the last one when all are won.
  static RoadLevel frontier();
  /// How fast `animal` runs with its upgrades, in roster steps: its index plus half a step for
  /// each level bought on either item.
  static float power(int animal);
  /// The animal a sensible player buys now: the fastest whose stars and gold are there and that
  /// beats the best owned one, upgrades included, by a step at least; -1 for none.
  static int animalToBuy();
  /// The upgrade item (0 speed, 1 jump) of `animal` to buy now, the lower level first; -1 when
  /// both are at the top or the gold does not pay for it.
  static int wantedUpgrade(int animal);
  /// The skills a player takes, by preference among those the star total has opened.
  static std::array<int, 3> wantedSkills(int stars);

protected:
  void Awake() override;
  void Start() override;
  void Update() override;

private:
  void onMenu(platform::Runtime& rt);
  void onMap(platform::Runtime& rt);
  void onBoard(platform::Runtime& rt);
  void onShop(platform::Runtime& rt);
  void onRace(platform::Runtime& rt);
  /// A race that runs on far past any finish: pause and quit it, as a player would.
  void giveUp(platform::Runtime& rt, GamePlay::GameScreen& screen);
  /// Chooses the next race and the result button that leads to it.
  std::string planAfter(int stars);
  bool closeOverlayCard();
  /// A press and release at the centre of `object`, through the pointer.
  bool tap(platform::GameObject& object);
  void tapAt(platform::Vector2 device);

  RoadLevel target_;
  std::string scene_;        // the scene seen last frame
  float sinceScene_ = 0;     // seconds the current scene has been up
  float sinceTap_ = 1;       // seconds since the last tap (or drag step)
  int dragStep_ = -1;        // frames into a drag of the world strip, -1: none
  int dragDirection_ = 0;    // +1 drags toward higher worlds
  platform::Ref<GamePlay::GameScreen> race_;
  platform::Ref<GamePlay::AutoPlayer> racer_;
  bool resultHandled_ = false;
  bool counted_ = false;
  bool gaveUp_ = false;
  int failsInRow_ = 0;       // 0-star results on the frontier since it last moved
  bool replaying_ = false;   // the next race is a replay for gold
  int finished_ = 0;
  bool leaving_ = false;     // the last race's result was tapped; waiting for the next scene
  bool done_ = false;
};

} // namespace app

#pragma once
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "race/skill_random.h"

namespace platform {
class Camera;
class CircleCollider2D;
} // namespace platform

namespace GamePlay {

class Animal;
class GameScreen;

/// A bot that races the player's animal as a good player would: it starts the race, jumps
/// the gaps and holes of the built track in time, takes the second jump when a gap is longer
/// than one, and spends the skill charges it picks up by tapping their buttons on screen: shots
/// at rivals they can reach, a shield when a rival's shot is about to land, a speed-up where
/// the track is safe. It starts the race through the start button (paging through the guide when
/// it shows) and the countdown. Tools and soak runs attach it (`--autoplay`). It never leaves a pause:
/// the player (or a scripted input) does, and the bot races on from there.
///
/// It also keeps watch on the player's animal: the longest stretch it was out of the main
/// camera's view with no waiting bar to say why is logged at the finish.
class AutoPlayer : public platform::Component {
public:
  struct Result {
    int place = 0;
    float time = 0; // seconds
    int score = 0;
    int gold = 0;
  };
  /// Set once the player's animal has finished a race driven by a bot.
  static inline std::optional<Result> finished;

  /// Starts the race and then gives no input: what a level costs a player who does nothing.
  bool idle = false;
  /// The result button the bot taps once the result's buttons have popped in ("Bt_Menu",
  /// "Bt_Replay", "Bt_Next"); empty leaves the result alone.
  std::string afterRace;

  /// How the bot left the result, once it has.
  enum class Leaving { Tapped, NoButton };
  static inline std::optional<Leaving> left;

  /// Jumps asked for so far (for tests).
  int jumps() const { return jumps_; }
  /// Taps sent to the skill buttons so far: each a press and, a frame later, a release.
  int taps() const { return taps_; }
  /// Seconds of race time: the longest the player's animal was wholly out of the main camera's
  /// view while the waiting bar was hidden.
  float longestUnseen() const { return longestUnseen_; }

protected:
  void Start() override;
  void Update() override;
  void LateUpdate() override;

private:
  struct Span {
    float from, to; // world x of a stretch without ground under the running line
  };
  /// One racer as the bot sees it this frame: world units, units per second.
  struct Racer {
    int index;
    float x, y, vx, vy;
    bool open; // a bullet reaching it now would hit it
  };
  /// A bullet in flight or lying on the track.
  struct Shot {
    SkillType kind;
    bool ours;
    float x, y, vx, vy;
  };
  /// What the skill choice reads, gathered once per choice.
  struct Sight {
    float x, y, vx, vy; // the player's animal
    bool onGround;
    float leaderX;      // the racer furthest ahead, the player included
    std::vector<Racer> rivals;
    std::vector<Shot> shots;
  };

  /// While a card of the platform is over the game: waits for its close control and taps it,
  /// as a player would. True while one is up (the bot does nothing else then).
  bool closeOverlayCard();
  void readTrack(GameScreen& screen);
  void jumpGaps(GameScreen& screen, Animal& animal, platform::Vector2 at, platform::Vector2 v);
  /// A rival's bomb or meteor at rest on the track that the player's animal, at `at` moving at
  /// `v`, runs or falls into within a quarter of a second.
  bool trapAhead(GameScreen& screen, platform::Vector2 at, platform::Vector2 v) const;
  void useSkills(GameScreen& screen, Animal& animal, platform::Vector2 at, platform::Vector2 v);
  void look(GameScreen& screen, platform::Vector2 at, platform::Vector2 v, bool onGround);
  bool wants(SkillType kind, const Animal& animal) const;
  /// Presses and releases `button` of the skill bar through the input state, as a finger would.
  bool tap(GameScreen& screen, int button);
  /// Presses and releases the middle of `object` (a GUI button) through the input state.
  bool tapObject(platform::GameObject& object);
  /// Gets the race going as a player would: taps the start button, pages through the guide if
  /// it comes up, and waits out the countdown. True once the race runs.
  bool startRace(GameScreen& screen);
  void watchView(GameScreen& screen);
  /// After the finish: taps the `afterRace` button through the pointer, as a finger would, once
  /// the result has shown it; a result without that button is logged and left alone.
  void leaveResult(GameScreen& screen);

  const Span* gapAfter(float x) const;
  /// True when x lies within `margin` of a gap.
  bool nearGap(float x, float margin) const;
  /// The rival a straight shot fired now would hit first, skipping those a shot of ours in
  /// flight will reach before it; null if none is within its reach. `t` gets the seconds.
  const Racer* straightTarget(float& t) const;

  platform::Ref<GameScreen> screen_;
  platform::Ref<platform::Camera> mainCamera_, guiCamera_;
  float sinceStartTap_ = 1; // seconds since the bot last tapped the start or the guide's next button
  platform::Ref<platform::CircleCollider2D> playerShape_;
  std::vector<Span> gaps_;
  float trackEnd_ = 0; // world x where the last ground ends
  float gravity_ = 9.81f; // world units per second squared, downwards
  Sight sight_;
  bool started_ = false;
  int jumps_ = 0;
  int taps_ = 0;
  bool jumpedNow_ = false;
  float sinceJump_ = 1; // seconds since the bot last jumped
  float sinceTap_ = 1;  // seconds since the bot last tapped a button
  float unseen_ = 0, longestUnseen_ = 0; // seconds
  float sinceCardTap_ = 1;                // seconds since the bot tapped a card's close control
};

} // namespace GamePlay

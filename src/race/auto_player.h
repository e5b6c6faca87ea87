#pragma once
#include <optional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"

namespace GamePlay {

class GameScreen;

/// A bot that races the player's animal as a good player would: it starts the race, jumps
/// the gaps and holes of the built track in time, and takes the second jump when a gap is
/// longer than one. Tools and soak runs attach it (`--autoplay`). It never leaves a pause: the
/// player (or a scripted input) does, and the bot races on from there.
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

  /// Jumps asked for so far (for tests).
  int jumps() const { return jumps_; }

protected:
  void Start() override;
  void Update() override;

private:
  struct Span {
    float from, to; // world x of a stretch without ground under the running line
  };
  void readTrack(GameScreen& screen);

  platform::Ref<GameScreen> screen_;
  std::vector<Span> gaps_;
  bool started_ = false;
  int jumps_ = 0;
  float sinceJump_ = 1; // seconds since the bot last jumped
};

} // namespace GamePlay

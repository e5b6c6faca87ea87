#pragma once
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "toolkit/bitmap_font.h"

namespace GamePlay {

class Dots;

/// Prints the player's place, the race time, the gold and the score in bitmap fonts on the
/// "GUI" layer.
class TaskBar : public platform::Component {
public:
  /// The time as shown: truncated to hundredths (toward zero), shortest decimal form
  /// (9.999 → "9.99", 12.5 → "12.5", 3.0 → "3").
  static std::string formatTime(float seconds);

  platform::Ref<platform::GameObject> rankLabel, goldLabel, timeLabel, scoreLabel;
  platform::Ref<Dots> dots;
  std::optional<BitmapFont> rankFont, fontGold, fontTime, fontScore;
  int gold = 0;
  int score = 0;
  float time = 0; // seconds

  /// The player's place (1 = first), from the rank dots; 1 while there are none.
  int getRankPlayer() const;
  /// Stores the values shown (the race controller calls it every frame).
  void setParams(int gold, int score, float time);

protected:
  void Start() override;
  /// After every update, so the texts show this frame's place and figures.
  void LateUpdate() override;

private:
  // The glyphs are rewritten only when a figure changes; -1: nothing shown yet.
  int shownRank_ = -1, shownGold_ = -1, shownScore_ = -1;
  float shownHundredths_ = -1; // the time as truncated hundredths
};

} // namespace GamePlay

#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "toolkit/bitmap_font.h"

namespace GamePlay {

class GameScreen;

/// The kinds of combo; also the index of each kind's banner title. The six skill kinds line up
/// with SkillType.
enum ComboType : std::int32_t {
  FIRE = 0,    // hits with LUA bullets
  ICE = 1,     // DONGBANG
  SHOCK = 2,   // THIENTHACH
  THUNDER = 3, // SET
  BOMB = 4,    // BOM
  SWAP = 5,    // DOICHO
  BOOSTER = 6, // boosters taken
  SPRINGS = 7, // springs taken
  NONE = 8,
};

/// One combo display: counts a run of events of one kind and, from the second step on, shows a
/// banner in the combo font with a time bar that empties over `totalTime`. The component sits on
/// an object that stays active, so its clock also runs while the banner is hidden; showing and
/// hiding switches that object's children (the banner label and the bar).
class Combo : public platform::Component {
public:
  std::optional<BitmapFont> fontCombo;    // writes the banner into `label`
  platform::Ref<platform::GameObject> label; // scene: holds the banner text
  platform::Ref<platform::GameObject> task;  // scene: the time bar; its x scale is the time left
  platform::Ref<GameScreen> gameScreen;
  float stateTime = 0;   // seconds left before the shown combo ends
  bool isVisibled = false;
  bool isRunning = false; // set at start
  float totalTime = 5;   // seconds a shown combo lasts without a new step
  int numberCombo = 0;   // length of the current run
  ComboType comboType = NONE;
  /// Banner title per kind: each letter is a badge glyph of the combo font.
  std::array<std::string, 9> texts{"a", "s", "d", "f", "g", "h", "j", "k", ""};
  int comboIndex = -1;       // the kind being counted; -1 when none
  bool isUpdateTask = false; // the time bar is counting down
  platform::Vector3 pl;      // the label's local position at start

  /// The banner draws with `comboFont`'s glyphs, hosted on `label`.
  void setFont(const BitmapFont& comboFont);
  /// One event of kind `index` (a ComboType value); -1 breaks the run. A new kind only arms
  /// the count; each further step of the same kind shows the banner and restarts the window.
  void setCombo(int index);
  int getNumberCombo() const { return numberCombo; }

protected:
  void Start() override;
  void Update() override;

private:
  void showCombo();
  void hideCombo();
  void setTaskScale(float x);
};

} // namespace GamePlay

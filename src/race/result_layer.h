#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "toolkit/bitmap_font.h"

namespace GamePlay {

/// The result overlay of a finished race: turns the place into stars and a gold bonus, shows
/// the figures, pops the earned stars in one after another with a burst of flying stars, banks
/// the record, the gold and whatever the record opens, and offers the menu, replay and next
/// buttons (`ResultClickListener`). Handed the race once, by `setParams`; its display and its
/// save run once, in the first frame after that.
class ResultLayer : public platform::Component {
public:
  static constexpr int SLOTS = 3;
  static constexpr int LABELS = 4;
  /// Seconds from the display's start to the first star's pop, and between two pops.
  static constexpr float FIRST_POP = 0.4f, POP_STEP = 0.6f;
  /// Seconds a button takes to grow to its full size.
  static constexpr float BUTTON_GROW = 0.5f;
  static constexpr int BURST_STARS = 20;
  static constexpr float BURST_SECONDS = 2;

  // Fields, in order; the template sets those marked so.
  std::array<platform::Ref<platform::GameObject>, SLOTS> stars;   // template: left to right, each with an Actor
  std::array<platform::Ref<platform::GameObject>, SLOTS> buttons; // template: Bt_Menu, Bt_Replay, Bt_Next
  platform::SpritePtr starSprite;                                 // template: an earned star
  int score = 0;
  int star = 0;          // 0 to 3
  bool isShown = false;  // handed the race, display not started yet
  std::array<platform::Ref<platform::GameObject>, LABELS> labels; // template: bonus, time, place, gold
  platform::Ref<platform::GameObject> scoreLabel;                 // template
  int m_gold = 0;        // race gold plus bonus: what a star or more banks

  /// Takes the race: stars and bonus by the place, the score and the four lines written.
  void setParams(int score, int place, int gold, float time);
  int getStar() const { return star; }
  /// 200 for 1st, 100 for 2nd and 3rd, 50 for 4th and 5th, else 0.
  static int getBonus(int place);
  /// 3 for 1st, 2 for 2nd and 3rd, 1 for 4th and 5th, else 0.
  static int starsOf(int place);
  /// "TIME: " and the race time cut (not rounded) to hundredths.
  static std::string timeText(float seconds);

  /// True once every earned star has popped and the buttons that will show have grown to their
  /// full size: the overlay has nothing more to do until a button or the back key.
  bool settled() const;
  /// The button named `name` ("Bt_Menu", "Bt_Replay", "Bt_Next"), or null.
  platform::GameObject* button(std::string_view name) const;

protected:
  void Start() override;
  void Update() override;

private:
  void createGUI();
  void popStar(int index);
  void showButtons(bool showNext);
  void saveData();
  void createStars(platform::Vector3 position, int starIndex);
  /// The glyphs written under `host` draw above the panel.
  static void raiseText(platform::GameObject& host);

  std::optional<BitmapFont> scoreFont_;
  std::optional<BitmapFont> shopFont_; // lends its glyphs to the four lines
  std::array<std::optional<BitmapFont>, LABELS> labelFonts_;
  bool displayed_ = false;
  int popped_ = 0;
};

} // namespace GamePlay

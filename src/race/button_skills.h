#pragma once
#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "race/skill_random.h"

class BitmapFont;

namespace GamePlay {

class GameScreen;

/// The race's three skill buttons, bottom right. The skills taken into the race fill the
/// buttons from the right; each holds the charges picked up for its kind, shows the count on a
/// small board and is enabled exactly while it holds one.
class ButtonSkills : public platform::Component {
public:
  static constexpr int SLOTS = 3;
  /// Local x of the buttons from the left; the first active button takes the rightmost.
  static constexpr std::array<float, SLOTS> POSITIONS{1.75f, 2.65f, 3.55f};

  std::array<platform::SpritePtr, 8> skillSprites;     // enabled faces, by SkillType
  std::array<platform::SpritePtr, 8> skillSpriteLocks; // disabled faces, by SkillType
  std::array<platform::Ref<platform::GameObject>, SLOTS> buttonSkills; // children of this object
  std::array<platform::Ref<platform::GameObject>, SLOTS> boardObjects;
  platform::SpritePtr boardSprite;
  std::array<std::unique_ptr<BitmapFont>, SLOTS> fontSkills; // the count texts, from setFonts
  std::array<platform::Ref<platform::GameObject>, SLOTS> labels; // "SkillNumber" objects
  std::array<int, SLOTS> numberSkills{}; // charges per button
  platform::Ref<GameScreen> gameScreen;
  int skillNumber = 0; // active buttons, packed from button 0

  ButtonSkills();
  ~ButtonSkills() override;

  /// Makes `button` answer touches, showing the two faces.
  void addClickListener(platform::GameObject& button, platform::SpritePtr enableSprite,
                        platform::SpritePtr disableSprite);
  /// Count writers sharing `shopFont`'s glyphs; every count shows and every button is set by it.
  void setFonts(const BitmapFont& shopFont);
  /// One charge more on the first button of `type`; dropped when no button holds that kind.
  void eateSkill(SkillType type);
  /// One charge less on the first button of `type`.
  void shot(SkillType type);
  /// The first active button holding `type`, or -1.
  int buttonOf(SkillType type) const;

protected:
  void Awake() override;

private:
  void change(SkillType type, int by);
  void showCount(int button);
};

} // namespace GamePlay

#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "screens/shop_screen.h"
#include "toolkit/bitmap_font.h"

class Descriptions;
class CirclesChoosed;

/// Names and description lines of the skills by skill index; entry 8 has no icon.
class SkillDescription {
public:
  static constexpr int kEntries = 9;

  std::array<std::string, kEntries> names;
  std::array<std::array<std::string, 2>, kEntries> descriptions;

  SkillDescription();
  /// Empty for an index outside the table.
  const std::string& getName(int skillIndex) const;
  const std::string& getDesciptions1(int skillIndex) const;
  const std::string& getDesciptions2(int skillIndex) const;
};

/// One line of text on the skill page.
class Descript : public platform::Component {
public:
  std::optional<BitmapFont> desFont; // its own text object
  std::string des;                   // the text last set

  void setDesFont(const BitmapFont& font);
  void setDesFont(const BitmapFont& font, platform::Color color);
  /// Centred, kerning 0, space 15, on the "GUI" drawing layer.
  void setText(std::string_view text);
};

/// The skill page's three text lines: two description lines and the name line.
class Descriptions : public platform::Component {
public:
  static constexpr platform::Color kYellow{1, 0.92f, 0.016f, 1};

  platform::Ref<Descript> descript1, descript2, nameDes; // scene

  /// An unlocked skill (`starUnlock` -1) shows its lines and name; a locked one only
  /// "Need " + threshold + " *".
  void setText(std::string_view text1, std::string_view text2, std::string_view name, int starUnlock);

protected:
  void Start() override;

private:
  std::optional<BitmapFont> font_;
  std::optional<BitmapFont> nameFont_;
};

/// The loadout: three slots, each empty (-1) or holding one skill index.
class CirclesChoosed : public platform::Component {
public:
  std::vector<platform::Ref<platform::GameObject>> circles; // scene: the three slots
  std::array<std::int32_t, 3> skills{-1, -1, -1};

  /// Picks an unlocked skill's icon into the first free slot (nothing when all are full), or
  /// takes a picked one back to its home; a locked skill (`starUnlock` >= 0) changes nothing.
  void choosedSkill(platform::GameObject& skillObject, int skillIndex, int starUnlock);
  std::array<std::int32_t, 3>& getSkillChoosed() { return skills; }
};

/// The touch handling of one skill icon of the shop's skill page (the race's buttons are
/// `GamePlay::SkillClickListener`): describes the skill and picks or unpicks it.
class SkillClickListener : public ShopButton {
public:
  std::int32_t skillIndex = 0;
  std::shared_ptr<const SkillDescription> skillDescription;
  platform::Ref<Descriptions> descriptions;
  std::int32_t starUnlock = -1; // -1 unlocked, else the stars it needs
  platform::Ref<CirclesChoosed> circleChoosed;
  platform::Vector3 oldPosition; // home place, recorded before the first frame
  bool picked = false;
  std::int32_t cirlceIndex = -1;

protected:
  void Start() override;
  void pressedLook(bool pressed) override { setGrey(pressed ? 0.5f : 1); }
  void act() override;
};

/// The skill page: the eight icons in their locked or unlocked faces by the star total, the
/// loadout and the Play button.
class PickLayer : public platform::Component {
public:
  static constexpr std::array<std::int32_t, 8> kStarThresholds{0, 0, 35, 135, 15, 55, 75, 95};
  static constexpr int kSkills = 8;

  platform::Ref<BigAnimals> bigAnimals;                           // scene
  std::vector<platform::SpritePtr> skillSprites, skillSpriteLocks; // scene: 8 each
  std::vector<platform::Ref<platform::GameObject>> skillTransforms; // scene: 8 icon places
  platform::Ref<Descriptions> descriptions;                       // scene
  platform::Ref<CirclesChoosed> circleChoosed;                    // scene
  std::shared_ptr<const SkillDescription> skillDescription;

  void updateAnimalIndex();

protected:
  void Start() override;
};

/// The Play button: takes the loadout into the race, or asks first when it is empty. Wiggles.
class PickPlayButton : public ShopButton {
public:
  platform::Ref<CirclesChoosed> circleChoosed; // scene
  std::string dialogTemplate;                  // scene ("dialog"): prefab of the two-button dialog
  platform::Ref<platform::GameObject> dialog;  // its instance, made at start

protected:
  void Start() override;
  /// The back key closes the question; after every Update, so Back does not also leave the page.
  void LateUpdate() override;
  void pressedLook(bool pressed) override { setScale(pressed ? 0.9f : 1); }
  void act() override;

private:
  class DialogVantor* dialogVantor() const;
  void playWithoutSkills();
  void stay();
};

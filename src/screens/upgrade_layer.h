#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/upgrade_info.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "screens/shop_screen.h"

class BitmapFont;
class Label;

/// The upgrade panel of an owned animal: the selected item (speed or jump) at its current and
/// next level with the price of the next, or "MAX LEVEL"; each item's level picture.
class UpgradeLayer : public platform::Component {
public:
  /// Where the highlight sits on the speed item (local to the items' parent).
  static constexpr float kSpeedItemX = 1.0f, kSpeedItemY = 0.66f;

  platform::Ref<Label> currentLevelLabel, nextLevelLabel, goldLabel, maxLevelLabel; // scene
  platform::Ref<platform::GameObject> nextLevel, boardGold, upgradeButton;           // scene: hidden at level 5
  platform::Ref<platform::GameObject> chooseSkill;                                   // scene: the highlight
  std::array<platform::Ref<platform::GameObject>, 2> levelIconItems;                 // scene: speed, jump
  std::vector<platform::SpritePtr> levelIcons;                                       // scene: levels 1 to 5
  platform::Ref<ShopScreen> shopScreen;                                              // scene
  std::shared_ptr<UpgradeInfo> upgradeInfo;
  std::array<std::string, 2> itemNames;
  std::int32_t itemIndex = 0;

  void setFont(const BitmapFont& fontShop);
  void setUpgradeInfo(std::shared_ptr<UpgradeInfo> info);
  /// Shows `item` of the current animal; nothing before the tables are set.
  void UpdateUI(int item);
  /// Buys the selected item's next level when the gold covers it; otherwise nothing.
  void upgrade();
  /// The highlight back on the speed item.
  void resetChooseItem();
};

/// One item of the upgrade panel (speed or jump): a tap moves the highlight onto it and shows it.
class BoosterSpringsListener : public ShopButton {
public:
  static constexpr float kPulseSmall = 0.95f;
  static constexpr float kPulseSeconds = 0.2f;

  platform::Ref<platform::GameObject> chooseObject; // scene: the highlight
  platform::Ref<UpgradeLayer> upgradeLayer;         // scene
  std::int32_t itemIndex = 0;                       // scene: 0 speed, 1 jump

protected:
  void Start() override;
  void pressedLook(bool pressed) override { setGrey(pressed ? 0.5f : 1); }
  void act() override;
};

/// The upgrade button: buys the next level of the selected item.
class UpgradeButtonClickListener : public ShopButton {
public:
  platform::Ref<UpgradeLayer> upgradeLayer; // scene

protected:
  void pressedLook(bool pressed) override { setScale(pressed ? 0.9f : 1); }
  void act() override;
};

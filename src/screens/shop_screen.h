#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data.h"
#include "core/upgrade_info.h"
#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "toolkit/bitmap_font.h"

class Actor;
class AnimalNameShop;
class BuyLayer;
class DialogVantor;
class Label;
class PickLayer;
class UpgradeLayer;

/// Controller of the shop ("ShopScene"): the roster page with one animal at a time (owned: its
/// upgrade panel and the Next button; locked: the lock, the buy panel), the star and gold totals,
/// buying, and the notice dialog. The skill page is `PickLayer`; the page flow is in the Next and
/// Back listeners. Reacts to no touches itself.
class ShopScreen : public InputAdapter {
public:
  static constexpr const char* kBackgroundPrefix = "Textures/bg"; // + world number 1 to 4
  static constexpr const char* kNameFont = "Fonts/bitmapfont1";
  static constexpr const char* kShopFont = "Fonts/shop_font";

  /// Star prices (a threshold on the total, never spent) and gold prices, by roster index.
  static constexpr std::array<std::int32_t, Data::ANIMAL_COUNT> kStarCosts{0, 15, 25, 35, 45, 60, 75, 90, 115, 135};
  static constexpr std::array<std::int32_t, Data::ANIMAL_COUNT> kGoldCosts{0,     3000,  5000,  7000,  9000,
                                                                          12000, 15000, 18000, 22000, 26000};

  ShopScreen();
  ~ShopScreen() override;

  platform::Ref<platform::GameObject> bgObject;   // scene: carries the background sprite
  platform::Ref<AnimalNameShop> animalName;       // scene
  platform::Ref<platform::GameObject> lockObject; // scene: shown for a locked animal
  platform::Ref<platform::GameObject> nextButton; // scene: shown for an owned animal
  platform::Ref<PickLayer> pickLayer;             // scene
  platform::Ref<Label> starLabel;                 // scene
  platform::Ref<Label> goldLabel;                 // scene
  platform::Ref<UpgradeLayer> upgradeLayer;       // scene
  platform::Ref<BuyLayer> buyLayer;               // scene
  std::string dialogTemplate;                     // scene ("dialog"): prefab of the one-button dialog
  platform::Ref<platform::GameObject> dialog;     // its instance, made at start

  std::array<std::string, Data::ANIMAL_COUNT> animalNames;
  std::array<std::int32_t, Data::ANIMAL_COUNT> starCosts = kStarCosts;
  std::array<std::int32_t, Data::ANIMAL_COUNT> goldCosts = kGoldCosts;
  std::shared_ptr<UpgradeInfo> upgradeInfo; // shared with the upgrade panel
  std::int32_t totalStar = 0;
  platform::Callback updateGoldListener;

  /// The current animal's name and its owned or locked controls.
  void updateAnimalName();
  /// Resets the upgrade panel's highlight and fills the buy panel for the current animal.
  void updateUI();
  /// Both set the gold label to "key_coin".
  void UpdateCoin();
  void UpdateGold();
  /// The Buy button: with the star total and the gold both enough, spends the gold and unlocks
  /// the animal; short of gold nothing happens; short of stars only, the notice says so.
  void buyAnimal();
  /// The notice "Not enough golds!", in the dialog mode.
  void showNotEnoughCoin();
  /// Unlocks the current animal and takes its gold price unchecked (no control calls it).
  void buyAnimal2();

  /// The sum of the 60 star records, each taken within 0 to 3.
  static std::int32_t storedStarTotal();
  /// `Attr::currentAnimal` when it is a roster index, else the dog.
  static int currentAnimal();
  /// "key_animal_unlock" + animal is 1.
  static bool owned(int animal);

  const BitmapFont* nameFont() const { return nameFont_ ? &*nameFont_ : nullptr; }
  const BitmapFont* shopFont() const { return shopFont_ ? &*shopFont_ : nullptr; }

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  /// The back key closes an open notice; after every Update, so the Back listener of the same
  /// frame still sees the dialog mode and stays.
  void LateUpdate() override;

private:
  void createDialog();
  void dialogOk();
  DialogVantor* dialogVantor() const;
  void showNotice(std::string_view text);

  std::optional<BitmapFont> nameFont_;
  std::optional<BitmapFont> shopFont_;
};

/// The large pictures of the ten animals, by roster index; exactly one is shown.
class BigAnimals : public platform::Component {
public:
  std::vector<platform::Ref<platform::GameObject>> animals; // scene

  /// Shows the picture of `animalIndex` alone and makes it the current animal; anything but a
  /// roster index changes nothing.
  void setAnimalIndex(int animalIndex);
  /// The picture of the current animal, or null.
  platform::GameObject* getAnimalObject() const;
};

/// The animal's name over the picture, in the name font.
class AnimalNameShop : public platform::Component {
public:
  std::optional<BitmapFont> nameFont; // its own text object, sharing the shop's glyphs

  void setFont(const BitmapFont& font);
  /// Centred, on the "GUI" drawing layer.
  void setName(std::string_view name);
};

/// The buy panel of a locked animal: its star and gold prices and its base speed and jump.
class BuyLayer : public platform::Component {
public:
  static constexpr float kStatScale = 0.7f;

  platform::Ref<Label> boosterLabel, springsLabel, starLabel, goldLabel; // scene
  std::optional<BitmapFont> desFont; // the name font, a glyph source for the speed and jump lines

  void setFont(const BitmapFont& fontShop);
  void setParams(int booster, int springs, int starUnlock, int cost);

protected:
  void Awake() override;
};

/// Gives its object and every descendant with a sprite, active or not, one drawing layer.
class SortingLayerShop : public platform::Component {
public:
  std::string sortingName; // scene

protected:
  void Start() override;
};

/// Marks an object whose drawing layer is set in the scene; no behaviour.
class SortingLayerExposed : public platform::Component {};

/// The roster page: grows in when the shop opens.
class ShopLayer : public platform::Component {
public:
  static constexpr float kGrowSeconds = 0.5f;

protected:
  void Start() override;
};

/// Shared press handling of the shop's buttons: acts only in the shop mode, and only on a tap
/// whose press was taken there.
class ShopButton : public InputAdapter {
public:
  void OnTouchDown() final;
  void OnCheckUp() final;
  void OnTouchUp() final;

protected:
  virtual void pressedLook(bool pressed) = 0;
  virtual void act() = 0;
  /// Scale x and y, z kept.
  void setScale(float s);
  void setGrey(float grey);

private:
  bool pressed_ = false;
};

/// The previous (`buttonIndex` 0) or next arrow of the roster, wrapping round.
class NextPrevClickListener : public ShopButton {
public:
  platform::Ref<BigAnimals> bigAnimals; // scene
  std::int32_t buttonIndex = 0;         // scene: 0 previous, anything else next
  platform::Ref<ShopScreen> shopScreen; // scene

  /// The index the arrow leads to from `current`.
  static int step(int current, int buttonIndex);

protected:
  void pressedLook(bool pressed) override { setScale(pressed ? 0.9f : 1); }
  void act() override;
};

/// The Buy button of a locked animal.
class BuyButtonClickListener : public ShopButton {
public:
  platform::Ref<ShopScreen> shopScreen; // scene

protected:
  void pressedLook(bool pressed) override { setScale(pressed ? 0.9f : 1); }
  void act() override;
};

/// The pages: the roster at x 0 with the skill page inactive at 8, or the roster inactive at
/// -8 with the skill page at 0.
struct ShopPages {
  static constexpr float kRosterAway = -8;
  static constexpr float kSkillsAway = 8;
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kLeaveSeconds = 0.5f;
};

/// The Next button of an owned animal: confirms the animal and slides to the skill page. It
/// breathes while shown.
class NextShopButtonListener : public ShopButton {
public:
  platform::Ref<platform::GameObject> shopLayer, pickSkillLayer; // scene

protected:
  void Start() override;
  void pressedLook(bool pressed) override { setGrey(pressed ? 0.5f : 1); }
  void act() override;

private:
  void hideShopLayer();
};

/// The Back button and the back key: from the skill page back to the roster, from the roster
/// back to the level board; nothing while a page slides or a dialog is open.
class BackShopButtonListener : public ShopButton {
public:
  platform::Ref<platform::GameObject> shopLayer, pickSkillLayer; // scene

  void backPressed();

protected:
  void Update() override;
  void pressedLook(bool pressed) override { setScale(pressed ? 0.9f : 1); }
  void act() override { backPressed(); }

private:
  void hidePickLayer();
  void loadLevels();
};

namespace shop {
/// Escape or Backspace went down this frame.
bool backKeyDown();
bool inShopMode();
bool inDialogMode();
/// Destroys the object's Actor, if any, and attaches a fresh one: its running actions stop.
Actor* freshActor(platform::GameObject& object);
} // namespace shop

#pragma once
#include <optional>
#include <string>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "toolkit/bitmap_font.h"

/// Controller of the level board of the current world: screen mode, banner, the world's
/// background, the gold label (refreshed on "UpdateGold"), the watch-ad dialog and the back key.
class LevelScreen : public platform::Component {
public:
  static constexpr const char* kBackgroundPrefix = "Textures/bg"; // + world number 1 to 4
  static constexpr const char* kGoldFontPicture = "Fonts/shop_font";
  static constexpr const char* kGoldFontTable = "Fonts/shop_font_xml";

  platform::Ref<platform::GameObject> bgObject;     // scene: carries the world background
  platform::Ref<platform::GameObject> goldObjText;  // scene: carries the gold Label
  std::string watchAdsDialogTemplate;               // scene: prefab path of the dialog
  platform::Ref<platform::GameObject> watchAdsDialog; // the dialog made from it at start
  platform::Callback updateGoldListener;

  LevelScreen();

  /// The gold label := "key_coin".
  void UpdateGold();
  /// Back to the world map, in the level screen's mode only.
  void BackScene();
  /// Opens the watch-ad dialog, in the level screen's mode only.
  void WatchRewardVideoAds();

protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  /// The back key, after every button's Update has seen the frame's screen mode.
  void LateUpdate() override;

private:
  void createDialog();
  void dialogOk();
  void dialogClose();
  class DialogVantor* dialog() const;

  std::optional<BitmapFont> goldFont_;
};

/// The back button: smaller while pressed; a completed tap, or the back key, goes to the world
/// map. Both are left to the dialog while it is open.
class LevelScreenBackButton : public InputAdapter {
public:
  static constexpr float kPressedScale = 0.9f;

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Update() override;

private:
  void setScale(float s);
};

/// The pulsing watch-ad button. A completed tap starts a rewarded video through the ad manager;
/// given a `levelScreen`, it opens that screen's watch-ad dialog instead.
class WatchAdsInLevelClickListener : public InputAdapter {
public:
  static constexpr float kSmall = 0.52f, kLarge = 0.6f, kPulseSeconds = 0.1f;

  platform::Ref<platform::GameObject> button;  // scene: pulses; carries an Actor
  platform::Ref<LevelScreen> levelScreen;      // scene, may be null

  void OnTouchDown() override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Start() override;

private:
  void setScale(float s);
};

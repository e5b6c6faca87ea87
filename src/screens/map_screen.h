#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class BitmapFont;

/// Controller of the world map ("MapScene"): the screen mode, the banner, the gold label kept
/// up to date through "UpdateGold", the watch-ad dialog and the handlers of the on-screen
/// controls. The world strip itself is `Maps`.
class MapScreen : public platform::Component {
public:
  MapScreen();
  ~MapScreen() override;

  platform::Ref<platform::GameObject> goldLabel; // scene: host of the gold number
  platform::Callback updateGoldListener;         // UpdateGold, registered while enabled
  std::string watchAdsDialogTemplate;            // scene ("watchAdsDialog"): prefab path of the dialog
  platform::Ref<platform::GameObject> watchAdsDialog; // its instance, made at start

  /// The gold label shows "key_coin" in decimal.
  void UpdateGold();
  /// Each does nothing outside the map screen mode.
  void BackToMainMenu();
  void AdsButtonClick();      // the video straight away
  void WatchRewardVideoAds(); // the video after the dialog's confirmation

protected:
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

private:
  bool inMapMode() const;
  void createDialog();
  void closeDialog();
  void confirmDialog();

  std::unique_ptr<BitmapFont> goldFont_;
};

/// An on-screen control of the map: grey while pressed, and a completed tap runs one of the
/// map screen's handlers, named in the scene.
class MapScreenButton : public InputAdapter {
public:
  platform::Ref<MapScreen> screen; // scene
  std::string handler;             // scene: "BackToMainMenu", "AdsButtonClick" or "WatchRewardVideoAds"

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Start() override;

private:
  using Handler = void (MapScreen::*)();
  Handler method_ = nullptr;
  bool pressed_ = false;
};

/// A page indicator: every frame the selection marker goes to the marker of the current page.
class Pagination : public platform::Component {
public:
  std::vector<platform::Ref<platform::GameObject>> pages; // scene: one marker per page
  platform::Ref<platform::GameObject> selection;          // scene: the moving marker
  std::int32_t currentPage = 0;

  void Set(int page) { currentPage = page; }

protected:
  void Update() override;
};

/// Makes a watch-ad button pulse for as long as it lives. The button must carry an Actor.
class WatchAdsClickListener : public platform::Component {
public:
  platform::Ref<platform::GameObject> button; // scene

protected:
  void Start() override;
};

#pragma once
#include <array>
#include <cstdint>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

/// The main menu's settings panel: music and sound switches, the help pages and an information
/// page. It works in the "dialog" mode.
namespace Settings {

/// The panel (this object): `setLayer` is its settings page, `infoLayer` its information page,
/// `blackScreen` the dimming backdrop. Hidden, it waits just above the screen, inactive.
class SettingLayer : public platform::Component {
public:
  static constexpr float kHiddenY = 4.8f, kSlideSeconds = 0.5f;

  platform::Ref<platform::GameObject> blackScreen, infoLayer, setLayer; // scene

  /// Showing slides the panel down onto the screen with an overshoot; hiding cancels a slide
  /// still running and parks the panel above the screen. The backdrop follows `bsVisible`.
  void setVisibled(bool isVisibled, bool bsVisible);
  /// What the close button and the back key do: from the information page back to the settings
  /// page, otherwise the panel closes and the pointer goes back to the main menu.
  void back();

protected:
  void Update() override; // the back key
};

/// One button of the panel: 0 music, 1 sound, 2 help, 3 information, 4 close or back.
class ButtonClickListener : public InputAdapter {
public:
  static constexpr int MUSIC = 0, SOUND = 1, HELP = 2, INFO = 3, CLOSE = 4;

  std::int32_t buttonIndex = 0;
  platform::Ref<platform::GameObject> settingLayer, infoLayer, setLayer, helpLayer; // scene
  std::array<platform::SpritePtr, 2> musicSprites, soundSprites; // scene: [0] on, [1] off

  void OnTouchDown() override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Start() override;

private:
  void showSwitch();
};

} // namespace Settings

/// The scrolling information image: a 300 x 325 pixel window moving down the 642-pixel-high
/// image at 100 pixels a second, so its content rises; it starts again from the top.
class Info : public platform::Component {
public:
  static constexpr float kImageHeight = 642, kWindowWidth = 300, kWindowHeight = 325;
  static constexpr float kPixelsPerSecond = 100;

  platform::Rect rect;                                // the window, image pixels from the bottom-left
  std::shared_ptr<const platform::Texture> texture;   // the image of its sprite, taken at start
  float dis = 0;
  bool isVisible = false;

  /// Wraps the window to the top once it has left the image, and cuts it at the image's top.
  void applyRectRule();
  /// The sprite showing the window now; null when none of the image is inside it.
  platform::SpritePtr cutSprite() const;

protected:
  void Start() override;
  void Update() override;
};

/// A button back to the main menu, in any screen mode; the back key does the same.
class BackButton : public InputAdapter {
public:
  void OnTouchDown() override;
  void OnCheckUp() override;
  void OnTouchUp() override;

protected:
  void Update() override;
};

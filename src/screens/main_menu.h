#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

class BitmapFont;
namespace Settings {
class SettingLayer;
}

/// The main menu's intro and its three buttons. Times count from the scene's start, in seconds.
namespace MainMenu {

/// The intro animals: they bob for ever, appear (grow to full size) at 1.6 s, and at 1.4 s the
/// menu music and the "roga" call start.
class MainMenuAnimals : public platform::Component {
public:
  static constexpr std::array<float, 3> kRestY{-0.65f, -0.65f, -0.67f};
  static constexpr std::array<float, 3> kBobExtra{0.2f, 0.4f, 0.3f}; // a leg lasts 1 s plus this
  static constexpr float kBobHeight = 0.1f;
  static constexpr float kMusicAt = 1.4f, kAppearAt = 1.6f, kAppearSeconds = 0.2f;

  std::array<platform::Ref<platform::GameObject>, 3> animals; // scene: each with an Actor

protected:
  void Start() override;

private:
  void startMusic();
};

/// On the logo: it springs to full size at 1.8 s.
class Logo : public platform::Component {
public:
  static constexpr float kAt = 1.8f, kSeconds = 0.5f;

protected:
  void Start() override;
};

/// Slides the three buttons in from the right; the free-gold button pulses for ever.
class Buttons : public platform::Component {
public:
  static constexpr std::array<float, 3> kTargetX{3.4f, 3.45f, 3.35f};

  std::vector<platform::Ref<platform::GameObject>> buttons; // scene: 3, each with an Actor

protected:
  void Start() override;
};

/// The tap-to-play label: it drops in at 2 s and turns input on, then blinks from 2.1 s. Until
/// then no listener reacts. Once the menu owns the pointer, a press that no button took opens
/// the world map.
class TouchText : public platform::Component {
public:
  static constexpr float kDropAt = 2.0f, kDropSeconds = 0.1f, kBlinkAt = 2.1f, kBlinkSeconds = 0.1f;
  static constexpr platform::Vector2 kRest{0, -1.85f};
  static constexpr const char* kFont = "Fonts/font_result";
  static constexpr const char* kWords = "Tap to play";

  platform::Ref<platform::GameObject> text; // scene: with an Actor and a sprite

  TouchText();
  ~TouchText() override;

  /// Input on, and the pointer belongs to the main menu.
  void enableInput();

protected:
  void Start() override;
  void LateUpdate() override;
  void OnDestroy() override;

private:
  void writeWords();
  void followBlink();

  std::unique_ptr<BitmapFont> font_;
  platform::Color shownColor_{1, 1, 1, 1};
  bool inputHeld_ = false; // input is off for the intro and not yet back on
};

/// One of the menu's three buttons: 0 opens the store page of another title, 1 the settings
/// panel, 2 the offer of gold for a video. Acts only while the main menu owns the pointer.
class ButtonClickListener : public InputAdapter {
public:
  static constexpr int STORE = 0, SETTINGS = 1, FREE_GOLD = 2;
  /// Shown (and logged) when the store page cannot be opened.
  static constexpr const char* kNoStore = "Cannot open the store page";

  std::int32_t buttonIndex = 0;
  platform::Ref<Settings::SettingLayer> settingLayer; // scene
  std::string watchAdsDialogTemplate;                 // scene ("watchAdsDialog"): the dialog's template
  platform::Ref<platform::GameObject> watchAdsDialog; // its instance, made at start (button 2)

  void OnTouchDown() override;
  void OnCheckUp() override;
  void OnTouchUp() override;

  /// The configured store link; empty when the settings could not be read.
  const std::string& storeLink() const { return storeLink_; }

protected:
  void Start() override;

private:
  void createDialog();
  void openStore();

  std::string storeLink_;
};

} // namespace MainMenu

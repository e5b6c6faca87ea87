#pragma once
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/ads_settings.h"
#include "ads/house_ads_settings.h"
#include "ads/screen_text.h"
#include "platform/bridge/bridge.h"
#include "platform/core/screen_overlay.h"

namespace platform {
class Texture;
}

namespace ads {

/// The desktop's ad bridge: "house ads" for the game itself instead of ad networks. It answers
/// the ad manager's calls on the configured ad bridge class and the toast bridge's "showToast",
/// and draws over the whole screen: a banner strip at the bottom, an interstitial card, a
/// rewarded card with its countdown, and toasts. A card takes all input while it is up; it
/// closes by its close button (shown after `closeAfter` seconds) or Escape / Backspace from
/// then on. A rewarded card that ran its `rewardedSeconds` pays when it closes, by calling
/// "BonusGoldWhenWatchAds" on the manager's object by name; closed earlier it pays nothing.
///
/// Readiness: only the networks the house settings list have ads. A rewarded card is ready
/// whenever no card is up; an interstitial also waits `interstitialGap` seconds of game time
/// after the last one closed. Off (`--ads off`): nothing is ready and nothing is drawn.
class HouseBridge final : public platform::Bridge, public platform::ScreenOverlay {
public:
  enum class Card { none, interstitial, rewarded };

  HouseBridge(AdsSettings ads, HouseAdsSettings house, bool off = false);
  ~HouseBridge() override;

  platform::BridgeResult callStatic(const std::string& className, const std::string& member, const std::string& method,
                                    const std::vector<platform::BridgeArg>& args) override;

  bool showing() const override;
  bool frame(const platform::InputState& input, float seconds) override;
  void draw() override;
  bool modal() const override { return !off_ && card_ != Card::none; }
  std::optional<platform::Rect> closeControl() const override;

  // What is shown, for tests and logs.
  bool bannerShown() const { return banner_ && !off_; }
  Card card() const { return card_; }
  /// Seconds the card has been up.
  float cardSeconds() const { return cardTime_; }
  /// The texts of the toast shown now and those waiting, in order.
  std::vector<std::string> toasts() const;
  /// Readiness questions answered so far.
  int questions() const { return questions_; }
  /// The runtime network's set-up as it was given (game id, test mode), once it was called.
  const std::optional<std::pair<std::string, bool>>& initialized() const { return initialized_; }

  /// Where things are drawn, in screen space.
  static platform::Rect bannerRect();
  static platform::Rect cardRect();
  static platform::Rect closeRect();

private:
  struct Toast {
    std::string text;
    float duration;
    float age = 0;
  };

  platform::BridgeResult adCall(const std::string& method, const std::vector<platform::BridgeArg>& args);
  platform::BridgeResult toastCall(const std::vector<platform::BridgeArg>& args);
  bool serves(const std::string& network) const;
  bool interstitialReady() const;
  bool rewardedReady() const { return !off_ && card_ == Card::none; }
  platform::BridgeResult answer(bool ready);
  void open(Card card);
  void close();
  bool closeShown() const { return card_ != Card::none && cardTime_ >= house_.closeAfter; }

  void loadPictures();
  void drawBanner();
  void drawCard();
  void drawToast();
  void drawPicture(const std::shared_ptr<const platform::Texture>& picture, platform::Rect at, float alpha = 1);

  AdsSettings ads_;
  HouseAdsSettings house_;
  bool off_;
  bool banner_ = false;
  Card card_ = Card::none;
  float cardTime_ = 0;
  std::optional<float> lastInterstitialClosed_; // game time
  bool pressedClose_ = false;                   // a press began on the close button
  std::deque<Toast> toasts_;
  int questions_ = 0;
  std::optional<std::pair<std::string, bool>> initialized_;

  struct Pictures;
  std::unique_ptr<Pictures> pictures_; // loaded on the first draw
  ScreenText title_{"Fonts/font_result"}, line_{"Fonts/shop_font"};
};

} // namespace ads

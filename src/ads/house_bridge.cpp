/*
 * Plays the part of the ad networks by keeping a small state, which calls change and the frame
 * step ages. callStatic picks the ad or the toast side by class name; adCall answers readiness,
 * opens a card or flips the banner, and toastCall queues a message. frame moves the clocks and
 * handles closing, and close sends the reward message back to the game. draw only reads that
 * state, apart from loading its pictures on first use. At most one card is up at a time, because
 * readiness of either kind requires that none is.
 */
#include "ads/house_bridge.h"

#include <algorithm>
#include <cmath>

#include "core/data.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/gui.h"
#include "platform/render/texture.h"

using platform::BridgeArg;
using platform::BridgeResult;
using platform::Color;
using platform::GUI;
using platform::Rect;
using platform::Texture;
using platform::Vector2;

namespace ads {

namespace {
constexpr const char* kBonusMethod = "BonusGoldWhenWatchAds";
constexpr std::size_t kMaxWaitingToasts = 4; // more than this at once is noise; later ones are dropped
constexpr float kDimmerAlpha = 0.62f;

// Screen-space layout of the 800 x 480 virtual screen.
constexpr Rect kBanner{160, 416, 480, 64};
constexpr Rect kCard{130, 62, 540, 340};
constexpr Rect kClose{640, 40, 52, 52};
constexpr Rect kWindow{kCard.x + 30, kCard.y + 74, 480, 180}; // the card's picture window
constexpr float kToastCentreY = 392;

// Null stands for both a missing argument and one of another type, so callers need a single test.
// The pointer leads into the argument list and must not outlive it.
const std::string* textArg(const std::vector<BridgeArg>& args, std::size_t i) {
  return i < args.size() ? std::get_if<std::string>(&args[i]) : nullptr;
}
const bool* flagArg(const std::vector<BridgeArg>& args, std::size_t i) {
  return i < args.size() ? std::get_if<bool>(&args[i]) : nullptr;
}
} // namespace

struct HouseBridge::Pictures {
  std::shared_ptr<const Texture> white, banner, card, close, timerFrame, timerFill, toastLeft, toastMid, toastRight;
  std::shared_ptr<const Texture> sky, ground, coin, play;
  std::vector<std::shared_ptr<const Texture>> runners; // animals running across the card
  std::shared_ptr<const Texture> face;                 // the banner's animal
};

HouseBridge::HouseBridge(AdsSettings ads, HouseAdsSettings house, bool off)
    : ads_(std::move(ads)), house_(house), off_(off) {}

// Defined here because destroying the unique_ptr needs the full Pictures type, which the header
// only declares.
HouseBridge::~HouseBridge() = default;

Rect HouseBridge::bannerRect() { return kBanner; }
Rect HouseBridge::cardRect() { return kCard; }
Rect HouseBridge::closeRect() { return kClose; }

BridgeResult HouseBridge::callStatic(const std::string& className, const std::string& member, const std::string& method,
                                     const std::vector<BridgeArg>& args) {
  if (className == ads_.adBridgeClass) {
    if (member != ads_.functionsMember)
      return BridgeResult::failure("the ad bridge has no static member " + platform::quotedForLog(member));
    return adCall(method, args);
  }
  // The toast method belongs to the class itself, so a call that names a static member is refused.
  if (className == ads_.toastClass) {
    if (!member.empty() || method != "showToast")
      return BridgeResult::failure("the toast bridge has no method " + platform::quotedForLog(method));
    return toastCall(args);
  }
  return BridgeResult::failure("no platform class " + platform::quotedForLog(className, platform::kLogPathChars));
}

// Any name but the first two falls to the applovin flag, so a new network needs its own line here.
bool HouseBridge::serves(const std::string& network) const {
  if (off_) return false;
  if (network == "facebook") return house_.facebook;
  if (network == "vantorAds") return house_.vantorAds;
  return house_.applovin;
}

bool HouseBridge::interstitialReady() const {
  if (off_ || card_ != Card::none) return false;
  // Until an interstitial has closed there is no time to compare, so the first one is ready at
  // once. With a gap of 150, one closed at 100 s makes the next ready at 250 s.
  return !lastInterstitialClosed_ || platform::Time::time() - *lastInterstitialClosed_ >= house_.interstitialGap;
}

// Every readiness reply passes through here to be counted, the negative ones too. "Not ready" is a
// successful call carrying false; failure is kept for calls the bridge does not understand.
BridgeResult HouseBridge::answer(bool ready) {
  ++questions_;
  return BridgeResult::success(ready);
}

BridgeResult HouseBridge::adCall(const std::string& method, const std::vector<BridgeArg>& args) {
  // A no-argument method called with arguments matches no branch and ends in the failure at the
  // bottom, which reports the argument count.
  const bool none = args.empty();
  // Readiness, per network and kind.
  if (method == "AdsIsReadyFb" && none) return answer(serves("facebook") && interstitialReady());
  if (method == "VideoAdIsReadyFb" && none) return answer(serves("facebook") && rewardedReady());
  if (method == "InterstitialIsReadyAL" && none) return answer(serves("applovin") && interstitialReady());
  if (method == "RewardedVideoIsReadyAL" && none) return answer(serves("applovin") && rewardedReady());
  // Shows: a show while a card is up, or of an ad not ready, is ignored as a network would.
  auto show = [&](const char* network, Card card) {
    // Readiness is worked out again at the moment of showing, since a card may have opened after
    // the caller asked. It does not go through answer, so a show is not counted as a question.
    const bool ready = card == Card::interstitial ? interstitialReady() : rewardedReady();
    if (serves(network) && ready) open(card);
    return BridgeResult::success();
  };
  if (method == "ShowPreLoadedFullscreenAdFb" && none) return show("facebook", Card::interstitial);
  if (method == "ShowVideAdFb" && none) return show("facebook", Card::rewarded);
  if (method == "ShowInterstitialAL" && none) return show("applovin", Card::interstitial);
  if (method == "ShowRewardedVideoAL" && none) return show("applovin", Card::rewarded);
  if (method == "ShowBannerFb" && none) {
    // Only the wish is stored; showing and bannerShown combine it with the off switch.
    banner_ = true;
    return BridgeResult::success();
  }
  if (method == "HideBannerFb" && none) {
    banner_ = false;
    return BridgeResult::success();
  }
  // The runtime network: one placement argument.
  if (method == "VantorAdsIsReady" || method == "VantorAdsShow") {
    const std::string* placement = textArg(args, 0);
    if (!placement || args.size() != 1)
      return BridgeResult::failure(method + " takes one placement (text)");
    // The placement text decides the kind of card. An unknown placement is simply not ready when
    // asked about, but is a failed call when shown.
    Card card = Card::none;
    if (*placement == ads_.videoPlacement) card = Card::interstitial;
    else if (*placement == ads_.rewardVideoPlacement) card = Card::rewarded;
    if (method == "VantorAdsIsReady") {
      const bool ready = card == Card::interstitial ? interstitialReady() : card == Card::rewarded && rewardedReady();
      return answer(serves("vantorAds") && ready);
    }
    if (card == Card::none) return BridgeResult::failure("no placement " + platform::quotedForLog(*placement));
    return show("vantorAds", card);
  }
  if (method == "VantorAdsInitialize") {
    const std::string* gameId = textArg(args, 0);
    const bool* testMode = flagArg(args, 1);
    if (!gameId || !testMode || args.size() != 2)
      return BridgeResult::failure("VantorAdsInitialize takes a game id (text) and the test mode (bool)");
    initialized_ = std::pair{*gameId, *testMode};
    return BridgeResult::success();
  }
  return BridgeResult::failure("the ad bridge has no method " + platform::quotedForLog(method) + " taking " +
                               std::to_string(args.size()) + " arguments");
}

BridgeResult HouseBridge::toastCall(const std::vector<BridgeArg>& args) {
  const std::string* text = textArg(args, 0);
  const bool* isLong = flagArg(args, 2);
  if (!text || args.size() != 3 || !std::holds_alternative<platform::CurrentActivity>(args[1]) || !isLong)
    return BridgeResult::failure("showToast takes the message (text), the current activity and the long flag (bool)");
  if (off_) return BridgeResult::success();
  // The front toast is the one on screen, so five entries mean one shown and four waiting; a sixth
  // is dropped. The caller still gets success, as a lost toast is no error of the call.
  if (toasts_.size() > kMaxWaitingToasts) {
    platform::Log::warning("ads: too many toasts at once; left out ", platform::quotedForLog(*text));
    return BridgeResult::success();
  }
  // The duration is fixed when the toast is queued. Its age stays at zero until it reaches the
  // front, so waiting costs it no screen time.
  toasts_.push_back({*text, *isLong ? house_.longToast : house_.shortToast});
  return BridgeResult::success();
}

std::vector<std::string> HouseBridge::toasts() const {
  std::vector<std::string> out;
  for (const Toast& t : toasts_) out.push_back(t.text);
  return out;
}

void HouseBridge::open(Card card) {
  card_ = card;
  // The clock must restart with each card, since the close button, the countdown and the reward
  // are all measured from it.
  cardTime_ = 0;
  pressedClose_ = false;
}

void HouseBridge::close() {
  // This has to be worked out before the card is cleared below. With a run of 5 seconds, closing
  // at 4.9 pays nothing and closing at 5 pays.
  const bool paid = card_ == Card::rewarded && cardTime_ >= house_.rewardedSeconds;
  // A rewarded card leaves the interstitial gap untouched.
  if (card_ == Card::interstitial) lastInterstitialClosed_ = platform::Time::time();
  card_ = Card::none;
  pressedClose_ = false;
  // As a platform would: back into the game by object and method name, after the card is gone.
  if (paid) platform::Messages::send(ads_.callbackObject, kBonusMethod, ads_.rewardVideoPlacement);
}

bool HouseBridge::showing() const { return !off_ && (banner_ || card_ != Card::none || !toasts_.empty()); }

std::optional<Rect> HouseBridge::closeControl() const {
  if (!closeShown()) return std::nullopt;
  return kClose;
}

bool HouseBridge::frame(const platform::InputState& input, float seconds) {
  // Toasts age before the early return below, so they run with or without a card. At most one is
  // removed per frame, and the next begins with its full time.
  if (!toasts_.empty()) {
    toasts_.front().age += seconds;
    if (toasts_.front().age >= toasts_.front().duration) toasts_.pop_front();
  }
  if (card_ == Card::none) return false;
  // Time is added before the button test, so the frame that reaches closeAfter already accepts a
  // press.
  cardTime_ += seconds;
  if (closeShown()) {
    const Vector2 at = toScreen(input.pointerPosition());
    // Presses are noted only once the button shows, so a finger put down earlier cannot close the
    // card by lifting there. The press is handled before the release, which lets both fall in one
    // frame.
    if (input.pointerWentDown()) pressedClose_ = kClose.contains(at);
    // A press and release both on the button, as a button of the game works.
    if (input.pointerWentUp()) {
      const bool onButton = pressedClose_ && kClose.contains(at);
      pressedClose_ = false;
      if (onButton) close();
    } else if (input.keyWentDown(platform::KeyCode::Escape) || input.keyWentDown(platform::KeyCode::Backspace)) {
      // Keys are looked at only in a frame without a pointer release, so close cannot run twice in
      // one frame.
      close();
    }
  }
  return true; // the card took this frame's input, whatever it did with it
}

// --- drawing ---------------------------------------------------------------------------------

void HouseBridge::loadPictures() {
  auto p = std::make_unique<Pictures>();
  // A single white pixel is enough for the dimmer, which stretches and tints it.
  p->white = Texture::fromPixels(1, 1, {0xffffffffu}, 1, "house-ads-white");
  auto load = [](std::string_view path) { return Texture::loadOrPlaceholder(path); };
  p->banner = load("Textures/houseads/banner");
  p->card = load("Textures/houseads/card");
  p->close = load("Textures/houseads/close");
  p->timerFrame = load("Textures/houseads/timer_frame");
  p->timerFill = load("Textures/houseads/timer_fill");
  p->toastLeft = load("Textures/houseads/toast_left");
  p->toastMid = load("Textures/houseads/toast_mid");
  p->toastRight = load("Textures/houseads/toast_right");
  p->sky = load("Textures/Game/jungle/bg");
  p->ground = load("Textures/Game/jungle/ground");
  p->coin = load("Textures/items/coin_0");
  p->face = load("Animals/Portraits/dog");
  // The order matters: drawCard takes index 1, the dog, for the rewarded card, and its pace and
  // start tables hold one entry per runner. A fourth runner needs both tables extended.
  for (const char* runner : {"Animals/rabbit/run_1", "Animals/dog/run_0", "Animals/cat/run_2"})
    p->runners.push_back(load(runner));
  pictures_ = std::move(p);
}

void HouseBridge::drawPicture(const std::shared_ptr<const Texture>& picture, Rect at, float alpha) {
  GUI::DrawTexture(at, picture, Color{1, 1, 1, alpha});
}

void HouseBridge::draw() {
  if (!pictures_) loadPictures();
  // Later layers cover earlier ones: the card's dimmer also darkens the banner, while a toast
  // stays readable above both.
  if (banner_) drawBanner();
  if (card_ != Card::none) drawCard();
  if (!toasts_.empty()) drawToast();
}

void HouseBridge::drawBanner() {
  const Pictures& p = *pictures_;
  drawPicture(p.banner, kBanner);
  // The dog's portrait in the round frame, its head and shoulders.
  GUI::BeginGroup({kBanner.x + 21, kBanner.y + 14, 38, 38});
  drawPicture(p.face, {-12, -4, 62, 57});
  GUI::EndGroup();
  title_.drawCentred("Critter Dash", kBanner.x + 238, kBanner.y + 50, 0.62f);
}

void HouseBridge::drawCard() {
  const Pictures& p = *pictures_;
  const Vector2 screen = screenSize();
  GUI::DrawTexture({0, 0, screen.x, screen.y}, p.white, Color{0.05f, 0.03f, 0.08f, kDimmerAlpha});
  drawPicture(p.card, kCard);

  // The window: the jungle with animals racing across it (interstitial), or a big coin with
  // the countdown (rewarded).
  GUI::BeginGroup(kWindow);
  drawPicture(p.sky, {0, -150, kWindow.width, 288});
  // Six tiles of 100 starting at -10 reach 590, enough to cover the 480 wide window.
  for (int i = 0; i < 6; ++i) drawPicture(p.ground, {static_cast<float>(i) * 100 - 10, 140, 100, 60});
  if (card_ == Card::interstitial) {
    // The runners move on while the card is up, each at its own pace, wrapping round.
    const float pace[3] = {70, 95, 82}, start[3] = {40, 190, 330};
    for (std::size_t i = 0; i < p.runners.size(); ++i) {
      // The path is the window plus one runner's width, 580, shifted so x goes from -100 to 480
      // and the jump back happens out of view. The first runner starts at -60 and after 2 s stands
      // at 40 + 140 - 100 = 80.
      const float x = std::fmod(start[i] + pace[i] * cardTime_, kWindow.width + 100) - 100;
      drawPicture(p.runners[i], {x, 58, 100, 90});
    }
  } else {
    // The coin swings 4 units up and down, about once every 2.1 seconds.
    const float bob = std::sin(cardTime_ * 3) * 4;
    drawPicture(p.coin, {kWindow.width / 2 - 48, 22 + bob, 96, 96});
    drawPicture(p.runners[1], {56, 58, 100, 90});
  }
  GUI::EndGroup();

  const float cx = kCard.x + kCard.width / 2;
  if (card_ == Card::interstitial) {
    title_.drawCentred("Critter Dash", cx, kCard.y + 68, 0.8f);
    line_.drawCentred("Race through four worlds!", cx, kCard.y + 312, 0.8f);
  } else {
    // The same comparison as in close, so the earned message appears exactly when closing would
    // pay.
    const bool done = cardTime_ >= house_.rewardedSeconds;
    title_.drawCentred("Free gold!", cx, kCard.y + 68, 0.8f);
    // The countdown: whole seconds left in digits over the window, and a bar that fills.
    const Rect bar{cx - 150, kCard.y + 286, 300, 28};
    drawPicture(p.timerFrame, bar);
    // A run of zero seconds is allowed by the settings, so the division is guarded and the bar is
    // full at once. At 2 s of 5 the share is 0.4 and the fill 116 wide; the texture is cut to the
    // same share so it is uncovered, not squeezed.
    const float run = house_.rewardedSeconds > 0 ? std::min(1.0f, cardTime_ / house_.rewardedSeconds) : 1;
    if (run > 0)
      GUI::DrawTextureWithTexCoords({bar.x + 5, bar.y + 5, 290 * run, 18}, p.timerFill, {0, 0, run, 1});
    if (done) {
      line_.drawCentred("Reward earned!", cx, kCard.y + 284, 0.7f);
    } else {
      // Rounding up shows 5 at the start of a 5 second run and 1 at 4.2 s; 0 is never shown,
      // because the finished branch takes over.
      const int left = static_cast<int>(std::ceil(house_.rewardedSeconds - cardTime_));
      title_.drawCentred(std::to_string(left), kWindow.x + kWindow.width - 50, kWindow.y + 70, 0.9f);
      line_.drawCentred("Watch to the end for " + std::to_string(Data::COIN_AFTER_WATCH_AD) + " gold", cx,
                        kCard.y + 284, 0.6f);
    }
  }
  if (closeShown()) drawPicture(p.close, kClose);
}

void HouseBridge::drawToast() {
  const Pictures& p = *pictures_;
  const Toast& t = toasts_.front();
  const float fade = house_.toastFade;
  float alpha = 1;
  // The nearer end of the toast's life sets the alpha. With a fade of 0.3 and a duration of 2, age
  // 0.15 gives 0.5, age 1 gives 3.3 clamped to 1, and age 1.85 is back at about 0.5.
  if (fade > 0) alpha = std::clamp(std::min(t.age, t.duration - t.age) / fade, 0.0f, 1.0f);
  constexpr float kScale = 0.6f, kHeight = 40;
  // Measured at the scale it is drawn with, or the background would not fit the text.
  const float textW = line_.width(t.text, kScale);
  const float cx = screenSize().x / 2, top = kToastCentreY - kHeight / 2;
  // The middle piece reaches 6 past the text on both sides and the caps join it without a gap. A
  // text 100 wide centred on 400 puts the middle at 344 to 456 and the caps at 324 and 456.
  const float left = cx - textW / 2 - 6;
  drawPicture(p.toastLeft, {left - 20, top, 20, kHeight}, alpha * 0.9f);
  drawPicture(p.toastMid, {left, top, textW + 12, kHeight}, alpha * 0.9f);
  drawPicture(p.toastRight, {left + textW + 12, top, 20, kHeight}, alpha * 0.9f);
  line_.drawCentred(t.text, cx, top + 33, kScale, Color{1, 1, 1, alpha});
}

} // namespace ads

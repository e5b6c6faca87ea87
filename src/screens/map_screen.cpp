/*
 * Runs the world map: its gold label, its buttons, the page marker and the watch-ad dialog.
 * MapScreenButton looks up a MapScreen method by name in Start and calls it when a tap completes;
 * that method then checks InputController::Name again, so it acts only in MAPS_SCREEN mode.
 * WatchRewardVideoAds opens the dialog and sets DIALOG, and either dialog callback sets
 * MAPS_SCREEN back. Pagination follows currentPage on its own, whatever the mode.
 */
#include "screens/map_screen.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "ads/ads_manager.h"
#include "core/data.h"
#include "core/event_manager.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "dialog/dialog_vantor.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/scene_loader.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "screens/watch_ads_dialog.h"
#include "toolkit/actions.h"
#include "toolkit/bitmap_font.h"

CD_REGISTER_COMPONENT(MapScreen, "MapScreen",
                      .field("goldLabel", &MapScreen::goldLabel)
                      .field("watchAdsDialog", &MapScreen::watchAdsDialogTemplate));
CD_REGISTER_COMPONENT(MapScreenButton, "MapScreenButton",
                      .field("screen", &MapScreenButton::screen)
                      .field("handler", &MapScreenButton::handler));
CD_REGISTER_COMPONENT(Pagination, "Pagination",
                      .field("pages", &Pagination::pages)
                      .field("selection", &Pagination::selection)
                      .field("currentPage", &Pagination::currentPage));
CD_REGISTER_COMPONENT(WatchAdsClickListener, "WatchAdsClickListener", .field("button", &WatchAdsClickListener::button));

namespace {

constexpr const char* kGoldFont = "Fonts/shop_font";

AdsManager* adsManager() { return AdsManager::instance.get(); }

} // namespace

// The listener is bound once, so the registration made on enable is the one removed on disable.
MapScreen::MapScreen() : updateGoldListener(platform::Callback::bind(this, &MapScreen::UpdateGold)) {}
MapScreen::~MapScreen() = default;

bool MapScreen::inMapMode() const { return InputController::Name == InputNames::MAPS_SCREEN; }

void MapScreen::OnEnable() { EventManager::StartListening(Events::UPDATE_GOLD, updateGoldListener); }

void MapScreen::OnDisable() { EventManager::StopListening(Events::UPDATE_GOLD, updateGoldListener); }

void MapScreen::Start() {
  InputController::Name = std::string(InputNames::MAPS_SCREEN);
  if (AdsManager* a = adsManager()) a->ShowBannerAdsBottom(true);
  UpdateGold();
  createDialog();
}

void MapScreen::createDialog() {
  watchAdsDialog = makeWatchAdsDialog("MapScreen", watchAdsDialogTemplate,
                                      Dialog::DialogButton::bind(this, &MapScreen::confirmDialog),
                                      Dialog::DialogButton::bind(this, &MapScreen::closeDialog));
}

void MapScreen::confirmDialog() {
  // The map takes the pointer back first, so it answers again whether or not there is an ads
  // manager to ask for a video.
  InputController::Name = std::string(InputNames::MAPS_SCREEN);
  if (AdsManager* a = adsManager()) a->ShowVideoAds();
}

void MapScreen::closeDialog() { InputController::Name = std::string(InputNames::MAPS_SCREEN); }

void MapScreen::UpdateGold() {
  platform::GameObject* host = goldLabel.get();
  if (!host) return;
  // Made on the first call, which may be a gold event that comes before Start; later calls reuse
  // it and replace the text.
  if (!goldFont_) goldFont_ = std::make_unique<BitmapFont>(kGoldFont, std::string(kGoldFont) + "_xml", host);
  goldFont_->setText(std::to_string(Data::getData(Data::KEY_COIN)), 0, 0, "GUI", "GUI", false);
}

void MapScreen::BackToMainMenu() {
  if (!inMapMode()) return;
  Scenes::Load(Scenes::MAIN_MENU);
}

void MapScreen::AdsButtonClick() {
  if (!inMapMode()) return;
  SoundManager::playButtonSound();
  // This button asks for the video directly; WatchRewardVideoAds goes through the dialog first.
  if (AdsManager* a = adsManager()) a->ShowVideoAds();
}

void MapScreen::WatchRewardVideoAds() {
  if (!inMapMode()) return;
  SoundManager::playButtonSound();
  auto* dialog = watchAdsDialog ? watchAdsDialog->GetComponent<DialogVantor>() : nullptr;
  if (!dialog) return; // no dialog to answer: the map keeps the pointer
  dialog->showDialog();
  InputController::Name = std::string(InputNames::DIALOG);
}

void MapScreenButton::Start() {
  // Maps the handler names used in the scene to methods. The match is exact, and a method without
  // a row here cannot be named by a button.
  static constexpr struct {
    std::string_view name;
    Handler method;
  } kHandlers[] = {{"BackToMainMenu", &MapScreen::BackToMainMenu},
                   {"AdsButtonClick", &MapScreen::AdsButtonClick},
                   {"WatchRewardVideoAds", &MapScreen::WatchRewardVideoAds}};
  for (const auto& h : kHandlers)
    if (h.name == handler) method_ = h.method;
  // Not fatal: method_ stays null, so the button still dims and recovers but its tap does nothing.
  if (!method_)
    platform::Log::error("MapScreenButton on ", platform::quotedForLog(gameObject().path(), platform::kLogPathChars),
                         ": unknown handler ", platform::quotedForLog(handler));
}

bool MapScreenButton::reachable() const { return InputController::Name == InputNames::MAPS_SCREEN; }

void MapScreenButton::OnTouchDown() {
  // The press is remembered, so the later steps judge the tap by the mode it began in.
  pressed_ = InputController::Name == InputNames::MAPS_SCREEN;
  if (!pressed_) return;
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {0.5f, 0.5f, 0.5f, 1};
}

void MapScreenButton::OnCheckUp() {
  // Tests pressed_ and not the mode, so the tint is undone even if the mode changed during the
  // press. It has to run before OnTouchUp, which clears the flag.
  if (!pressed_) return;
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {1, 1, 1, 1};
}

void MapScreenButton::OnTouchUp() {
  // Only a press taken on the map: a tap that began while the dialog was open does not count.
  if (!std::exchange(pressed_, false)) return;
  if (MapScreen* s = screen.get(); s && method_) (s->*method_)();
}

void Pagination::Update() {
  // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
  // bound.
  if (pages.empty()) return;
  // currentPage may be out of range: with three pages, 5 gives page 2 and -1 gives page 0.
  const int page = std::clamp<int>(currentPage, 0, static_cast<int>(pages.size()) - 1);
  platform::GameObject* target = pages[static_cast<std::size_t>(page)].get();
  platform::GameObject* marker = selection.get();
  if (!target || !marker) return;
  // World positions, so the marker and the pages need not share a parent.
  const platform::Vector3 from = marker->transform().position();
  const platform::Vector3 to = target->transform().position();
  const float dx = to.x - from.x, dy = to.y - from.y, dz = to.z - from.z;
  // Within 0.1 units the marker counts as arrived and stays where it is.
  if (std::sqrt(dx * dx + dy * dy + dz * dz) <= 0.1f) return;
  // The factor is capped at 1 so the marker cannot overshoot. A frame of 0.016 s gives 16, cut to
  // 1, so it lands in one step; only frames under 1 ms move it part of the way, and 0.0005 s
  // covers half.
  const float t = std::min(1.0f, 1000 * platform::Time::deltaTime());
  marker->transform().setPosition({from.x + dx * t, from.y + dy * t, from.z + dz * t});
}

void WatchAdsClickListener::Start() {
  platform::GameObject* target = button.get();
  Actor* actor = target ? target->GetComponent<Actor>() : nullptr;
  if (!actor) {
    platform::Log::error("WatchAdsClickListener on ",
                         platform::quotedForLog(gameObject().path(), platform::kLogPathChars),
                         ": the button has no Actor to pulse");
    return;
  }
  // One beat lasts 0.2 s: 0.1 s down to 0.9 and 0.1 s back to 1, repeated without end.
  actor->addAction(std::make_unique<ActionRepeat>(
      ActionRepeat::FOREVER,
      std::make_unique<ActionSequence>(actionList(std::make_unique<ActionScaleTo>(0.9f, 0.9f, 0.1f),
                                                  std::make_unique<ActionScaleTo>(1.0f, 1.0f, 0.1f)))));
}

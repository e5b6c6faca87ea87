/*
 * Answers bridge calls from tables filled in beforehand. A call is recorded first, then checked
 * against the scripted throws and failures, and only then against the known classes and methods,
 * so a scripted fault wins even for an unknown class. The method and toast lists are built from
 * that record, and clearing it leaves the scripted answers in place.
 */
#include "ads/scripted_bridge.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string_view>

namespace ads {

namespace {
constexpr std::array<std::string_view, 5> kReadiness{"VantorAdsIsReady", "InterstitialIsReadyAL", "RewardedVideoIsReadyAL",
                                                     "AdsIsReadyFb", "VideoAdIsReadyFb"};
constexpr std::array<std::string_view, 8> kActions{"VantorAdsInitialize", "VantorAdsShow", "ShowInterstitialAL",
                                                   "ShowRewardedVideoAL", "ShowPreLoadedFullscreenAdFb", "ShowVideAdFb",
                                                   "ShowBannerFb", "HideBannerFb"};
bool listed(auto& names, const std::string& method) {
  return std::find(names.begin(), names.end(), method) != names.end();
}
} // namespace

ScriptedBridge::ScriptedBridge(std::string adClass, std::string functionsMember, std::string toastClass)
    : adClass_(std::move(adClass)), member_(std::move(functionsMember)), toastClass_(std::move(toastClass)) {}

void ScriptedBridge::setReady(const std::string& method, bool ready, const std::string& placement) {
  // The answer belongs to this exact pair, so readiness set for one placement says nothing about
  // another.
  ready_[{method, placement}] = ready;
}

void ScriptedBridge::failOn(const std::string& method, std::string why) { failures_[method] = std::move(why); }

void ScriptedBridge::throwOn(const std::string& method) { throwing_.insert(method); }

bool ScriptedBridge::finishVideo(const std::string& callbackObject, const std::string& placement) {
  return Messages::send(callbackObject, "BonusGoldWhenWatchAds", placement);
}

BridgeResult ScriptedBridge::callStatic(const std::string& className, const std::string& member,
                                        const std::string& method, const std::vector<BridgeArg>& args) {
  // Recorded before the outcome is decided, so calls that throw or fail are listed too.
  calls_.push_back({className, member, method, args});
  if (throwing_.count(method)) throw std::runtime_error("scripted failure in " + method);
  if (auto f = failures_.find(method); f != failures_.end()) return BridgeResult::failure(f->second);
  if (className.empty()) return BridgeResult::failure("no class name given");
  if (className == toastClass_) {
    if (method != "showToast" || !member.empty()) return BridgeResult::failure("no static method " + method);
    return BridgeResult::success();
  }
  if (className != adClass_) return BridgeResult::failure("class not found: " + className);
  if (member != member_) return BridgeResult::failure("no static member " + member);
  if (listed(kReadiness, method)) {
    std::string placement;
    // Only a text in first position names a placement; otherwise it stays empty, which matches the
    // default of setReady.
    if (!args.empty())
      if (const auto* text = std::get_if<std::string>(&args.front())) placement = *text;
    auto it = ready_.find({method, placement});
    // Not ready is still a successful call that carries false; a failure would mean that the call
    // itself did not work.
    return BridgeResult::success(it != ready_.end() && it->second);
  }
  if (listed(kActions, method)) return BridgeResult::success();
  return BridgeResult::failure("no method " + method);
}

std::vector<std::string> ScriptedBridge::methods() const {
  std::vector<std::string> out;
  for (const auto& c : calls_) out.push_back(c.method);
  return out;
}

std::vector<std::pair<std::string, bool>> ScriptedBridge::toasts() const {
  std::vector<std::pair<std::string, bool>> out;
  for (const auto& c : calls_) {
    // Selects by method name and argument shape, not by class or outcome, so a showToast scripted
    // to fail is still listed.
    if (c.method != "showToast" || c.args.size() != 3) continue;
    const auto* text = std::get_if<std::string>(&c.args[0]);
    const auto* isLong = std::get_if<bool>(&c.args[2]);
    if (text && isLong) out.emplace_back(*text, *isLong);
  }
  return out;
}

} // namespace ads

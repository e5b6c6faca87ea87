#pragma once
// What the game's screens meet in tests before their scene: a scripted ad bridge answering to
// the game's own ad settings, and the kept objects the app makes first.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_manager.h"
#include "ads/ads_settings.h"
#include "ads/scripted_bridge.h"
#include "core/event_manager.h"
#include "platform/bridge/bridge.h"
#include "platform/core/runtime.h"

namespace testsupport {

/// Installs a scripted bridge with the rewarded video ready; null (and a failure) when the ad
/// settings do not load.
inline std::shared_ptr<ads::ScriptedBridge> installScriptedAds() {
  std::string error;
  auto settings = ads::AdsSettings::load(error);
  EXPECT_TRUE(settings) << error;
  if (!settings) return nullptr;
  auto bridge = std::make_shared<ads::ScriptedBridge>(*settings);
  bridge->setReady("VideoAdIsReadyFb", true);
  platform::Bridge::install(bridge);
  return bridge;
}

/// The event bus and, unless left out, the ad manager, as the app makes them before the first
/// scene.
inline void addKeptObjects(platform::Runtime& runtime, bool withAds = true) {
  runtime.createObject("EventManager")->AddComponent<EventManager>();
  if (withAds) runtime.createObject("AdsManager")->AddComponent<AdsManager>();
}

} // namespace testsupport

/*
 * Sends each toast as one static bridge call on the configured class, with an empty member name,
 * so className must be set first.
 */
#include "ads/toast.h"

#include "platform/bridge/bridge.h"
#include "platform/core/component_registry.h"

CD_REGISTER_COMPONENT(ToastExample, "ToastExample");

void ToastHelper::ShowToast(const std::string& toastMsg, bool isLong) {
  platform::Bridge::call(className, "", "showToast", {toastMsg, platform::CurrentActivity{}, isLong});
}

void ToastExample::Toast() { ToastHelper::ShowToast("This is a Toast", false); }

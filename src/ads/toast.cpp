#include "ads/toast.h"

#include "ads/bridge.h"
#include "platform/core/component_registry.h"

CD_REGISTER_COMPONENT(ToastExample, "ToastExample");

void ToastHelper::ShowToast(const std::string& toastMsg, bool isLong) {
  ads::Bridge::call(className, "", "showToast", {toastMsg, ads::CurrentActivity{}, isLong});
}

void ToastExample::Toast() { ToastHelper::ShowToast("This is a Toast", false); }

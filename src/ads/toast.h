#pragma once
#include <string>

#include "platform/core/component.h"

/// Short messages shown by the platform's toast bridge.
class ToastHelper {
public:
  ToastHelper() = delete;
  /// The toast bridge class (from the ad settings).
  static inline std::string className;
  /// Calls the bridge's "showToast" with the message, the current activity and the long flag;
  /// a failure is logged and nothing is shown.
  static void ShowToast(const std::string& toastMsg, bool isLong);
};

/// A control handler that shows a short sample toast.
class ToastExample : public platform::Component {
public:
  void Toast();
};

#pragma once
#include <string>

namespace platform {

/// Process-level requests of game code.
class Application {
public:
  /// Ends the app after the current frame.
  static void Quit();
  /// Opens a web or store link outside the game. Only http and https links are opened.
  static bool OpenURL(const std::string& url);
  /// The last link asked for (headless runs and tests read it).
  static const std::string& lastOpenedURL();
};

} // namespace platform

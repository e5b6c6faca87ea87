#pragma once
#include <functional>
#include <string>
#include <vector>

namespace platform {

/// Process-level requests of game code.
class Application {
public:
  /// Hands a checked link to whatever shows it; false when it could not be shown.
  using UrlOpener = std::function<bool(const std::string& url)>;

  /// Ends the app after the current frame.
  static void Quit();
  /// Opens a web or store link outside the game, in the system's browser. Only https links
  /// with a host and no spaces or control characters are passed on; anything else is refused
  /// and logged. Every link passed on is recorded. False when refused or not shown.
  static bool OpenURL(const std::string& url);
  /// Whether OpenURL would pass `url` on.
  static bool isOpenableURL(const std::string& url);
  /// Who shows links: null (the default, for headless runs and tests) records them only and
  /// reports them shown; a window installs the system browser (useSystemBrowser).
  static void setUrlOpener(UrlOpener opener);
  /// Links go to the system's browser through SDL.
  static void useSystemBrowser();
  /// The links passed on, in order (headless runs and tests read them).
  static const std::vector<std::string>& openedURLs();
  static const std::string& lastOpenedURL();
  static void clearOpenedURLs();
};

} // namespace platform

#include "platform/window/application.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {
std::string g_lastUrl;
}

void Application::Quit() {
  if (Runtime* rt = Runtime::current()) rt->requestQuit();
}

bool Application::OpenURL(const std::string& url) {
  if (!(url.starts_with("https://") || url.starts_with("http://"))) {
    Log::error("not opening ", quotedForLog(url, kLogPathChars), ": only http and https links are opened");
    return false;
  }
  g_lastUrl = url;
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return true; // headless: recorded only
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::error("cannot open ", escapedForLog(url, kLogPathChars), ": ", SDL_GetError());
    return false;
  }
  return true;
}

const std::string& Application::lastOpenedURL() { return g_lastUrl; }

} // namespace platform

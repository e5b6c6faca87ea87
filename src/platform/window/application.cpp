#include "platform/window/application.h"

#include <SDL.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"

namespace platform {
namespace {
std::vector<std::string> g_opened;
Application::UrlOpener g_opener;
const std::string kNone;

bool systemBrowser(const std::string& url) {
  // SDL hands the link to the desktop's opener as one argument; no shell sees it.
  if (SDL_OpenURL(url.c_str()) != 0) {
    Log::warning("cannot open ", quotedForLog(url, kLogPathChars), ": ", SDL_GetError());
    return false;
  }
  return true;
}
} // namespace

void Application::Quit() {
  if (Runtime* rt = Runtime::current()) rt->requestQuit();
}

bool Application::isOpenableURL(const std::string& url) {
  constexpr std::string_view scheme = "https://";
  if (!url.starts_with(scheme) || url.size() == scheme.size()) return false;
  // The host is what follows the scheme up to the first '/', '?' or '#'.
  const char first = url[scheme.size()];
  if (first == '/' || first == '?' || first == '#' || first == ':' || first == '@') return false;
  for (const unsigned char c : url)
    if (c <= 0x20 || c >= 0x7f) return false; // spaces, controls and raw non-ASCII bytes
  return true;
}

bool Application::OpenURL(const std::string& url) {
  if (!isOpenableURL(url)) {
    Log::error("not opening ", quotedForLog(url, kLogPathChars), ": only https links are opened");
    return false;
  }
  g_opened.push_back(url);
  return g_opener ? g_opener(url) : true;
}

void Application::setUrlOpener(UrlOpener opener) { g_opener = std::move(opener); }

void Application::useSystemBrowser() { g_opener = systemBrowser; }

const std::vector<std::string>& Application::openedURLs() { return g_opened; }

const std::string& Application::lastOpenedURL() { return g_opened.empty() ? kNone : g_opened.back(); }

void Application::clearOpenedURLs() { g_opened.clear(); }

} // namespace platform

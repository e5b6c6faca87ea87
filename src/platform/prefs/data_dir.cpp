#include <SDL.h>

#include "platform/prefs/prefs.h"

namespace platform {

std::filesystem::path defaultDataDir() {
  char* path = SDL_GetPrefPath("CritterDash", "CritterDash");
  if (!path) return {};
  std::filesystem::path out(path);
  SDL_free(path);
  return out;
}

} // namespace platform

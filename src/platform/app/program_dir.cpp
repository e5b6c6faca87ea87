#include "platform/app/program_dir.h"

#include <SDL.h>

#include <string>

namespace platform {

std::filesystem::path programDir() {
  // Needs no SDL_Init; on Linux it reads /proc/self/exe, so a symlink to the program still finds
  // the real folder.
  char* base = SDL_GetBasePath();
  if (!base) return {};
  const std::string s(base);
  SDL_free(base);
  return std::filesystem::path(std::u8string(s.begin(), s.end()));
}

} // namespace platform

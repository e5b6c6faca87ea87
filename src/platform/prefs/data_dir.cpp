#include <SDL.h>

#include <array>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kGame = "CritterDash";
// A store keeps its unmerged journal beside it; the two only make sense together.
constexpr std::array<const char*, 4> kStoreParts = {"", "-wal", "-shm", "-journal"};

fs::path fromUtf8(const char* text) {
  const std::string s(text);
  return fs::path(std::u8string(s.begin(), s.end()));
}

std::string shown(const fs::path& path) {
  const std::u8string text = path.u8string();
  return quotedForLog(std::string(text.begin(), text.end()), kLogPathChars);
}

fs::path withSuffix(const fs::path& file, const char* suffix) {
  fs::path out = file;
  out += suffix;
  return out;
}

bool present(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

// Older builds kept the store one folder deeper ("<data>/CritterDash/CritterDash/"). Moves it,
// journal and all, unless the new place already has a store: that one is newer and wins.
void adoptOldStore(const fs::path& folder, std::string_view storeName) {
  const fs::path oldFolder = folder / kGame;
  const fs::path oldFile = oldFolder / fs::path(storeName), newFile = folder / fs::path(storeName);
  if (present(newFile) || !present(oldFile)) return;
  for (const char* suffix : kStoreParts)
    if (present(withSuffix(newFile, suffix))) {
      Log::warning("progress store: ", shown(oldFile), " stays where it is: ", shown(withSuffix(newFile, suffix)),
                 " is in the way");
      return;
    }

  std::vector<std::pair<fs::path, fs::path>> moved;
  for (const char* suffix : kStoreParts) {
    const fs::path from = withSuffix(oldFile, suffix), to = withSuffix(newFile, suffix);
    if (!present(from)) continue;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (ec) {
      Log::error("progress store: cannot move ", shown(from), " to ", shown(to), ": ", ec.message(),
                 "; the old store is kept where it was");
      for (auto it = moved.rbegin(); it != moved.rend(); ++it) fs::rename(it->second, it->first, ec);
      return;
    }
    moved.emplace_back(from, to);
  }
  Log::info("progress store: moved ", shown(oldFile), " to ", shown(newFile));
  std::error_code ec;
  fs::remove(oldFolder, ec); // only if nothing else is left in it
}

} // namespace

fs::path defaultDataDir(std::string_view storeName) {
  // An empty organisation gives one folder named after the game (~/.local/share/CritterDash/).
  char* path = SDL_GetPrefPath("", kGame);
  if (!path) return {};
  const fs::path folder = fromUtf8(path);
  SDL_free(path);
  if (!storeName.empty()) adoptOldStore(folder, storeName);
  return folder;
}

} // namespace platform

/*
 * Turns extension-less resource paths into files under an ordered list of root folders and holds
 * what was loaded. The root list is filled on first use from the installed folder or the build's
 * folders, and setRoots replaces it. Load in the header checks the cache, has locate probe the
 * roots, runs the type's loader and stores the result, null included. TextAsset is one such type
 * and reads its file through readText.
 */
#include "platform/core/resources.h"

#include "platform/app/program_dir.h"
#include "platform/core/files.h"

#include <array>

namespace platform {
namespace {
std::vector<std::filesystem::path>& rootList() {
  static std::vector<std::filesystem::path> roots = Resources::defaultRoots();
  return roots;
}
} // namespace

const std::filesystem::path& Resources::installedAssets() {
#ifdef CD_INSTALL_ASSET_DIR
  static const std::filesystem::path rel(CD_INSTALL_ASSET_DIR);
#else
  static const std::filesystem::path rel("../share/critterdash/assets");
#endif
  return rel;
}

std::vector<std::filesystem::path> Resources::rootsFor(const std::filesystem::path& programDir,
                                                       const std::filesystem::path& installedAssets,
                                                       std::vector<std::filesystem::path> configured) {
  std::error_code ec;
  if (!programDir.empty() && !installedAssets.empty()) {
    // With /opt/game/bin and ../share/critterdash/assets this gives
    // /opt/game/share/critterdash/assets; the ".." is folded as text, without following symlinks.
    const std::filesystem::path installed = (programDir / installedAssets).lexically_normal();
    if (std::filesystem::is_directory(installed, ec)) return {installed};
  }
  // The error_code overload returns false instead of throwing, so folders that cannot be queried
  // drop out like missing ones. The list may end up empty, and then locate finds nothing.
  std::erase_if(configured, [&](const auto& p) { return !std::filesystem::is_directory(p, ec); });
  return configured;
}

std::vector<std::filesystem::path> Resources::defaultRoots() {
#ifdef __ANDROID__
  // The APK's assets: a relative path is looked up there by SDL_RWFromFile.
  return {std::filesystem::path()};
#else
  std::vector<std::filesystem::path> configured;
#ifdef CD_BUILD_ASSET_DIR
  configured.emplace_back(CD_BUILD_ASSET_DIR);
#endif
#ifdef CD_SOURCE_ASSET_DIR
  configured.emplace_back(CD_SOURCE_ASSET_DIR);
#endif
  static const std::filesystem::path program = programDir(); // asks the system once
  return rootsFor(program, installedAssets(), std::move(configured));
#endif
}

void Resources::setRoots(std::vector<std::filesystem::path> roots) {
  rootList() = std::move(roots);
  // Cache keys hold type and path but no root, so old entries, cached failures among them, would
  // otherwise hide the new folders' files.
  clearCache();
}

const std::vector<std::filesystem::path>& Resources::roots() { return rootList(); }

bool Resources::isValidPath(std::string_view path) {
  if (path.empty() || path.front() == '/' || path.back() == '/') return false;
  // The explicit length 3 keeps the NUL in the set; without it the view would stop short of it.
  if (path.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos) return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    // Past the last slash find gives npos; min clamps it to the size, so start then passes the
    // size and the loop ends.
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view seg = path.substr(start, end - start);
    if (seg.empty() || seg == "." || seg == "..") return false;
    start = end + 1;
  }
  return true;
}

std::optional<std::filesystem::path> Resources::locate(std::string_view path,
                                                       std::span<const std::string_view> extensions) {
  // Also guarded here, not only in Load: joined to a root, "../x" or "/abs" would leave it.
  if (!isValidPath(path)) return std::nullopt;
  // Root order outranks extension order: a .json in the first root wins over a .xml in the second.
  for (const auto& root : roots())
    for (std::string_view ext : extensions) {
      std::filesystem::path candidate = root / (std::string(path) + std::string(ext));
      if (Files::isFile(candidate)) return candidate;
    }
  return std::nullopt;
}

// The type in the key is what makes Load's cast back from void valid.
std::map<Resources::Key, std::shared_ptr<const void>>& Resources::cache() {
  static std::map<Key, std::shared_ptr<const void>> c;
  return c;
}

void Resources::clearCache() { cache().clear(); }

void Resources::reportFailure(std::string_view kind, std::string_view path, const std::string& reason) {
  Log::errorOnce(std::string(kind) + ":" + std::string(path),
                 "cannot load " + std::string(kind) + " " + quotedForLog(path, kLogPathChars) + ": " + reason);
}

bool Resources::readText(const std::filesystem::path& file, std::string& out, std::string* why) {
  std::string reason;
  if (Files::readAll(file, kMaxTextBytes, out, reason)) return true;
  if (why) *why = std::move(reason);
  return false;
}

std::span<const std::string_view> TextAsset::extensions() {
  static constexpr std::array<std::string_view, 3> exts{".xml", ".txt", ".json"};
  return exts;
}

std::shared_ptr<TextAsset> TextAsset::load(const std::filesystem::path& file, std::string_view, std::string& error) {
  auto asset = std::make_shared<TextAsset>();
  if (!Resources::readText(file, asset->text)) {
    error = "cannot read " + pathForLog(file);
    return nullptr;
  }
  asset->file = file.string();
  return asset;
}

} // namespace platform

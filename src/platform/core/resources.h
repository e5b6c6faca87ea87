#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/log.h"

namespace platform {

/// Loads game resources by the game's extension-less paths ("Maps/jungle1", "Fonts/shop_font",
/// "Booster"). Each resource type T names its file extensions and its loader:
///   static constexpr std::string_view kind = "prefab";
///   static std::span<const std::string_view> extensions();
///   static std::shared_ptr<T> load(const std::filesystem::path& file, std::string_view resourcePath,
///                                  std::string& error);
/// Loaded data is shared and cached. A missing or broken resource is logged once with its path
/// and Load returns null; the caller shows a placeholder or reports a failed load.
class Resources {
public:
  /// Folders searched in order (the build tree's generated assets, then the sources).
  static void setRoots(std::vector<std::filesystem::path> roots);
  static const std::vector<std::filesystem::path>& roots();
  /// Where the game looks unless told otherwise: the installed layout beside the program
  /// (`programDir() / kInstalledAssets`) when it is there, else the build tree's generated
  /// assets and the source assets the build was configured with, those that exist.
  static std::vector<std::filesystem::path> defaultRoots();
  /// defaultRoots() for a program in `programDir` built with the folders `configured`. An
  /// installed game uses only its own folder: falling back to a build tree that happens to be
  /// on the same machine would hide a file missing from the installation.
  static std::vector<std::filesystem::path> rootsFor(const std::filesystem::path& programDir,
                                                     const std::filesystem::path& installedAssets,
                                                     std::vector<std::filesystem::path> configured);
  /// The installed assets' folder relative to the program's (set by the build from its
  /// install layout; "../share/critterdash/assets" by default).
  static const std::filesystem::path& installedAssets();

  /// A resource path may not leave the asset folders: no absolute paths, no "." or ".."
  /// segments, no empty segments, no backslashes or colons.
  static bool isValidPath(std::string_view path);
  static std::optional<std::filesystem::path> locate(std::string_view path,
                                                     std::span<const std::string_view> extensions);

  template <class T> static std::shared_ptr<const T> Load(std::string_view path);

  static void clearCache();
  /// Whole file as text; false if it cannot be read, with the reason in `why` when given.
  /// Only regular files up to kMaxTextBytes: a folder, a device or a pipe is refused unopened.
  static constexpr std::uintmax_t kMaxTextBytes = 64u << 20;
  static bool readText(const std::filesystem::path& file, std::string& out, std::string* why = nullptr);

private:
  using Key = std::pair<std::type_index, std::string>;
  static std::map<Key, std::shared_ptr<const void>>& cache();
  static void reportFailure(std::string_view kind, std::string_view path, const std::string& reason);
};

template <class T> std::shared_ptr<const T> Resources::Load(std::string_view path) {
  const Key key{std::type_index(typeid(T)), std::string(path)};
  auto& c = cache();
  if (auto it = c.find(key); it != c.end()) return std::static_pointer_cast<const T>(it->second);
  std::shared_ptr<const T> loaded;
  if (!isValidPath(path)) {
    reportFailure(T::kind, path, "not a valid resource path");
  } else if (auto file = locate(path, T::extensions())) {
    std::string error;
    loaded = T::load(*file, path, error);
    if (!loaded) reportFailure(T::kind, path, error);
  } else {
    reportFailure(T::kind, path, "no such file in the asset folders");
  }
  c[key] = loaded; // failures are cached too: one log line, one disk probe
  return loaded;
}

/// A text resource (XML tables, plain text).
struct TextAsset {
  static constexpr std::string_view kind = "text";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<TextAsset> load(const std::filesystem::path& file, std::string_view path, std::string& error);

  std::string text;
  std::string file; // for messages
};

} // namespace platform

#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

/// The game's own file reads. Everything goes through SDL_RWops, which on Android also reaches
/// the APK's assets (a relative path there is an asset, not a file), so the desktop runs the
/// same reading code the phone does.
class Files {
public:
  enum class Fault { none, missing, folder, notRegular, tooLarge, cannotOpen, readFailed };
  /// What went wrong: the kind, the file's size when it was too large, and the reason in words
  /// ("no such file", "is a folder, not a file", "larger than 64 MiB", ...).
  struct Failure {
    Fault fault = Fault::none;
    std::uintmax_t size = 0;
    std::string why;
  };

  /// A regular file that can be read. On the desktop a folder, device or pipe is not one; on
  /// Android it is whatever SDL_RWFromFile opens.
  static bool isFile(const std::filesystem::path& path);

  /// The whole file, refused when it is over `maxBytes`. `out` is left alone on failure.
  static bool readAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, Failure& failure);
  static bool readAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::vector<std::uint8_t>& out,
                      Failure& failure);
  static bool readAll(const std::filesystem::path& path, std::uintmax_t maxBytes, std::string& out, std::string& why);

  /// Up to the first `n` bytes (fewer when the file is shorter), for reading a header.
  static bool readPrefix(const std::filesystem::path& path, std::size_t n, std::vector<std::uint8_t>& out,
                         Failure& failure);

  /// "64 MiB", "1 KiB", "10 bytes": a limit as messages name it.
  static std::string sizeText(std::uintmax_t bytes);
};

} // namespace platform

#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace platform {

class Runtime;

/// The current frame drawn by SDL's software renderer into memory, letterboxed at a device
/// size. It gives the same pixels on every machine, whatever draws the window: headless runs
/// draw every picture here, and a window's screenshot too, so a shot compares with one taken
/// on another machine or by a headless replay of the session.
class SoftwareCanvas {
public:
  SoftwareCanvas();
  ~SoftwareCanvas();
  SoftwareCanvas(const SoftwareCanvas&) = delete;
  SoftwareCanvas& operator=(const SoftwareCanvas&) = delete;

  /// Draws the runtime's scenes as they are now at `width` x `height` device pixels. A new size
  /// starts a new surface (and uploads the pictures again).
  bool draw(Runtime& runtime, int width, int height, std::string& error);
  /// The last drawing as a PNG, opaque.
  bool savePng(const std::filesystem::path& file, std::string& error);
  /// RGBA of one pixel (origin top-left) of the last drawing; 0 outside it or before one.
  std::uint32_t pixel(int x, int y) const;

private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

} // namespace platform

#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace platform {

/// Pictures wider or taller than this are refused at load: 4096 is the texture limit of many
/// phone GPUs, and it bounds one decode to 4096 x 4096 RGBA, 64 MiB.
inline constexpr int kMaxTextureSide = 4096;

/// What the game reads of a PNG without decoding it: the signature and the IHDR chunk.
struct PngHeader {
  int width = 0;
  int height = 0;
  int bitDepth = 0;
  int colourType = 0; // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA
  bool interlaced = false;
};

/// Bytes parsePngHeader needs: the 8-byte signature, then IHDR's length, type and 13 data bytes.
inline constexpr std::size_t kPngHeaderBytes = 29;

/// Reads a PNG's header from the first bytes of the file (more are ignored). On failure returns
/// nullopt and `error` says what is wrong and at which byte. Sides above kMaxTextureSide are
/// refused.
std::optional<PngHeader> parsePngHeader(std::span<const std::uint8_t> head, std::string& error);

/// An image in logical pixels (100 per world unit). Files named "<path>@2x.png" hold twice as
/// many pixels per logical pixel and draw crisp in large windows; "<path>.png" holds one.
/// Loading reads the PNG header only; pixels are decoded when the picture is first drawn, so a
/// headless run that never draws never decodes, and the renderer keeps only its own copy.
class Texture {
public:
  static constexpr std::string_view kind = "texture";
  static std::span<const std::string_view> extensions();
  static std::shared_ptr<Texture> load(const std::filesystem::path& file, std::string_view path, std::string& error);

  /// A texture from RGBA pixels (0xRRGGBBAA per pixel, rows from the top).
  static std::shared_ptr<Texture> fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> rgba,
                                             float density = 1, std::string name = "generated");
  /// The magenta square shown for a texture that could not be loaded.
  static std::shared_ptr<const Texture> placeholder();
  /// Load<Texture>(path), or the placeholder (the failure is logged once).
  static std::shared_ptr<const Texture> loadOrPlaceholder(std::string_view path);

  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  /// Size in logical pixels.
  float width() const { return static_cast<float>(pixelWidth_) / density_; }
  float height() const { return static_cast<float>(pixelHeight_) / density_; }
  int pixelWidth() const { return pixelWidth_; }
  int pixelHeight() const { return pixelHeight_; }
  /// Stored pixels per logical pixel.
  float density() const { return density_; }
  const std::string& name() const { return name_; }

  /// The decoded RGBA32 surface (owned by the texture and kept), or null if the file cannot be
  /// decoded. The renderer uses decodeCopy instead, so that pixels it uploaded are not kept twice.
  SDL_Surface* surface() const;

  /// Whether the pixels come from a file (and can be decoded again at any time).
  bool hasFile() const { return !file_.empty(); }
  /// A freshly decoded copy (RGBA32 unless said below) the caller frees with SDL_FreeSurface, or
  /// null with `error` set. Reads nothing the texture changes, so several textures can decode on
  /// several threads. `opaque` (if given) tells whether the picture has no transparency at all
  /// (no alpha channel, or alpha 255 at every pixel), so that a renderer can draw it without
  /// blending. Such a picture comes out in `opaqueFormat` instead when one is given (an
  /// SDL_PixelFormatEnum of 4 bytes a pixel): the format the renderer draws into, so that drawing
  /// it is a plain copy.
  SDL_Surface* decodeCopy(std::string& error, bool* opaque = nullptr, std::uint32_t opaqueFormat = 0) const;
  /// The surface kept by `surface()` (or made by fromPixels), if any; never decodes.
  SDL_Surface* keptSurface() const { return surface_.get(); }

private:
  Texture() = default;
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const;
  };
  std::string name_;
  std::filesystem::path file_;
  int pixelWidth_ = 0, pixelHeight_ = 0;
  float density_ = 1;
  mutable std::unique_ptr<SDL_Surface, SurfaceDeleter> surface_;
  mutable bool decodeFailed_ = false;
};

} // namespace platform

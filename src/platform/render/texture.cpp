/*
 * Handles pictures in two stages: loading checks the PNG header and takes the size from it, and
 * pixels are decoded later, on request. surface() decodes once and remembers either the result or
 * the failure, while decodeCopy() hands the caller a fresh surface and leaves the texture
 * unchanged. A texture made by fromPixels has no file, so the surface built there is its one
 * source of pixels.
 */
#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace platform {
namespace {

// PNG integers are big-endian: bytes 00 00 01 00 give 256. The caller must have checked that four
// bytes follow `at`.
std::uint32_t be32(std::span<const std::uint8_t> b, std::size_t at) {
  return (std::uint32_t(b[at]) << 24) | (std::uint32_t(b[at + 1]) << 16) | (std::uint32_t(b[at + 2]) << 8) |
         std::uint32_t(b[at + 3]);
}

/// Bytes for a message, with anything unprintable as '?'.
std::string printable(std::span<const std::uint8_t> b, std::size_t at, std::size_t n) {
  std::string out;
  // Stops at the end of the data too, so a file of two bytes can still be quoted.
  for (std::size_t i = at; i < at + n && i < b.size(); ++i) out += (b[i] >= 32 && b[i] < 127) ? static_cast<char>(b[i]) : '?';
  return out;
}

std::optional<PngHeader> fail(std::string& error, std::size_t at, const std::string& what) {
  error = "byte " + std::to_string(at) + ": " + what;
  return std::nullopt;
}

/// Whether a colour type allows a bit depth (each colour type has its own set).
bool depthFits(int colourType, int depth) {
  // Type 3 has no 16 because its samples are indices into a palette of at most 256 colours.
  switch (colourType) {
  case 0: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
  case 3: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
  case 2:
  case 4:
  case 6: return depth == 8 || depth == 16;
  default: return false;
  }
}

/// Width and height from a PNG's header, without decoding it.
bool readPngSize(const std::filesystem::path& file, int& w, int& h, std::string& error) {
  std::vector<std::uint8_t> head;
  Files::Failure failure;
  if (!Files::readPrefix(file, kPngHeaderBytes, head, failure)) {
    error = file.string() + ": " + failure.why;
    return false;
  }
  std::string why;
  const auto header = parsePngHeader(head, why);
  if (!header) {
    error = file.string() + ": " + why;
    return false;
  }
  w = header->width;
  h = header->height;
  return true;
}

// Takes over `s`: the result is either `s` itself or a new surface with `s` freed, so the caller
// has one pointer to free. Null passes through, and a failed conversion gives null.
SDL_Surface* toFormat(SDL_Surface* s, std::uint32_t format) {
  if (!s) return nullptr;
  if (s->format->format == format) return s;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, format, 0);
  SDL_FreeSurface(s);
  return converted;
}

/// A 32-bit picture whose alpha is 255 at every pixel: it draws the same without blending.
bool everyPixelSolid(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  if (f->BytesPerPixel != 4 || f->Amask == 0) return false;
  for (int y = 0; y < s->h; ++y) {
    // Rows are stepped by pitch, which can be larger than w * 4.
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    // A bit stays set only if each pixel of the row has it. One alpha of 254 clears the lowest
    // alpha bit, and the scan ends at that row.
    std::uint32_t all = f->Amask;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    if (all != f->Amask) return false;
  }
  return true;
}

} // namespace

std::optional<PngHeader> parsePngHeader(std::span<const std::uint8_t> b, std::string& error) {
  static constexpr std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // Compares as many signature bytes as there are before the length is tested, so a short file of
  // another kind is reported as not a PNG rather than as cut off. Empty input passes the loop and
  // fails the length test.
  for (std::size_t i = 0; i < sizeof signature && i < b.size(); ++i) {
    if (b[i] == signature[i]) continue;
    // The signature's line-end bytes are there to show a copy that changed them.
    if (i >= 4) return fail(error, i, "the PNG signature is damaged (a copy in text mode changes these bytes)");
    return fail(error, 0, "not a PNG file (starts with \"" + printable(b, 0, 4) + "\")");
  }
  if (b.size() < kPngHeaderBytes)
    return fail(error, b.size(),
                "the file ends after " + std::to_string(b.size()) + " bytes, inside the PNG header (" +
                    std::to_string(kPngHeaderBytes) + " bytes)");
  // The length test above makes the fixed offsets valid: chunk length at 8, type at 12, width at
  // 16, height at 20, then single bytes from 24 to 28.
  if (std::memcmp(b.data() + 12, "IHDR", 4) != 0)
    return fail(error, 12, "the first chunk is \"" + printable(b, 12, 4) + "\", expected \"IHDR\"");
  if (const std::uint32_t length = be32(b, 8); length != 13)
    return fail(error, 8, "the IHDR chunk is " + std::to_string(length) + " bytes, expected 13");

  PngHeader h;
  const std::uint32_t w = be32(b, 16), hh = be32(b, 20);
  if (w == 0 || hh == 0) return fail(error, w == 0 ? 16 : 20, "image size " + std::to_string(w) + " x " + std::to_string(hh) + " is empty");
  // Compared while still unsigned, so a side of 0x80000000 is refused here and the casts to int
  // below cannot turn negative.
  if (w > kMaxTextureSide || hh > kMaxTextureSide)
    return fail(error, w > kMaxTextureSide ? 16 : 20,
                "image size " + std::to_string(w) + " x " + std::to_string(hh) + " is over the texture limit of " +
                    std::to_string(kMaxTextureSide) + " pixels a side");
  h.width = static_cast<int>(w);
  h.height = static_cast<int>(hh);
  h.bitDepth = b[24];
  h.colourType = b[25];
  // Tested before the bit depth, because the allowed depths depend on the colour type.
  if (h.colourType == 1 || h.colourType == 5 || h.colourType > 6)
    return fail(error, 25, "colour type " + std::to_string(h.colourType) + " does not exist (0, 2, 3, 4 or 6)");
  if (!depthFits(h.colourType, h.bitDepth))
    return fail(error, 24, "bit depth " + std::to_string(h.bitDepth) + " is not allowed with colour type " +
                               std::to_string(h.colourType));
  if (b[26] != 0) return fail(error, 26, "compression method " + std::to_string(b[26]) + " is unknown (only 0)");
  if (b[27] != 0) return fail(error, 27, "filter method " + std::to_string(b[27]) + " is unknown (only 0)");
  if (b[28] > 1) return fail(error, 28, "interlace method " + std::to_string(b[28]) + " is unknown (0 or 1)");
  h.interlaced = b[28] == 1;
  return h;
}

// Defined here because texture.h only forward-declares SDL_Surface and does not include SDL.
void Texture::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Texture::~Texture() = default;

std::span<const std::string_view> Texture::extensions() {
  // Static, since the returned span points into this array.
  static constexpr std::array<std::string_view, 2> exts{"@2x.png", ".png"};
  return exts;
}

std::shared_ptr<Texture> Texture::load(const std::filesystem::path& file, std::string_view path, std::string& error) {
  std::shared_ptr<Texture> t(new Texture());
  if (!readPngSize(file, t->pixelWidth_, t->pixelHeight_, error)) return nullptr;
  t->density_ = file.filename().string().ends_with("@2x.png") ? 2.0f : 1.0f;
  t->name_ = std::string(path);
  t->file_ = file;
  return t;
}

// `rgba` must hold at least pixelWidth * pixelHeight values.
std::shared_ptr<Texture> Texture::fromPixels(int pixelWidth, int pixelHeight, std::vector<std::uint32_t> rgba,
                                             float density, std::string name) {
  std::shared_ptr<Texture> t(new Texture());
  t->pixelWidth_ = pixelWidth;
  t->pixelHeight_ = pixelHeight;
  t->density_ = density;
  t->name_ = std::move(name);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_RGBA32);
  if (s) {
    for (int y = 0; y < pixelHeight; ++y) {
      auto* row = reinterpret_cast<std::uint8_t*>(s->pixels) + y * s->pitch;
      for (int x = 0; x < pixelWidth; ++x) {
        const std::uint32_t p = rgba[static_cast<std::size_t>(y * pixelWidth + x)];
        // RGBA32 means R, G, B, A in memory order on any machine, so the value is split by shifts:
        // 0xff8000ff is stored as ff 80 00 ff.
        row[x * 4 + 0] = static_cast<std::uint8_t>(p >> 24);
        row[x * 4 + 1] = static_cast<std::uint8_t>(p >> 16);
        row[x * 4 + 2] = static_cast<std::uint8_t>(p >> 8);
        row[x * 4 + 3] = static_cast<std::uint8_t>(p);
      }
    }
  }
  t->surface_.reset(s);
  // With no file to fall back on, a failed allocation is marked as final and surface() returns
  // null without trying to decode.
  t->decodeFailed_ = s == nullptr;
  return t;
}

std::shared_ptr<const Texture> Texture::placeholder() {
  static std::shared_ptr<const Texture> magenta = [] {
    std::vector<std::uint32_t> px(64 * 64);
    // Squares of 8 pixels: (8, 0) gives 1 + 0, odd and bright; (8, 8) gives 1 + 1, even and dark.
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) px[static_cast<std::size_t>(y * 64 + x)] = ((x / 8 + y / 8) % 2) ? 0xff00ffffu : 0x600060ffu;
    return std::shared_ptr<const Texture>(fromPixels(64, 64, std::move(px), 1, "placeholder"));
  }();
  return magenta;
}

std::shared_ptr<const Texture> Texture::loadOrPlaceholder(std::string_view path) {
  auto t = Resources::Load<Texture>(path);
  return t ? t : placeholder();
}

SDL_Surface* Texture::decodeCopy(std::string& error, bool* opaque, std::uint32_t opaqueFormat) const {
  // Textures from fromPixels end here, with `opaque` left as the caller set it.
  if (file_.empty()) {
    error = name_ + ": no file to decode";
    return nullptr;
  }
  SDL_Surface* s = IMG_Load(file_.string().c_str());
  // RGB files (no alpha channel, no transparent colour) come out of IMG_Load without alpha.
  // A file with an alpha channel may still be solid throughout (a backdrop); finding out costs
  // one pass over the pixels, and only a caller that will draw it asks.
  const bool solid = s && !s->format->palette && !SDL_HasColorKey(s) &&
                     (!SDL_ISPIXELFORMAT_ALPHA(s->format->format) || (opaque && everyPixelSolid(s)));
  // Also written when loading failed, and is false then.
  if (opaque) *opaque = solid;
  // The requested format is used only for a solid picture and only if it is a packed 4-byte one;
  // otherwise the result is RGBA32.
  const bool asked = solid && opaqueFormat != 0 && SDL_BYTESPERPIXEL(opaqueFormat) == 4 &&
                     !SDL_ISPIXELFORMAT_FOURCC(opaqueFormat) && !SDL_ISPIXELFORMAT_INDEXED(opaqueFormat);
  s = toFormat(s, asked ? opaqueFormat : std::uint32_t(SDL_PIXELFORMAT_RGBA32));
  if (!s) {
    // IMG_GetError reads SDL's own error text, so it covers a failed load and a failed conversion.
    error = "cannot decode " + file_.string() + ": " + IMG_GetError();
    return nullptr;
  }
  // The file is read again here and may have changed since load. width() and height() come from
  // the header, so a surface of another size is refused.
  if (s->w != pixelWidth_ || s->h != pixelHeight_) {
    SDL_FreeSurface(s);
    error = file_.string() + ": decoded size differs from its header";
    return nullptr;
  }
  return s;
}

SDL_Surface* Texture::surface() const {
  // The failure flag keeps a broken file from being read again on each call. This const method
  // changes the texture, so calls on one texture must not overlap between threads.
  if (!surface_ && !decodeFailed_) {
    std::string error;
    surface_.reset(decodeCopy(error));
    if (!surface_) {
      decodeFailed_ = true;
      Log::errorOnce("texture-decode:" + file_.string(), error);
    }
  }
  return surface_.get();
}

} // namespace platform

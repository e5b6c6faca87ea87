#include "platform/render/texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cstring>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace platform {
namespace {

/// Width and height from a PNG's header, without decoding it.
bool readPngSize(const std::filesystem::path& file, int& w, int& h, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) {
    error = file.string() + ": too short for a PNG";
    return false;
  }
  static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (std::memcmp(head, signature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
    error = file.string() + ": not a PNG file";
    return false;
  }
  auto be32 = [&](int at) {
    return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) | (std::uint32_t(head[at + 2]) << 8) |
           std::uint32_t(head[at + 3]);
  };
  const std::uint32_t pw = be32(16), ph = be32(20);
  if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) {
    error = file.string() + ": image size " + std::to_string(pw) + "x" + std::to_string(ph) + " is out of range";
    return false;
  }
  w = static_cast<int>(pw);
  h = static_cast<int>(ph);
  return true;
}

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
    const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch);
    std::uint32_t all = f->Amask;
    for (int x = 0; x < s->w; ++x) all &= row[x];
    if (all != f->Amask) return false;
  }
  return true;
}

} // namespace

void Texture::SurfaceDeleter::operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }

Texture::~Texture() = default;

std::span<const std::string_view> Texture::extensions() {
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
        row[x * 4 + 0] = static_cast<std::uint8_t>(p >> 24);
        row[x * 4 + 1] = static_cast<std::uint8_t>(p >> 16);
        row[x * 4 + 2] = static_cast<std::uint8_t>(p >> 8);
        row[x * 4 + 3] = static_cast<std::uint8_t>(p);
      }
    }
  }
  t->surface_.reset(s);
  t->decodeFailed_ = s == nullptr;
  return t;
}

std::shared_ptr<const Texture> Texture::placeholder() {
  static std::shared_ptr<const Texture> magenta = [] {
    std::vector<std::uint32_t> px(64 * 64);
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
  if (opaque) *opaque = solid;
  const bool asked = solid && opaqueFormat != 0 && SDL_BYTESPERPIXEL(opaqueFormat) == 4 &&
                     !SDL_ISPIXELFORMAT_FOURCC(opaqueFormat) && !SDL_ISPIXELFORMAT_INDEXED(opaqueFormat);
  s = toFormat(s, asked ? opaqueFormat : std::uint32_t(SDL_PIXELFORMAT_RGBA32));
  if (!s) {
    error = "cannot decode " + file_.string() + ": " + IMG_GetError();
    return nullptr;
  }
  if (s->w != pixelWidth_ || s->h != pixelHeight_) {
    SDL_FreeSurface(s);
    error = file_.string() + ": decoded size differs from its header";
    return nullptr;
  }
  return s;
}

SDL_Surface* Texture::surface() const {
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

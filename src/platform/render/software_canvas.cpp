/*
 * Renders a frame on the CPU into an RGBA surface that stays in memory, to be saved or read pixel
 * by pixel. A draw has to come first: it makes the surface, renderer and render system as one set
 * and reuses them while the size stays the same. Saving and pixel reads use that same surface.
 */
#include "platform/render/software_canvas.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/render_system.h"

namespace platform {

struct SoftwareCanvas::Parts {
  struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
  };
  struct RendererDeleter {
    void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
  };
  std::unique_ptr<SDL_Surface, SurfaceDeleter> surface;
  std::unique_ptr<SDL_Renderer, RendererDeleter> renderer;
  std::unique_ptr<RenderSystem> system; // its textures belong to `renderer`: dropped first

  // The other members then go in reverse order of declaration: the renderer before the surface it
  // draws into.
  ~Parts() { system.reset(); }
};

SoftwareCanvas::SoftwareCanvas() = default;
SoftwareCanvas::~SoftwareCanvas() = default;

bool SoftwareCanvas::draw(Runtime& runtime, int width, int height, std::string& error) {
  if (width <= 0 || height <= 0) {
    error = "cannot draw a picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }
  if (!parts_ || parts_->surface->w != width || parts_->surface->h != height) {
    // Dropping the old set first means a failure below leaves the canvas empty, so savePng fails
    // and pixel gives 0.
    parts_.reset();
    auto parts = std::make_unique<Parts>();
    parts->surface.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32));
    if (parts->surface) parts->renderer.reset(SDL_CreateSoftwareRenderer(parts->surface.get()));
    // Without a surface the renderer stays null too, so one check covers both failures.
    if (!parts->renderer) {
      error = std::string("cannot make a drawing surface: ") + SDL_GetError();
      return false;
    }
    const auto& s = runtime.settings();
    SDL_RenderSetLogicalSize(parts->renderer.get(), s.virtualWidth, s.virtualHeight);
    parts->system = std::make_unique<RenderSystem>(parts->renderer.get());
    parts_ = std::move(parts);
  }
  parts_->system->draw(runtime);
  SDL_RenderPresent(parts_->renderer.get());
  return true;
}

bool SoftwareCanvas::savePng(const std::filesystem::path& file, std::string& error) {
  if (!parts_) {
    error = "nothing drawn to write to " + pathForLog(file);
    return false;
  }
  // This changes the kept surface itself, so pixel reads alpha 255 from here until the next draw.
  makeOpaque(parts_->surface.get());
  if (IMG_SavePNG(parts_->surface.get(), file.string().c_str()) != 0) {
    error = "cannot write " + pathForLog(file) + ": " + IMG_GetError();
    return false;
  }
  return true;
}

std::uint32_t SoftwareCanvas::pixel(int x, int y) const {
  if (!parts_) return 0;
  const SDL_Surface* s = parts_->surface.get();
  if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
  // Rows lie pitch bytes apart, which can be more than w * 4. RGBA32 stores bytes in the order R,
  // G, B, A on any machine, so 255, 128, 0, 255 gives 0xFF8000FF.
  const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

} // namespace platform

#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace platform {

class Runtime;
class Texture;
class SpriteRenderer;
class Camera;

/// Draws the loaded scenes through their cameras onto an SDL renderer whose logical size is the
/// virtual screen (800 x 480; SDL letterboxes it into the window or the screenshot surface).
/// Keeps the renderer's copies of textures; a picture is decoded when it is first drawn (the
/// pictures of one frame on a few threads) and only the renderer's copy is kept.
///
/// A frame is built into a draw list first and drawn second, so a window can tell that the
/// picture it is about to draw is the one it shows already and keep that instead.
class RenderSystem {
public:
  /// `renderer` may come later (setRenderer): a list can be built and its pictures decoded
  /// while a window's renderer is still being made.
  explicit RenderSystem(SDL_Renderer* renderer = nullptr);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  void setRenderer(SDL_Renderer* renderer);
  /// The pixel format (SDL_PixelFormatEnum) the renderer will draw into, if known before it
  /// exists. Pictures without transparency are decoded straight into it: SDL's software renderer
  /// then draws them as plain scaled copies, with no converted copy made on every draw.
  void setDrawFormat(std::uint32_t format) { drawFormat_ = format; }

  /// One frame: build, then submit. Does not present.
  void draw(Runtime& runtime);

  /// Makes the frame's draw list without drawing: bars black, every enabled camera by depth
  /// (sprites sorted by sorting layer, order and distance), then the GUI commands of the frame.
  void build(Runtime& runtime);
  /// The list built last draws exactly what the list submitted last drew: same textures, corners,
  /// texture rectangles, colours, GUI rectangles and clips, logical and output size.
  bool unchanged() const;
  /// Starts decoding the pictures the built list needs that the renderer does not have yet, on
  /// a few threads; submit waits for them.
  void startDecoding();
  /// Draws the built list, uploading what it needs. Does not present. Needs a renderer.
  void submit();

  /// Drops every copy the renderer holds (after SDL_RENDER_DEVICE_RESET, or a new renderer).
  void forgetTextures();

  /// Sprites in the last list, over all cameras.
  int lastSpriteCount() const { return lastSpriteCount_; }
  /// Textures uploaded to the renderer so far.
  int uploadCount() const;

private:
  struct Slot;
  struct Op;
  struct Frame;
  struct Gpu;
  Slot* textureSlot(const std::shared_ptr<const Texture>& texture);
  SDL_Texture* upload(Slot& slot);
  void makeHalf(Slot& slot);
  void runDecodeJobs();
  void finishDecoding();
  void drawCamera(Runtime& runtime, const Camera& camera, std::vector<SpriteRenderer*>& sprites);
  void flush();

  SDL_Renderer* renderer_; // owned by the window or the screenshot surface; outlives this
  std::unique_ptr<Gpu> gpu_;
  int lastSpriteCount_ = 0;
  std::uint32_t drawFormat_ = 0;
  bool halfCopies_ = false; // whole @2x pictures drawn at half size come from half-size copies
};

/// Sets every pixel of an RGBA32 surface opaque. A screen has no alpha, but blending into a
/// canvas can leave it a level short, which picture viewers show as see-through.
void makeOpaque(SDL_Surface* rgba32);

} // namespace platform

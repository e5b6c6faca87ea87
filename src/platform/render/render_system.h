#pragma once
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform {

class Runtime;
class Texture;
class SpriteRenderer;
class Camera;

/// Draws the loaded scenes through their cameras onto an SDL renderer whose logical size is the
/// virtual screen (800 x 480; SDL letterboxes it into the window or the screenshot surface).
/// Keeps the GPU copies of textures for that renderer.
class RenderSystem {
public:
  explicit RenderSystem(SDL_Renderer* renderer);
  ~RenderSystem();
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// One frame: bars black, every enabled camera by depth (sprites sorted by sorting layer, order
  /// and distance), then the GUI commands of the frame. Does not present.
  void draw(Runtime& runtime);

  /// Sprites drawn in the last frame, over all cameras.
  int lastSpriteCount() const { return lastSpriteCount_; }

private:
  struct Vertex;
  struct Gpu;
  SDL_Texture* gpuTexture(const std::shared_ptr<const Texture>& texture);
  void drawCamera(Runtime& runtime, const Camera& camera, std::vector<SpriteRenderer*>& sprites);
  void flush();

  SDL_Renderer* renderer_; // owned by the window or the screenshot surface; outlives this
  std::unique_ptr<Gpu> gpu_;
  int lastSpriteCount_ = 0;
};

} // namespace platform

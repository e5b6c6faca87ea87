#include "platform/render/render_system.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/sprite_renderer.h"

namespace platform {
namespace {

struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

constexpr float kTileOverlap = 0.006f; // local units, about half a screen pixel

SDL_Color toSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

void collect(GameObject& o, std::vector<Camera*>& cameras, std::vector<SpriteRenderer*>& sprites) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  for (std::size_t i = 0; i < o.componentCount(); ++i) {
    Component& c = o.componentAt(i);
    if (!c.isActiveAndEnabled()) continue;
    if (auto* sr = dynamic_cast<SpriteRenderer*>(&c)) {
      if (sr->sprite && sr->sprite->texture) sprites.push_back(sr);
    } else if (auto* cam = dynamic_cast<Camera*>(&c)) {
      cameras.push_back(cam);
    }
  }
  for (std::size_t i = 0; i < o.childCount(); ++i) collect(o.child(i), cameras, sprites);
}

} // namespace

struct RenderSystem::Gpu {
  struct Entry {
    std::weak_ptr<const Texture> owner;
    std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture;
  };
  std::unordered_map<const Texture*, Entry> textures;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
  SDL_Texture* batchTexture = nullptr;
  float width = 800, height = 480; // the renderer's logical size
};

RenderSystem::RenderSystem(SDL_Renderer* renderer) : renderer_(renderer), gpu_(std::make_unique<Gpu>()) {}
RenderSystem::~RenderSystem() = default;

SDL_Texture* RenderSystem::gpuTexture(const std::shared_ptr<const Texture>& texture) {
  auto& entry = gpu_->textures[texture.get()];
  if (entry.texture && entry.owner.lock() == texture) return entry.texture.get();
  entry.texture.reset();
  entry.owner = texture;
  SDL_Surface* surface = texture->surface();
  if (!surface) return nullptr;
  entry.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  if (!entry.texture) {
    Log::errorOnce("gpu-texture:" + texture->name(), "cannot upload " + texture->name() + ": " + SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(entry.texture.get(), SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(entry.texture.get(), SDL_ScaleModeLinear);
  return entry.texture.get();
}

void RenderSystem::flush() {
  if (!gpu_->vertices.empty())
    SDL_RenderGeometry(renderer_, gpu_->batchTexture, gpu_->vertices.data(), static_cast<int>(gpu_->vertices.size()),
                       gpu_->indices.data(), static_cast<int>(gpu_->indices.size()));
  gpu_->vertices.clear();
  gpu_->indices.clear();
}

void RenderSystem::draw(Runtime& runtime) {
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
  if (lw <= 0 || lh <= 0) SDL_GetRendererOutputSize(renderer_, &lw, &lh);
  gpu_->width = static_cast<float>(lw);
  gpu_->height = static_cast<float>(lh);

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  std::vector<Camera*> cameras;
  std::vector<SpriteRenderer*> sprites;
  for (Scene* scene : {&runtime.keptScene(), &runtime.activeScene()})
    for (std::size_t i = 0; i < scene->rootCount(); ++i) collect(scene->root(i), cameras, sprites);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  lastSpriteCount_ = 0;
  for (Camera* cam : cameras) {
    if (cam->clearBackground) {
      const SDL_Color c = toSdl(cam->backgroundColor);
      SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
      SDL_RenderFillRect(renderer_, nullptr);
    }
    drawCamera(runtime, *cam, sprites);
  }

  // Immediate-mode GUI over everything.
  GUI::clear();
  runtime.sendGUI();
  for (const GUI::Command& cmd : GUI::commands()) {
    SDL_Texture* t = gpuTexture(cmd.texture);
    if (!t) continue;
    if (cmd.clip.width >= 0) {
      SDL_Rect clip{static_cast<int>(std::floor(cmd.clip.x)), static_cast<int>(std::floor(cmd.clip.y)),
                    static_cast<int>(std::ceil(cmd.clip.width)), static_cast<int>(std::ceil(cmd.clip.height))};
      SDL_RenderSetClipRect(renderer_, &clip);
    } else {
      SDL_RenderSetClipRect(renderer_, nullptr);
    }
    const SDL_Color c = toSdl(cmd.tint);
    const SDL_FRect dst{cmd.rect.x, cmd.rect.y, cmd.rect.width, cmd.rect.height};
    SDL_SetTextureColorMod(t, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t, c.a);
    SDL_RenderCopyF(renderer_, t, nullptr, &dst);
    SDL_SetTextureColorMod(t, 255, 255, 255);
    SDL_SetTextureAlphaMod(t, 255);
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  GUI::clear();
}

void RenderSystem::drawCamera(Runtime& runtime, const Camera& camera, std::vector<SpriteRenderer*>& sprites) {
  std::uint32_t mask = 0xffffffffu;
  if (!camera.cullingMask.empty()) {
    mask = 0;
    for (const std::string& name : camera.cullingMask)
      if (auto index = runtime.settings().layerIndex(name)) mask |= 1u << *index;
  }
  struct Item {
    SpriteRenderer* renderer;
    int layer, order;
    float z;
  };
  std::vector<Item> items;
  items.reserve(sprites.size());
  for (SpriteRenderer* sr : sprites)
    if (mask & (1u << (sr->gameObject().layer() & 31)))
      items.push_back({sr, sr->sortingLayerIndex(), sr->sortingOrder, sr->transform().position().z});
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return a.z > b.z; // farther first
  });

  const float W = gpu_->width, H = gpu_->height;
  const float viewH = 2 * camera.orthographicSize, viewW = viewH * camera.aspect;
  const float sx = W / viewW, sy = H / viewH;
  const Vector3 cam = camera.transform().position();
  auto toScreen = [&](Vector3 w) { return SDL_FPoint{(w.x - cam.x) * sx + W / 2, H / 2 - (w.y - cam.y) * sy}; };

  for (const Item& item : items) {
    SpriteRenderer& sr = *item.renderer;
    const Sprite& sp = *sr.sprite;
    SDL_Texture* tex = gpuTexture(sp.texture);
    if (!tex) continue;
    const Affine2D& m = sr.transform().localToWorld();
    const float tw = sp.texture->width(), th = sp.texture->height();
    const float w = sp.rect.width / sp.pixelsPerUnit, h = sp.rect.height / sp.pixelsPerUnit;
    if (w <= 0 || h <= 0 || tw <= 0 || th <= 0) continue;
    const float u0 = sp.rect.x / tw, u1 = (sp.rect.x + sp.rect.width) / tw;
    const float vTop = 1 - (sp.rect.y + sp.rect.height) / th, vBottom = 1 - sp.rect.y / th;
    const SDL_Color color = toSdl(sr.color);

    // The quads to draw in the object's local units: one, or tiles filling `size`.
    struct Quad {
      float x0, y0, x1, y1, ua, ub, va, vb; // va at y1 (top), vb at y0 (bottom)
    };
    Quad quads[1];
    std::vector<Quad> tiles;
    const Quad* begin = quads;
    const Quad* end = quads + 1;
    if (sr.drawMode == SpriteDrawMode::Tiled) {
      const float bx = -sp.pivot.x * sr.size.x, by = -sp.pivot.y * sr.size.y;
      const int nx = static_cast<int>(std::ceil(sr.size.x / w - 1e-4f));
      const int ny = static_cast<int>(std::ceil(sr.size.y / h - 1e-4f));
      if (nx <= 0 || ny <= 0 || nx * ny > 4096) continue;
      for (int ty = 0; ty < ny; ++ty)
        for (int tx = 0; tx < nx; ++tx) {
          const float x0 = bx + static_cast<float>(tx) * w, y0 = by + static_cast<float>(ty) * h;
          const float fw = std::min(w, bx + sr.size.x - x0) / w, fh = std::min(h, by + sr.size.y - y0) / h;
          // Inner edges overlap by a hair so that rounding never opens a seam between tiles.
          const float padX = tx + 1 < nx ? kTileOverlap : 0, padY = ty + 1 < ny ? kTileOverlap : 0;
          tiles.push_back({x0, y0, x0 + fw * w + padX, y0 + fh * h + padY, u0, u0 + (u1 - u0) * fw,
                           vBottom - (vBottom - vTop) * fh, vBottom});
        }
      begin = tiles.data();
      end = tiles.data() + tiles.size();
    } else {
      const float x0 = -sp.pivot.x * w, y0 = -sp.pivot.y * h;
      quads[0] = {x0, y0, x0 + w, y0 + h, u0, u1, vTop, vBottom};
    }

    for (const Quad* q = begin; q != end; ++q) {
      float ua = q->ua, ub = q->ub, va = q->va, vb = q->vb;
      if (sr.flipX) std::swap(ua, ub);
      if (sr.flipY) std::swap(va, vb);
      const SDL_FPoint p[4] = {toScreen(m.apply({q->x0, q->y1, 0})), toScreen(m.apply({q->x1, q->y1, 0})),
                               toScreen(m.apply({q->x1, q->y0, 0})), toScreen(m.apply({q->x0, q->y0, 0}))};
      float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
      for (const auto& pt : p) {
        minX = std::min(minX, pt.x), maxX = std::max(maxX, pt.x);
        minY = std::min(minY, pt.y), maxY = std::max(maxY, pt.y);
      }
      if (maxX < 0 || minX > W || maxY < 0 || minY > H) continue; // off screen
      if (tex != gpu_->batchTexture) {
        flush();
        gpu_->batchTexture = tex;
      }
      const int base = static_cast<int>(gpu_->vertices.size());
      gpu_->vertices.push_back({p[0], color, {ua, va}});
      gpu_->vertices.push_back({p[1], color, {ub, va}});
      gpu_->vertices.push_back({p[2], color, {ub, vb}});
      gpu_->vertices.push_back({p[3], color, {ua, vb}});
      for (int k : {0, 1, 2, 0, 2, 3}) gpu_->indices.push_back(base + k);
    }
    ++lastSpriteCount_;
  }
  flush();
  gpu_->batchTexture = nullptr;
}

} // namespace platform

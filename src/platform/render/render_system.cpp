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
  float pixelsX = 1, pixelsY = 1;  // device pixels per logical unit
  std::vector<float> edgesX, edgesY, pixelEdgesX, pixelEdgesY; // drawCamera's, kept to save allocations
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
  float scaleX = 0, scaleY = 0;
  SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  gpu_->pixelsX = scaleX > 0 ? scaleX : 1;
  gpu_->pixelsY = scaleY > 0 ? scaleY : 1;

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
  const float pixelsX = gpu_->pixelsX, pixelsY = gpu_->pixelsY;

  std::vector<float>& xs = gpu_->edgesX; // a sprite's quad edges in its object's local units
  std::vector<float>& ys = gpu_->edgesY;
  std::vector<float>& px = gpu_->pixelEdgesX; // the same on device pixel boundaries
  std::vector<float>& py = gpu_->pixelEdgesY;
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

    // The edges of the quads in the object's local units: one quad, or a grid of tiles filling
    // `size` from its bottom-left corner. Neighbouring tiles share one edge value, so they meet
    // exactly.
    xs.clear();
    ys.clear();
    float tileW = w, tileH = h;
    if (sr.drawMode == SpriteDrawMode::Tiled) {
      const float bx = -sp.pivot.x * sr.size.x, by = -sp.pivot.y * sr.size.y;
      int nx = 0, ny = 0;
      if (sr.tileMode == SpriteTileMode::Fit) {
        nx = std::max(1, static_cast<int>(std::lround(sr.size.x / w)));
        ny = std::max(1, static_cast<int>(std::lround(sr.size.y / h)));
        tileW = sr.size.x / static_cast<float>(nx);
        tileH = sr.size.y / static_cast<float>(ny);
      } else {
        nx = static_cast<int>(std::ceil(sr.size.x / w - 1e-4f));
        ny = static_cast<int>(std::ceil(sr.size.y / h - 1e-4f));
      }
      if (nx <= 0 || ny <= 0 || nx * ny > 4096) continue;
      for (int i = 0; i < nx; ++i) xs.push_back(bx + static_cast<float>(i) * tileW);
      xs.push_back(bx + sr.size.x);
      for (int j = 0; j < ny; ++j) ys.push_back(by + static_cast<float>(j) * tileH);
      ys.push_back(by + sr.size.y);
    } else {
      xs = {-sp.pivot.x * w, (1 - sp.pivot.x) * w};
      ys = {-sp.pivot.y * h, (1 - sp.pivot.y) * h};
    }
    const std::size_t nx = xs.size() - 1, ny = ys.size() - 1;
    // The texture coordinates of tile (i, j); a cut tile shows the part of the picture next to
    // the strip's bottom-left corner.
    auto uAt = [&](std::size_t i, bool right) {
      if (!right) return u0;
      return u0 + (u1 - u0) * std::min(1.0f, (xs[i + 1] - xs[i]) / tileW);
    };
    auto vAt = [&](std::size_t j, bool top) {
      if (!top) return vBottom;
      return vBottom - (vBottom - vTop) * std::min(1.0f, (ys[j + 1] - ys[j]) / tileH);
    };

    // An upright picture (no turn, no skew) has its edges put on device pixels: each edge goes to
    // the pixel boundary nearest to it, then a quad's low edge (left, top) sits 0.3 px and its high
    // edge 0.4 px past that boundary. A GPU then covers exactly the pixels between two boundaries
    // (no pixel centre is within 0.1 px of an edge), and so does SDL's software renderer, which
    // turns an upright quad into a blit and truncates its position and its size one by one. Two
    // quads that end on the same edge value meet without a gap, and without an overlap that would
    // blend a translucent picture twice.
    const bool upright = m.b == 0 && m.c == 0;
    if (upright) {
      px.clear();
      py.clear();
      for (float x : xs) px.push_back(std::round(((m.a * x + m.tx - cam.x) * sx + W / 2) * pixelsX));
      for (float y : ys) py.push_back(std::round((H / 2 - (m.d * y + m.ty - cam.y) * sy) * pixelsY));
    }

    for (std::size_t j = 0; j < ny; ++j)
      for (std::size_t i = 0; i < nx; ++i) {
        float ua = uAt(i, false), ub = uAt(i, true), va = vAt(j, true), vb = vAt(j, false);
        if (sr.flipX) std::swap(ua, ub);
        if (sr.flipY) std::swap(va, vb);
        // Corners: top-left, top-right, bottom-right, bottom-left of the tile in local terms.
        SDL_FPoint p[4];
        if (upright) {
          float xl = px[i], xr = px[i + 1], yt = py[j + 1], yb = py[j];
          const bool mirroredX = xl > xr, mirroredY = yt > yb;
          if (xl == xr || yt == yb) continue; // narrower than a pixel: covers none
          float lo = std::min(xl, xr) + 0.3f, hi = std::max(xl, xr) + 0.4f;
          xl = (mirroredX ? hi : lo) / pixelsX, xr = (mirroredX ? lo : hi) / pixelsX;
          lo = std::min(yt, yb) + 0.3f, hi = std::max(yt, yb) + 0.4f;
          yt = (mirroredY ? hi : lo) / pixelsY, yb = (mirroredY ? lo : hi) / pixelsY;
          p[0] = {xl, yt}, p[1] = {xr, yt}, p[2] = {xr, yb}, p[3] = {xl, yb};
        } else {
          auto toScreen = [&](float x, float y) {
            const Vector3 w3 = m.apply({x, y, 0});
            return SDL_FPoint{(w3.x - cam.x) * sx + W / 2, H / 2 - (w3.y - cam.y) * sy};
          };
          p[0] = toScreen(xs[i], ys[j + 1]), p[1] = toScreen(xs[i + 1], ys[j + 1]);
          p[2] = toScreen(xs[i + 1], ys[j]), p[3] = toScreen(xs[i], ys[j]);
        }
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

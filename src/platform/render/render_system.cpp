#include "platform/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/screen_overlay.h"
#include "platform/render/camera.h"
#include "platform/render/gui.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

struct SdlTextureDeleter {
  void operator()(SDL_Texture* t) const { SDL_DestroyTexture(t); }
};

constexpr int kMaxDecodeThreads = 2;    // besides the thread that draws
constexpr std::uint64_t kSweepEvery = 256; // builds between sweeps of textures no longer alive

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

bool sameOwner(const std::weak_ptr<const Texture>& a, const std::shared_ptr<const Texture>& b) {
  return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

/// A texture the renderer has a copy of, or will have once the frame is drawn.
struct RenderSystem::Slot {
  std::weak_ptr<const Texture> owner;
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> texture;
  // The picture at half its stored size, for quads drawn at exactly half of it (a @2x picture on
  // a screen of the virtual size): those then draw unscaled, where SDL's software renderer would
  // scale the whole picture again on every draw. Made from `texture` by SDL's own scaling.
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> half;
  bool halfFailed = false;
  std::uint64_t id = 0;          // new whenever the slot holds another texture
  std::uint64_t usedInBuild = 0; // the last build that drew it
  bool failed = false;           // decoding or uploading failed once; not tried again
  bool opaque = false;           // no alpha channel: drawn without blending when untinted
  SDL_Surface* decoded = nullptr; // decoded ahead of its upload (owned until uploaded)
  bool decodedOpaque = false;
  std::string decodeError;
  const Texture* source = nullptr; // alive while the frame that needs it holds it
};

/// One step of a frame's drawing. Lists of two frames compare equal exactly when they draw the
/// same picture, so a window can keep the picture it shows instead of drawing it again.
struct RenderSystem::Op {
  enum class Kind : std::uint8_t { Fill, Geometry, Gui };
  Kind kind;
  SDL_Color color;          // Fill: the colour; Gui: the tint
  Slot* slot = nullptr;     // Geometry, Gui
  std::uint64_t slotId = 0; // what `slot` held when the list was built
  int firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0; // Geometry
  bool translucent = false; // Geometry: a vertex colour has alpha below 1
  bool half = false;        // Geometry: drawn from the slot's half-size copy
  SDL_FRect dst{};          // Gui
  SDL_Rect clip{};          // Gui, when `clipped`
  bool clipped = false;
  SDL_Rect src{};           // Gui: the texture's pixels drawn, when `part`
  bool part = false;

  bool operator==(const Op& o) const {
    return kind == o.kind && std::memcmp(&color, &o.color, sizeof color) == 0 && slotId == o.slotId &&
           firstVertex == o.firstVertex && vertexCount == o.vertexCount && firstIndex == o.firstIndex &&
           indexCount == o.indexCount && translucent == o.translucent && half == o.half &&
           std::memcmp(&dst, &o.dst, sizeof dst) == 0 && clipped == o.clipped &&
           (!clipped || std::memcmp(&clip, &o.clip, sizeof clip) == 0) && part == o.part &&
           (!part || std::memcmp(&src, &o.src, sizeof src) == 0);
  }
};

struct RenderSystem::Frame {
  std::vector<Op> ops;
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;   // relative to their batch's first vertex
  int logicalW = 0, logicalH = 0, outputW = 0, outputH = 0;

  void clear() {
    ops.clear();
    vertices.clear();
    indices.clear();
  }
  bool sameAs(const Frame& o) const {
    return logicalW == o.logicalW && logicalH == o.logicalH && outputW == o.outputW && outputH == o.outputH &&
           ops == o.ops && vertices.size() == o.vertices.size() && indices == o.indices &&
           (vertices.empty() ||
            std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(SDL_Vertex)) == 0);
  }
};

struct RenderSystem::Gpu {
  std::unordered_map<const Texture*, Slot> textures;
  std::uint64_t nextSlotId = 1;
  std::uint64_t builds = 0;
  Frame frame, shown;         // the list built last; the list drawn last
  bool shownValid = false;
  std::vector<std::shared_ptr<const Texture>> frameRefs; // keeps the built list's textures alive
  // The open geometry batch of the list being built.
  Slot* batchTexture = nullptr;
  bool batchHalf = false;
  std::size_t batchVertex = 0, batchIndex = 0;
  // Aliases of `frame`'s arrays for the sprite emission code below.
  std::vector<SDL_Vertex>& vertices = frame.vertices;
  std::vector<int>& indices = frame.indices;
  float width = 800, height = 480; // the list's logical size
  float pixelsX = 1, pixelsY = 1;  // device pixels per logical unit
  std::vector<float> edgesX, edgesY, pixelEdgesX, pixelEdgesY; // drawCamera's, kept to save allocations
  // Decoding ahead of upload.
  std::vector<Slot*> decodeJobs;
  std::atomic<std::size_t> nextJob{0};
  // SDL's own threads: SDL frees what it keeps per thread (a failed decode's error text) when
  // they end, which it does not for threads it did not make.
  std::vector<SDL_Thread*> decoders;
  int uploads = 0;
};

namespace {
// Only SDL's software renderer scales a whole picture again on every draw; a GPU samples the
// stored picture at any size for the same cost, so half-size copies would only take memory.
bool drawsInSoftware(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return renderer && SDL_GetRendererInfo(renderer, &info) == 0 && std::strcmp(info.name, "software") == 0;
}
} // namespace

RenderSystem::RenderSystem(SDL_Renderer* renderer)
    : renderer_(renderer), gpu_(std::make_unique<Gpu>()), halfCopies_(drawsInSoftware(renderer)) {}

RenderSystem::~RenderSystem() {
  finishDecoding();
  for (auto& [key, slot] : gpu_->textures) SDL_FreeSurface(slot.decoded);
}

void RenderSystem::setRenderer(SDL_Renderer* renderer) {
  if (renderer == renderer_) return;
  if (renderer_) forgetTextures(); // copies of another renderer; decodes under way go on
  renderer_ = renderer;
  halfCopies_ = drawsInSoftware(renderer);
}

void RenderSystem::forgetTextures() {
  finishDecoding();
  for (auto& [key, slot] : gpu_->textures) {
    slot.texture.reset();
    slot.half.reset();
    slot.failed = false;
    slot.halfFailed = false;
  }
  gpu_->shownValid = false;
}

int RenderSystem::uploadCount() const { return gpu_->uploads; }

RenderSystem::Slot* RenderSystem::textureSlot(const std::shared_ptr<const Texture>& texture) {
  Slot& slot = gpu_->textures[texture.get()];
  if (!slot.id || !sameOwner(slot.owner, texture)) {
    // A new texture, or another one where a freed texture lived.
    SDL_FreeSurface(slot.decoded);
    slot = Slot{};
    slot.owner = texture;
    slot.id = gpu_->nextSlotId++;
  }
  if (slot.usedInBuild != gpu_->builds) {
    slot.usedInBuild = gpu_->builds;
    slot.source = texture.get();
    gpu_->frameRefs.push_back(texture);
  }
  return &slot;
}

void RenderSystem::flush() {
  Frame& f = gpu_->frame;
  if (f.vertices.size() > gpu_->batchVertex && gpu_->batchTexture) {
    Op op{};
    op.kind = Op::Kind::Geometry;
    op.slot = gpu_->batchTexture;
    op.slotId = op.slot->id;
    op.half = gpu_->batchHalf;
    op.firstVertex = static_cast<int>(gpu_->batchVertex);
    op.vertexCount = static_cast<int>(f.vertices.size() - gpu_->batchVertex);
    op.firstIndex = static_cast<int>(gpu_->batchIndex);
    op.indexCount = static_cast<int>(f.indices.size() - gpu_->batchIndex);
    for (std::size_t i = gpu_->batchIndex; i < f.indices.size(); ++i) f.indices[i] -= op.firstVertex;
    for (std::size_t i = gpu_->batchVertex; i < f.vertices.size() && !op.translucent; ++i)
      op.translucent = f.vertices[i].color.a != 255;
    f.ops.push_back(op);
  }
  gpu_->batchVertex = f.vertices.size();
  gpu_->batchIndex = f.indices.size();
}

void RenderSystem::draw(Runtime& runtime) {
  build(runtime);
  submit();
}

void RenderSystem::build(Runtime& runtime) {
  finishDecoding(); // a list not drawn yet may still have decodes running
  Gpu& g = *gpu_;
  ++g.builds;
  g.frameRefs.clear();
  if (g.builds % kSweepEvery == 0)
    std::erase_if(g.textures, [](auto& entry) {
      if (!entry.second.owner.expired()) return false;
      SDL_FreeSurface(entry.second.decoded);
      return true;
    });

  Frame& f = g.frame;
  f.clear();
  g.batchTexture = nullptr;
  g.batchVertex = g.batchIndex = 0;
  int lw = 0, lh = 0, ow = 0, oh = 0;
  if (renderer_) {
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    SDL_GetRendererOutputSize(renderer_, &ow, &oh);
  }
  if (lw <= 0 || lh <= 0) {
    lw = renderer_ ? ow : runtime.settings().virtualWidth;
    lh = renderer_ ? oh : runtime.settings().virtualHeight;
  }
  f.logicalW = lw, f.logicalH = lh, f.outputW = ow, f.outputH = oh;
  g.width = static_cast<float>(lw);
  g.height = static_cast<float>(lh);
  // Quad edges snap to device pixels; a list built before the renderer exists uses one per unit.
  float scaleX = 0, scaleY = 0;
  if (renderer_) SDL_RenderGetScale(renderer_, &scaleX, &scaleY);
  g.pixelsX = scaleX > 0 ? scaleX : 1;
  g.pixelsY = scaleY > 0 ? scaleY : 1;

  std::vector<Camera*> cameras;
  std::vector<SpriteRenderer*> sprites;
  for (Scene* scene : {&runtime.keptScene(), &runtime.activeScene()})
    for (std::size_t i = 0; i < scene->rootCount(); ++i) collect(scene->root(i), cameras, sprites);
  std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

  lastSpriteCount_ = 0;
  for (Camera* cam : cameras) {
    if (cam->clearBackground) {
      Op op{};
      op.kind = Op::Kind::Fill;
      op.color = toSdl(cam->backgroundColor);
      op.color.a = 255;
      f.ops.push_back(op);
    }
    drawCamera(runtime, *cam, sprites);
  }

  // Immediate-mode GUI over everything, and over that whatever the platform shows.
  GUI::clear();
  runtime.sendGUI();
  if (ScreenOverlay* overlay = ScreenOverlay::current(); overlay && overlay->showing()) {
    const Vector2 matrix = GUI::matrix();
    GUI::setMatrix({1, 1});
    overlay->draw();
    GUI::setMatrix(matrix);
  }
  for (const GUI::Command& cmd : GUI::commands()) {
    Op op{};
    op.kind = Op::Kind::Gui;
    op.slot = textureSlot(cmd.texture);
    op.slotId = op.slot->id;
    op.color = toSdl(cmd.tint);
    op.dst = {cmd.rect.x, cmd.rect.y, cmd.rect.width, cmd.rect.height};
    if (cmd.clip.width >= 0) {
      op.clipped = true;
      op.clip = {static_cast<int>(std::floor(cmd.clip.x)), static_cast<int>(std::floor(cmd.clip.y)),
                 static_cast<int>(std::ceil(cmd.clip.width)), static_cast<int>(std::ceil(cmd.clip.height))};
    }
    if (cmd.texCoords != Rect{0, 0, 1, 1}) {
      // In the texture's stored pixels, rows from the top.
      const float pw = static_cast<float>(cmd.texture->pixelWidth()), ph = static_cast<float>(cmd.texture->pixelHeight());
      const Rect& t = cmd.texCoords;
      op.part = true;
      op.src = {static_cast<int>(std::lround(t.x * pw)), static_cast<int>(std::lround((1 - t.y - t.height) * ph)),
                static_cast<int>(std::lround(t.width * pw)), static_cast<int>(std::lround(t.height * ph))};
    }
    f.ops.push_back(op);
  }
  GUI::clear();
}

bool RenderSystem::unchanged() const { return gpu_->shownValid && gpu_->frame.sameAs(gpu_->shown); }

void RenderSystem::startDecoding() {
  Gpu& g = *gpu_;
  if (!g.decodeJobs.empty()) return; // already under way
  for (const Op& op : g.frame.ops) {
    Slot* s = op.slot;
    if (!s || s->texture || s->failed || s->decoded || !s->source || !s->source->hasFile() || s->source->keptSurface())
      continue;
    if (std::find(g.decodeJobs.begin(), g.decodeJobs.end(), s) == g.decodeJobs.end()) g.decodeJobs.push_back(s);
  }
  if (g.decodeJobs.size() < 2) return; // one picture decodes where it is drawn
  IMG_Init(IMG_INIT_PNG);              // once here, not racing on the decoders
  g.nextJob = 0;
  const unsigned cores = static_cast<unsigned>(std::max(2, SDL_GetCPUCount()));
  const std::size_t threads =
      std::min<std::size_t>({g.decodeJobs.size() - 1, static_cast<std::size_t>(kMaxDecodeThreads), cores - 1});
  for (std::size_t i = 0; i < std::max<std::size_t>(threads, 1); ++i) {
    SDL_Thread* t = SDL_CreateThread(
        [](void* self) {
          static_cast<RenderSystem*>(self)->runDecodeJobs();
          return 0;
        },
        "decode", this);
    if (t) g.decoders.push_back(t); // without it, submit decodes what is left itself
  }
}

void RenderSystem::runDecodeJobs() {
  Gpu& g = *gpu_;
  for (std::size_t i; (i = g.nextJob.fetch_add(1)) < g.decodeJobs.size();) {
    Slot* s = g.decodeJobs[i];
    s->decoded = s->source->decodeCopy(s->decodeError, &s->decodedOpaque, drawFormat_);
  }
}

void RenderSystem::finishDecoding() {
  Gpu& g = *gpu_;
  if (g.decodeJobs.empty()) return;
  runDecodeJobs(); // this thread helps with what is left
  for (SDL_Thread* t : g.decoders) SDL_WaitThread(t, nullptr);
  g.decoders.clear();
  g.decodeJobs.clear();
}

SDL_Texture* RenderSystem::upload(Slot& slot) {
  if (slot.texture) return slot.texture.get();
  if (slot.failed || !renderer_ || !slot.source) return nullptr;
  const Texture& texture = *slot.source;
  SDL_Surface* owned = std::exchange(slot.decoded, nullptr);
  SDL_Surface* surface = texture.keptSurface();
  if (surface) {
    SDL_FreeSurface(owned); // someone keeps the pixels anyway
    owned = nullptr;
  } else {
    if (!owned && slot.decodeError.empty() && texture.hasFile())
      owned = texture.decodeCopy(slot.decodeError, &slot.decodedOpaque, drawFormat_);
    surface = owned;
  }
  if (!surface) {
    slot.failed = true;
    Log::errorOnce("texture-decode:" + texture.name(),
                   slot.decodeError.empty() ? pathForLog(texture.name()) + ": no pixels" : slot.decodeError);
    return nullptr;
  }
  slot.opaque = owned && slot.decodedOpaque;
  slot.texture.reset(SDL_CreateTextureFromSurface(renderer_, surface));
  SDL_FreeSurface(owned); // the renderer has its copy; the pixels are not kept twice
  if (!slot.texture) {
    slot.failed = true;
    Log::errorOnce("gpu-texture:" + texture.name(), "cannot upload " + pathForLog(texture.name()) + ": " + SDL_GetError());
    return nullptr;
  }
  ++gpu_->uploads;
  SDL_SetTextureBlendMode(slot.texture.get(), slot.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(slot.texture.get(), SDL_ScaleModeLinear);
  return slot.texture.get();
}

void RenderSystem::makeHalf(Slot& slot) {
  if (slot.half || slot.halfFailed) return;
  SDL_Texture* full = upload(slot);
  slot.halfFailed = true;
  Uint32 format = 0;
  int w = 0, h = 0;
  if (!full || SDL_QueryTexture(full, &format, nullptr, &w, &h) != 0) return;
  std::unique_ptr<SDL_Texture, SdlTextureDeleter> half(
      SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, w / 2, h / 2));
  if (!half || SDL_SetRenderTarget(renderer_, half.get()) != 0) return; // drawn from the full picture
  SDL_SetTextureBlendMode(full, SDL_BLENDMODE_NONE); // the pixels as they are, alpha included
  const bool copied = SDL_RenderCopy(renderer_, full, nullptr, nullptr) == 0;
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetTextureBlendMode(full, slot.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  if (!copied) return;
  SDL_SetTextureBlendMode(half.get(), slot.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(half.get(), SDL_ScaleModeLinear);
  slot.half = std::move(half);
  slot.halfFailed = false;
}

void RenderSystem::submit() {
  Gpu& g = *gpu_;
  if (!renderer_) return;
  startDecoding();
  finishDecoding();
  const Frame& f = g.frame;
  for (const Op& op : f.ops)
    if (op.half) makeHalf(*op.slot);

  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  bool clipped = false;
  for (const Op& op : f.ops) {
    switch (op.kind) {
    case Op::Kind::Fill:
      if (clipped) SDL_RenderSetClipRect(renderer_, nullptr), clipped = false;
      SDL_SetRenderDrawColor(renderer_, op.color.r, op.color.g, op.color.b, op.color.a);
      SDL_RenderFillRect(renderer_, nullptr);
      break;
    case Op::Kind::Geometry:
      if (SDL_Texture* t = op.half && op.slot->half ? op.slot->half.get() : upload(*op.slot)) {
        if (clipped) SDL_RenderSetClipRect(renderer_, nullptr), clipped = false;
        if (op.slot->opaque) SDL_SetTextureBlendMode(t, op.translucent ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_RenderGeometry(renderer_, t, f.vertices.data() + op.firstVertex, op.vertexCount,
                           f.indices.data() + op.firstIndex, op.indexCount);
      }
      break;
    case Op::Kind::Gui:
      if (SDL_Texture* t = upload(*op.slot)) {
        SDL_RenderSetClipRect(renderer_, op.clipped ? &op.clip : nullptr);
        clipped = op.clipped;
        if (op.slot->opaque) SDL_SetTextureBlendMode(t, op.color.a < 255 ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, op.color.r, op.color.g, op.color.b);
        SDL_SetTextureAlphaMod(t, op.color.a);
        SDL_RenderCopyF(renderer_, t, op.part ? &op.src : nullptr, &op.dst);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
      }
      break;
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  std::swap(g.frame, g.shown);
  g.shownValid = true;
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
    Slot* tex = textureSlot(sp.texture);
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
    // Device pixels a stored pixel covers, across and up: a whole picture drawn at exactly a
    // half draws from the half-size copy, pixel for pixel what scaling it on the draw gives. (A
    // part of a picture, a glyph say, scales on its own: its edge pixels see none beyond it.)
    bool half = false;
    if (halfCopies_ && upright && sp.texture->density() >= 2 && sp.rect.x == 0 && sp.rect.y == 0 && sp.rect.width == tw &&
        sp.rect.height == th) {
      const float d = sp.texture->density();
      const float acrossX = std::abs(m.a) * sx * pixelsX * tileW / (tw * d);
      const float acrossY = std::abs(m.d) * sy * pixelsY * tileH / (th * d);
      const auto stored = [d](float side) { return static_cast<long>(std::lround(side * d)); };
      half = std::abs(acrossX - 0.5f) < 1e-3f && std::abs(acrossY - 0.5f) < 1e-3f && stored(tw) % 2 == 0 &&
             stored(th) % 2 == 0;
    }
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
        if (tex != gpu_->batchTexture || half != gpu_->batchHalf) {
          flush();
          gpu_->batchTexture = tex;
          gpu_->batchHalf = half;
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

void makeOpaque(SDL_Surface* rgba32) {
  for (int y = 0; y < rgba32->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(rgba32->pixels) + y * rgba32->pitch;
    for (int x = 0; x < rgba32->w; ++x) row[x * 4 + 3] = 0xff;
  }
}

} // namespace platform

#include "input/pad_navigator.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "input/input_adapter.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "input/screen_point.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/screen_overlay.h"
#include "platform/core/time.h"
#include "platform/render/gui.h"
#include "platform/render/texture.h"

using platform::PadAction;
using platform::Vector2;

CD_REGISTER_COMPONENT(PadNavigator, "PadNavigator");

namespace {

/// A processor whose tap would be acted on now: on an active object, started (it knows its
/// size), with a listener that is enabled and reachable.
bool tappable(const InputProcessor& p) {
  if (!p.isActiveAndEnabled() || p.width <= 0 || p.height <= 0) return false;
  const auto* listener = p.GetComponent<InputAdapter>();
  return listener && listener->isActiveAndEnabled() && listener->reachable();
}

template <class F> void eachProcessor(platform::GameObject& o, F&& f) {
  if (o.isDestroyed() || !o.activeInHierarchy()) return;
  if (auto* p = o.GetComponent<InputProcessor>()) f(*p);
  for (std::size_t i = 0; i < o.childCount(); ++i) eachProcessor(o.child(i), f);
}

template <class F> void eachProcessor(platform::Runtime& rt, F&& f) {
  for (platform::Scene* s : {&rt.keptScene(), &rt.activeScene()})
    for (std::size_t i = 0; i < s->rootCount(); ++i) eachProcessor(s->root(i), f);
}

/// An ad card that takes all input; its close control is then the only thing to highlight.
const platform::ScreenOverlay* modalCard() {
  const platform::ScreenOverlay* card = platform::ScreenOverlay::current();
  return card && card->showing() && card->modal() ? card : nullptr;
}

Vector2 centreOfScreenRect(const platform::Rect& r) {
  // Screen space is y down; the virtual screen is y up.
  const Vector2 size = platform::ScreenOverlay::screenSize();
  return {r.x + r.width / 2, size.y - (r.y + r.height / 2)};
}

constexpr float kRingPad = 6;       // the ring's gap around the button, virtual units
constexpr float kPulseSeconds = 0.9f;
constexpr int kRingPixels = 64;     // the ring's texture, drawn in nine slices
constexpr float kRingCorner = 16;   // the corner slice, virtual units

/// A rounded square outline, white with soft edges, for nine-slice drawing in a tint.
std::shared_ptr<platform::Texture> makeRing() {
  const int n = kRingPixels;
  // The corners' arcs lie inside the corner slices (a quarter of the side), so edges stretch cleanly.
  const float corner = n * 0.25f, radius = corner * 0.75f, stroke = n * 0.11f, half = n / 2.0f;
  std::vector<std::uint32_t> pixels(std::size_t(n * n));
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Distance from the rounded square's outline.
      const float px = std::abs(x + 0.5f - half) - (half - corner);
      const float py = std::abs(y + 0.5f - half) - (half - corner);
      const float outside = std::hypot(std::max(px, 0.0f), std::max(py, 0.0f)) + std::min(std::max(px, py), 0.0f);
      const float d = std::abs(outside - radius);
      const float a = std::clamp(stroke / 2 + 0.5f - d, 0.0f, 1.0f);
      pixels[std::size_t(y * n + x)] = 0xffffff00u | static_cast<std::uint32_t>(std::lround(a * 255));
    }
  return platform::Texture::fromPixels(n, n, std::move(pixels), 2, "pad-highlight-ring");
}

} // namespace

bool PadNavigator::highlighting() {
  return InputController::Enabled && !InputController::Name.empty() && InputController::Name != InputNames::GAMESCREEN;
}

void PadNavigator::Awake() {
  if (!instance) {
    instance = this;
    platform::DontDestroyOnLoad(&gameObject());
  } else if (instance.get() != this) {
    platform::Destroy(&gameObject());
  }
}

void PadNavigator::OnDestroy() {
  if (instance.get() == this) instance = nullptr;
}

std::optional<Vector2> PadNavigator::pointOf(const Target& t) const {
  if (t.closeControl) {
    const auto* card = modalCard();
    if (!card) return std::nullopt;
    if (auto r = card->closeControl()) return centreOfScreenRect(*r);
    return std::nullopt;
  }
  // While a card is up nothing under it can be tapped.
  if (modalCard()) return std::nullopt;
  const InputProcessor* p = t.processor.get();
  if (!p || !tappable(*p)) return std::nullopt;
  return p->position;
}

std::optional<PadNavigator::Target> PadNavigator::firstTarget() const {
  if (const auto* card = modalCard()) {
    if (card->closeControl()) return Target{{}, true};
    return std::nullopt;
  }
  std::optional<Target> first;
  eachProcessor(gameObject().runtime(), [&](InputProcessor& p) {
    if (!first && tappable(p)) first = Target{&p, false};
  });
  return first;
}

std::optional<Vector2> PadNavigator::highlight() const {
  if (!hasTarget_ || !highlighting()) return std::nullopt;
  return pointOf(target_);
}

void PadNavigator::move(Vector2 dir) {
  const auto from = highlight();
  if (!from) {
    if (auto first = firstTarget()) target_ = *first, hasTarget_ = true;
    return;
  }
  if (modalCard()) return; // one control only
  // The nearest button that way, sideways distance counting double.
  std::optional<Target> best;
  float bestScore = 0;
  eachProcessor(gameObject().runtime(), [&](InputProcessor& p) {
    if (&p == target_.processor.get() || !tappable(p)) return;
    const Vector2 v{p.position.x - from->x, p.position.y - from->y};
    const float along = v.x * dir.x + v.y * dir.y;
    if (along < 1) return;
    const float score = along + 2 * std::abs(v.x * dir.y - v.y * dir.x);
    if (!best || score < bestScore) best = Target{&p, false}, bestScore = score;
  });
  if (best) target_ = *best;
}

void PadNavigator::press(PadAction by, Vector2 point) {
  if (pressedBy_) return; // one pointer: a second press waits for the first to end
  platform::Runtime& rt = gameObject().runtime();
  pressedBy_ = by;
  pressedAt_ = virtualToDevice(point, rt.settings());
  rt.input().pointerDown(pressedAt_);
}

void PadNavigator::release(PadAction by) {
  if (pressedBy_ != by) return;
  pressedBy_.reset();
  gameObject().runtime().input().pointerUp(pressedAt_);
}

void PadNavigator::navigate(const platform::PadEvent& e) {
  platform::InputState& in = gameObject().runtime().input();
  switch (e.action) {
  case PadAction::Confirm:
    if (e.down) {
      if (highlighting()) {
        if (!highlight())
          if (auto first = firstTarget()) target_ = *first, hasTarget_ = true;
        if (auto at = highlight()) press(PadAction::Confirm, *at);
      } else if (!spaceHeld_) {
        spaceHeld_ = true;
        in.keyDown(platform::KeyCode::Space);
      }
    } else {
      release(PadAction::Confirm);
      if (spaceHeld_) {
        spaceHeld_ = false;
        in.keyUp(platform::KeyCode::Space);
      }
    }
    break;
  case PadAction::Back:
    if (e.down != escapeHeld_) {
      escapeHeld_ = e.down;
      if (e.down) in.keyDown(platform::KeyCode::Escape);
      else in.keyUp(platform::KeyCode::Escape);
    }
    break;
  case PadAction::Skill1:
  case PadAction::Skill2:
  case PadAction::Skill3:
    if (e.down) {
      const int slot = 1 + static_cast<int>(e.action) - static_cast<int>(PadAction::Skill1);
      if (modalCard()) break;
      std::optional<Vector2> at;
      eachProcessor(gameObject().runtime(), [&](InputProcessor& p) {
        if (at || !tappable(p)) return;
        if (p.GetComponent<InputAdapter>()->shortcut() == slot) at = p.position;
      });
      if (at) press(e.action, *at);
    } else {
      release(e.action);
    }
    break;
  case PadAction::Up: if (e.down && highlighting()) move({0, 1}); break;
  case PadAction::Down: if (e.down && highlighting()) move({0, -1}); break;
  case PadAction::Left: if (e.down && highlighting()) move({-1, 0}); break;
  case PadAction::Right: if (e.down && highlighting()) move({1, 0}); break;
  }
}

void PadNavigator::Update() {
  if (!platform::Gamepads::lastUsed() || !highlighting()) return;
  // A highlight that went (its button hidden, its screen left, a card over it) moves to what
  // can be tapped now.
  if (!hasTarget_ || !pointOf(target_)) {
    hasTarget_ = false;
    if (auto first = firstTarget()) target_ = *first, hasTarget_ = true;
  }
}

void PadNavigator::drawRing(Vector2 centre, float width, float height, platform::Color tint) const {
  const Vector2 screen = platform::ScreenOverlay::screenSize();
  const float left = centre.x - width / 2, top = screen.y - centre.y - height / 2;
  // Nine slices without the middle: corners keep their size, edges stretch.
  const float c = std::min({kRingCorner, width / 2, height / 2});
  const float xs[4] = {left, left + c, left + width - c, left + width};
  const float ys[4] = {top, top + c, top + height - c, top + height};
  const float us[4] = {0, 0.25f, 0.75f, 1};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1) continue;
      const platform::Rect dst{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      if (dst.width <= 0 || dst.height <= 0) continue;
      // Texture coordinates run bottom-up.
      const platform::Rect uv{us[col], 1 - us[row + 1], us[col + 1] - us[col], us[row + 1] - us[row]};
      platform::GUI::DrawTextureWithTexCoords(dst, ring_, uv, tint);
    }
}

void PadNavigator::OnGUI() {
  if (!platform::Gamepads::lastUsed()) return;
  const auto at = highlight();
  if (!at) return;
  // The size of what is highlighted: the button's hit rectangle, or the card's close control.
  float w = 0, h = 0;
  if (target_.closeControl) {
    if (const auto* card = modalCard())
      if (auto r = card->closeControl()) w = r->width, h = r->height;
  } else if (const InputProcessor* p = target_.processor.get()) {
    w = p->width, h = p->height;
  }
  if (!ring_) ring_ = makeRing();
  const float phase = 0.5f + 0.5f * std::sin(platform::Time::time() * 6.2831853f / kPulseSeconds);
  const float pad = kRingPad + 3 * phase;
  const platform::Color glow{1.0f, 0.9f, 0.3f, 0.75f + 0.25f * phase};
  const platform::Color edge{0.23f, 0.13f, 0.3f, 0.85f}; // the dark plum of the game's outlines
  const Vector2 matrix = platform::GUI::matrix();
  platform::GUI::setMatrix({1, 1});
  // A dark ring just outside a bright one reads on light and dark buttons alike.
  drawRing(*at, w + 2 * (pad + 3), h + 2 * (pad + 3), edge);
  drawRing(*at, w + 2 * pad, h + 2 * pad, glow);
  platform::GUI::setMatrix(matrix);
}

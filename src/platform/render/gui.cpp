/*
 * Records GUI drawing as a list of commands for the renderer to read later. Matrix, group stack
 * and commands live in one shared state; each draw call turns its rectangle into virtual-screen
 * units using the matrix and innermost group of that moment.
 */
#include "platform/render/gui.h"

#include <algorithm>

#include "platform/core/log.h"

namespace platform {

GUI::State& GUI::state() {
  static State s;
  return s;
}

namespace {
// Rectangles that don't overlap give a size of 0, never a negative one, which would read as "no
// clip".
Rect intersect(Rect a, Rect b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

void GUI::BeginGroup(Rect rect) {
  State& s = state();
  // The parent's origin is already scaled, so it is added after scaling: at scale 2, x = 10 inside
  // a group at 100 gives 120.
  Rect r{rect.x * s.scale.x, rect.y * s.scale.y, rect.width * s.scale.x, rect.height * s.scale.y};
  if (!s.groups.empty()) {
    r.x += s.groups.back().origin.x;
    r.y += s.groups.back().origin.y;
  }
  const Rect clip = s.groups.empty() ? r : intersect(r, s.groups.back().clip);
  // The origin stays unclipped, so contents keep their place when the group is partly cut off.
  s.groups.push_back({{r.x, r.y}, clip});
}

void GUI::EndGroup() {
  State& s = state();
  if (s.groups.empty()) {
    Log::errorOnce("gui-endgroup", "GUI::EndGroup without a BeginGroup");
    return;
  }
  s.groups.pop_back();
}

void GUI::DrawTexture(Rect rect, std::shared_ptr<const Texture> texture, Color tint) {
  DrawTextureWithTexCoords(rect, std::move(texture), {0, 0, 1, 1}, tint);
}

void GUI::DrawTextureWithTexCoords(Rect rect, std::shared_ptr<const Texture> texture, Rect texCoords, Color tint) {
  State& s = state();
  if (!texture) return;
  Rect r{rect.x * s.scale.x, rect.y * s.scale.y, rect.width * s.scale.x, rect.height * s.scale.y};
  Rect clip{0, 0, -1, -1};
  if (!s.groups.empty()) {
    r.x += s.groups.back().origin.x;
    r.y += s.groups.back().origin.y;
    clip = s.groups.back().clip;
  }
  s.commands.push_back({r, clip, std::move(texture), tint, texCoords});
}

// The matrix is not reset here and carries over into the next frame.
void GUI::clear() {
  State& s = state();
  s.commands.clear();
  if (!s.groups.empty()) {
    Log::errorOnce("gui-unclosed", "a GUI group was left open at the end of a frame");
    s.groups.clear();
  }
}

} // namespace platform

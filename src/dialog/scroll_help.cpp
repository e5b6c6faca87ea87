/*
 * Drags four page rectangles as one strip, then slides them to a page. A press stops a running
 * slide, holding moves the strip, and a release picks the page and the targets, which snap()
 * approaches frame by frame until it clears isUpdate. OnGUI draws from the same rectangles.
 */
#include "dialog/scroll_help.h"

#include "input/input_processor.h"
#include "platform/core/component_registry.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/render/gui.h"

using platform::Rect;

CD_REGISTER_COMPONENT(ScrollHelp, "ScrollHelp",
                      .field("textureHelps", &ScrollHelp::textureHelps)
                      .field("dot0", &ScrollHelp::dot0)
                      .field("dot1", &ScrollHelp::dot1)
                      .field("dot2", &ScrollHelp::dot2)
                      .field("dot3", &ScrollHelp::dot3)
                      .field("bigDot", &ScrollHelp::bigDot));

namespace {
/// The viewing window's top-left corner in the virtual screen (y down).
constexpr float kWindowX = 128, kWindowY = 68;
/// Release points (rect1.x) between pages: halfway, except the last, which is nearer page 2.
constexpr float kToPage1 = -269, kToPage2 = -817, kToPage3 = -1355;
} // namespace

void ScrollHelp::Start() {
  auto all = pages();
  for (int k = 0; k < kPages; ++k) *all[k] = {kPageStride * float(k), 0, kPageWidth, kPageHeight};
  bounds = {kWindowX, kWindowY, kPageWidth, kPageHeight};
  rxs.fill(0);
  Current = 0;
}

int ScrollHelp::pageAt(float x) {
  if (x >= kToPage1) return 0;
  if (x >= kToPage2) return 1;
  if (x >= kToPage3) return 2;
  return 3;
}

// Nothing limits a drag at either end; release() brings the strip back. With rect1.x at 100,
// pageAt gives 0 and the shift is -100.
void ScrollHelp::moveBy(float dx) {
  for (Rect* r : pages()) r->x += dx;
}

void ScrollHelp::release() {
  const float x = rect1.x;
  Current = pageAt(x);
  // Released at -300, the page is 1: the shift is -548 + 300 = -248 and the speed -1240 units a
  // second, so the slide takes 0.2 seconds.
  offsetX = -kPageStride * float(Current) - x;
  step = kSnapRate * offsetX;
  auto all = pages();
  for (int k = 0; k < kPages; ++k) rxs[std::size_t(k)] = all[k]->x + offsetX;
  isUpdate = true;
}

void ScrollHelp::snap(float seconds) {
  // The pages share one shift, so the first stands for the rest. The sign of offsetX tells which
  // side the target is on; with a zero shift this is false and the snap ends at once.
  const bool short_ = offsetX < 0 ? rect1.x > rxs[0] : rect1.x < rxs[0];
  if (short_) {
    moveBy(step * seconds);
    return;
  }
  // The last step may overshoot: land exactly on the page.
  auto all = pages();
  for (int k = 0; k < kPages; ++k) all[k]->x = rxs[std::size_t(k)];
  isUpdate = false;
  updateDot();
}

void ScrollHelp::updateDot() {
  const std::array<const platform::Ref<platform::GameObject>*, kPages> dots{&dot0, &dot1, &dot2, &dot3};
  if (Current < 0 || Current >= kPages || !bigDot) return;
  const auto& dot = *dots[std::size_t(Current)];
  if (!dot) return;
  const platform::Vector3 at = dot->transform().localPosition();
  platform::Transform& t = bigDot->transform();
  t.setLocalPosition({at.x, at.y, t.localPosition().z});
}

void ScrollHelp::Update() {
  using platform::Input;
  const float x = InputProcessor::convertTo800x480(Input::mousePosition()).x;
  if (Input::GetMouseButtonDown(0)) {
    touchX = x;
    isUpdate = false;
    updateDot();
  } else if (Input::GetMouseButton(0)) {
    deltaX = x - touchX;
    moveBy(deltaX);
    // Makes deltaX the movement since the last frame; with a fixed start point the whole drag
    // would be added again every frame.
    touchX = x;
  } else if (Input::GetMouseButtonUp(0)) {
    release();
  }
  if (isUpdate) snap(platform::Time::deltaTime());
}

void ScrollHelp::OnGUI() {
  using platform::GUI;
  // The renderer's logical size is the 800 x 480 virtual screen, so the pages' own units fill
  // the screen unscaled.
  GUI::setMatrix({1, 1});
  // Page x values count from the window's left edge, so a page at 0 appears at 128.
  GUI::BeginGroup(bounds);
  const auto all = pages();
  const std::size_t shown = std::min<std::size_t>(textureHelps.size(), kPages);
  for (std::size_t k = 0; k < shown; ++k)
    if (const auto& picture = textureHelps[k]) GUI::DrawTexture(*all[k], picture->texture);
  GUI::EndGroup();
}

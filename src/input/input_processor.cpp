#include "input/input_processor.h"

#include "input/input_adapter.h"
#include "input/input_controller.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "platform/window/screen.h"

using platform::Input;
using platform::Rect;
using platform::Vector2;

CD_REGISTER_COMPONENT(InputProcessor, "InputProcessor");

namespace {
constexpr float kVirtualWidth = 800, kVirtualHeight = 480;
// The fixed camera shows 8 x 4.8 world units centred on the origin, 100 virtual units each.
// Double: in float, (0 + 2.4) * 100 is 240.00002 and the bottom edge of a centred sprite
// would no longer be a whole pixel.
constexpr double kHalfViewWidth = 4, kHalfViewHeight = 2.4, kUnitsPerWorldUnit = 100;
} // namespace

Vector2 InputProcessor::convertTo800x480(Vector2 p) {
  // The window letterboxes the virtual screen when it is not 5:3, so positions are taken
  // relative to the shown area. On a 5:3 screen this is p.x * 800 / width, p.y * 480 / height.
  const Rect box = platform::letterbox(platform::Screen::width(), platform::Screen::height(),
                                       static_cast<int>(kVirtualWidth), static_cast<int>(kVirtualHeight));
  if (box.width <= 0 || box.height <= 0) return p; // no screen: already virtual
  return {(p.x - box.x) * kVirtualWidth / box.width, (p.y - box.y) * kVirtualHeight / box.height};
}

bool InputProcessor::checkBounds(const Rect& r, Vector2 point) {
  return r.x <= point.x && point.x <= r.x + r.width && r.y <= point.y && point.y <= r.y + r.height;
}

void InputProcessor::place() {
  const platform::Vector3 world = transform().position();
  position = {static_cast<float>((world.x + kHalfViewWidth) * kUnitsPerWorldUnit),
              static_cast<float>((world.y + kHalfViewHeight) * kUnitsPerWorldUnit)};
  rect = {position.x - width / 2, position.y - height / 2, width, height};
}

void InputProcessor::Start() {
  // The sprite's own rectangle, not scaled by the object: a button that shrinks through an
  // action keeps its hit size.
  const auto* renderer = GetComponent<platform::SpriteRenderer>();
  if (renderer && renderer->sprite) {
    width = renderer->sprite->rect.width;
    height = renderer->sprite->rect.height;
  } else {
    platform::Log::errorOnce("InputProcessor:" + gameObject().path(),
                             "InputProcessor on " + platform::quotedForLog(gameObject().path(), platform::kLogPathChars) +
                                 " has no sprite to take its size from; its hit area is empty");
  }
  place();
}

void InputProcessor::Update() {
  if (!InputController::Enabled) return;
  place();
  if (Input::GetMouseButtonDown(0)) {
    if (checkBounds(rect, convertTo800x480(Input::mousePosition()))) {
      isTouchedDown = true;
      if (auto* listener = GetComponent<InputAdapter>()) listener->OnTouchDown();
      InputController::IsScreen = false;
    }
  } else if (Input::GetMouseButtonUp(0)) {
    if (auto* listener = GetComponent<InputAdapter>()) listener->OnCheckUp();
    // Looked up again: OnCheckUp may have removed or replaced the listener.
    if (isTouchedDown && checkBounds(rect, convertTo800x480(Input::mousePosition())))
      if (auto* listener = GetComponent<InputAdapter>()) listener->OnTouchUp();
    isTouchedDown = false;
  }
}

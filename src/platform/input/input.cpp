#include "platform/input/input.h"

#include "platform/core/runtime.h"

namespace platform {

void InputState::beginFrame() {
  wentDown_ = wentUp_ = false;
  for (auto& k : keys_) k.wentDown = k.wentUp = false;
}

void InputState::pointerDown(Vector2 position) {
  position_ = position;
  if (!held_) wentDown_ = true;
  held_ = true;
}

void InputState::pointerMove(Vector2 position) { position_ = position; }

void InputState::pointerUp(Vector2 position) {
  position_ = position;
  if (held_) wentUp_ = true;
  held_ = false;
}

void InputState::keyDown(KeyCode key) {
  auto& k = keys_[index(key)];
  if (!k.held) k.wentDown = true;
  k.held = true;
}

void InputState::keyUp(KeyCode key) {
  auto& k = keys_[index(key)];
  if (k.held) k.wentUp = true;
  k.held = false;
}

namespace {
const InputState* snapshot() {
  Runtime* rt = Runtime::current();
  return rt ? &rt->input() : nullptr;
}
} // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && snapshot() && snapshot()->pointerWentDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && snapshot() && snapshot()->pointerWentUp(); }
bool Input::GetMouseButton(int button) { return button == 0 && snapshot() && snapshot()->pointerHeld(); }
Vector2 Input::mousePosition() { return snapshot() ? snapshot()->pointerPosition() : Vector2{}; }
bool Input::GetKeyDown(KeyCode key) { return snapshot() && snapshot()->keyWentDown(key); }
bool Input::GetKeyUp(KeyCode key) { return snapshot() && snapshot()->keyWentUp(key); }
bool Input::GetKey(KeyCode key) { return snapshot() && snapshot()->keyHeld(key); }

} // namespace platform

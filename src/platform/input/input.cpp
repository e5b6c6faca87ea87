/*
 * Keeps one frame's pointer and key state and spreads changes that come too fast over later
 * frames. An outside event is first shown to the observer, then goes to its ...Now method, which
 * either applies it or appends it to heldOver_. beginFrame() must run once per frame: it clears
 * the flags and replays the waiting events through the same ...Now methods. The Input functions
 * read the state of the current Runtime.
 */
#include "platform/input/input.h"

#include "platform/core/runtime.h"

namespace platform {

void InputState::beginFrame() {
  wentDown_ = wentUp_ = false;
  pointerHidden_ = keysHidden_ = false;
  for (auto& k : keys_) k.wentDown = k.wentUp = false;
  if (heldOver_.empty()) return;
  // Replayed as if they arrived now; whatever still does not fit waits another frame.
  std::vector<HeldOver> waiting;
  // Swapped out first, because apply() may push events back onto heldOver_ during the loop. The
  // counters restart at zero for the same reason: otherwise the first replayed event would seem to
  // be behind others and wait forever. With down, up, down in one frame, the first frame shows the
  // press, the second the release, and the third the new press.
  waiting.swap(heldOver_);
  pointerHeldOver_ = 0;
  for (auto& k : keys_) k.heldOver = 0;
  for (const HeldOver& e : waiting) apply(e);
}

// Calls the ...Now methods, not the public ones, so the observer does not hear of an event a
// second time.
void InputState::apply(const HeldOver& e) {
  switch (e.kind) {
  case HeldOver::Kind::PointerDown: pointerDownNow(e.position); break;
  case HeldOver::Kind::PointerMove: pointerMoveNow(e.position); break;
  case HeldOver::Kind::PointerUp: pointerUpNow(e.position); break;
  case HeldOver::Kind::KeyDown: keyDownNow(e.key); break;
  case HeldOver::Kind::KeyUp: keyUpNow(e.key); break;
  }
}

void InputState::pointerDown(Vector2 position) {
  note(Change::PointerDown, position);
  pointerDownNow(position);
}
void InputState::pointerMove(Vector2 position) {
  note(Change::PointerMove, position);
  pointerMoveNow(position);
}
void InputState::pointerUp(Vector2 position) {
  note(Change::PointerUp, position);
  pointerUpNow(position);
}
void InputState::keyDown(KeyCode key) {
  note(Change::KeyDown, {}, key);
  keyDownNow(key);
}
void InputState::keyUp(KeyCode key) {
  note(Change::KeyUp, {}, key);
  keyUpNow(key);
}

void InputState::pointerDownNow(Vector2 position) {
  // Behind a held-over event, or a second change this frame: wait, keeping the order.
  if (pointerHeldOver_ > 0 || (!held_ && (wentDown_ || wentUp_))) {
    heldOver_.push_back({HeldOver::Kind::PointerDown, position});
    ++pointerHeldOver_;
    return;
  }
  position_ = position;
  // A press while already held just moves the pointer; it does not raise the flag again.
  if (!held_) wentDown_ = true;
  held_ = true;
}

void InputState::pointerMoveNow(Vector2 position) {
  // A move after a held-over release belongs to its frame, not to the press shown now.
  if (pointerHeldOver_ > 0) {
    heldOver_.push_back({HeldOver::Kind::PointerMove, position});
    ++pointerHeldOver_;
    return;
  }
  position_ = position;
}

void InputState::pointerUpNow(Vector2 position) {
  if (pointerHeldOver_ > 0 || (held_ && (wentDown_ || wentUp_))) {
    heldOver_.push_back({HeldOver::Kind::PointerUp, position});
    ++pointerHeldOver_;
    return;
  }
  position_ = position;
  if (held_) wentUp_ = true;
  held_ = false;
}

// Skips both the observer and the immediate path. The raised counter makes real pointer events
// later in this frame line up behind the queued one.
void InputState::queuePointerDown(Vector2 position) {
  heldOver_.push_back({HeldOver::Kind::PointerDown, position});
  ++pointerHeldOver_;
}

void InputState::queuePointerMove(Vector2 position) {
  heldOver_.push_back({HeldOver::Kind::PointerMove, position});
  ++pointerHeldOver_;
}

void InputState::queuePointerUp(Vector2 position) {
  heldOver_.push_back({HeldOver::Kind::PointerUp, position});
  ++pointerHeldOver_;
}

void InputState::keyDownNow(KeyCode key) {
  auto& k = keys_[index(key)];
  // Each key has its own counter, so a waiting Space does not delay Escape or the pointer.
  if (k.heldOver > 0 || (!k.held && (k.wentDown || k.wentUp))) {
    heldOver_.push_back({HeldOver::Kind::KeyDown, {}, key});
    ++k.heldOver;
    return;
  }
  if (!k.held) k.wentDown = true;
  k.held = true;
}

void InputState::keyUpNow(KeyCode key) {
  auto& k = keys_[index(key)];
  if (k.heldOver > 0 || (k.held && (k.wentDown || k.wentUp))) {
    heldOver_.push_back({HeldOver::Kind::KeyUp, {}, key});
    ++k.heldOver;
    return;
  }
  if (k.held) k.wentUp = true;
  k.held = false;
}

namespace {
// Null while no Runtime is current; the reads below then answer false or a default position.
const InputState* snapshot() {
  Runtime* rt = Runtime::current();
  return rt ? &rt->input() : nullptr;
}
} // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && snapshot() && snapshot()->pointerWentDown(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && snapshot() && snapshot()->pointerWentUp(); }
bool Input::GetMouseButton(int button) { return button == 0 && snapshot() && snapshot()->pointerHeld(); }
// The position stays readable even when hideFromGame() makes the pointer look idle.
Vector2 Input::mousePosition() { return snapshot() ? snapshot()->pointerPosition() : Vector2{}; }
bool Input::GetKeyDown(KeyCode key) { return snapshot() && snapshot()->keyWentDown(key); }
bool Input::GetKeyUp(KeyCode key) { return snapshot() && snapshot()->keyWentUp(key); }
bool Input::GetKey(KeyCode key) { return snapshot() && snapshot()->keyHeld(key); }

} // namespace platform

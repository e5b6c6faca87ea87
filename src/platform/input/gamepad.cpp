/*
 * Turns SDL controller events and the number keys into PadEvents, appended to a list the caller
 * passes in. handle() takes one event at a time: device events keep open_ in step with what is
 * plugged in, buttons and keys go through a lookup, and axis motion goes through stick(), which
 * makes presses and releases out of an analogue value. The lastUsed_ flag is static, so all
 * Gamepads objects share it, and it changes as a side effect of these events.
 */
#include "platform/input/gamepad.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "platform/core/log.h"

namespace platform {
namespace {

// A button without an action gives nullopt; handle() still reports such an event as taken, but
// adds nothing and leaves lastUsed_ alone.
std::optional<PadAction> actionOf(Uint8 button) {
  switch (button) {
  case SDL_CONTROLLER_BUTTON_A: return PadAction::Confirm;
  case SDL_CONTROLLER_BUTTON_B:
  case SDL_CONTROLLER_BUTTON_BACK: return PadAction::Back;
  case SDL_CONTROLLER_BUTTON_X:
  case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadAction::Skill1;
  case SDL_CONTROLLER_BUTTON_Y: return PadAction::Skill2;
  case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadAction::Skill3;
  case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadAction::Up;
  case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadAction::Down;
  case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadAction::Left;
  case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadAction::Right;
  default: return std::nullopt;
  }
}

std::optional<PadAction> skillKey(SDL_Scancode code) {
  switch (code) {
  case SDL_SCANCODE_1:
  case SDL_SCANCODE_KP_1: return PadAction::Skill1;
  case SDL_SCANCODE_2:
  case SDL_SCANCODE_KP_2: return PadAction::Skill2;
  case SDL_SCANCODE_3:
  case SDL_SCANCODE_KP_3: return PadAction::Skill3;
  default: return std::nullopt;
  }
}

} // namespace

Gamepads::~Gamepads() {
  for (SDL_GameController* c : open_) SDL_GameControllerClose(c);
}

void Gamepads::openAll() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) open(i);
}

void Gamepads::open(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  // The same pad reported twice (plugged in before start, then its added event) opens once.
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // Matched by instance id, because a device index is just a place in SDL's current list and can
  // shift as devices come and go.
  for (SDL_GameController* c : open_)
    if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == id) return;
  SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
  if (!c) {
    Log::warning("cannot open the game controller ", deviceIndex, ": ", SDL_GetError());
    return;
  }
  const char* name = SDL_GameControllerName(c);
  Log::info("game controller connected: ", quotedForLog(name ? name : "?"));
  open_.push_back(c);
}

void Gamepads::stick(int axis, int value, std::vector<PadEvent>& out) {
  if (axis != SDL_CONTROLLER_AXIS_LEFTX && axis != SDL_CONTROLLER_AXIS_LEFTY) return;
  int& held = axis == SDL_CONTROLLER_AXIS_LEFTX ? stickX_ : stickY_;
  // Between the two thresholds the old direction stays, so a stick resting near a limit does not
  // flicker. At 17000 the axis becomes 1, at 12000 it is still 1, and at 7000 it falls to 0 and
  // the release goes out.
  int now = held;
  if (value > kStickPress) now = 1;
  else if (value < -kStickPress) now = -1;
  else if (value > -kStickRelease && value < kStickRelease) now = 0;
  if (now == held) return;
  // SDL's stick y grows downwards.
  auto action = [axis](int dir) {
    if (axis == SDL_CONTROLLER_AXIS_LEFTX) return dir < 0 ? PadAction::Left : PadAction::Right;
    return dir < 0 ? PadAction::Up : PadAction::Down;
  };
  // A flick straight from one side to the other sends the release of the old direction before the
  // press of the new one.
  if (held != 0) out.push_back({action(held), false, true});
  if (now != 0) out.push_back({action(now), true, true});
  held = now;
  lastUsed_ = true;
}

bool Gamepads::handle(const SDL_Event& e, std::vector<PadEvent>& out) {
  switch (e.type) {
  case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
  // Here `which` is an instance id, while in the added event it is a device index, hence the
  // search through open_.
  case SDL_CONTROLLERDEVICEREMOVED: {
    auto gone = std::find_if(open_.begin(), open_.end(), [&](SDL_GameController* c) {
      return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c)) == e.cdevice.which;
    });
    if (gone != open_.end()) {
      SDL_GameControllerClose(*gone);
      open_.erase(gone);
      Log::info("game controller disconnected");
    }
    if (open_.empty()) lastUsed_ = false;
    return true;
  }
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    if (auto a = actionOf(e.cbutton.button)) {
      out.push_back({*a, e.type == SDL_CONTROLLERBUTTONDOWN, true});
      lastUsed_ = true;
    }
    return true;
  case SDL_CONTROLLERAXISMOTION: stick(e.caxis.axis, e.caxis.value, out); return true;
  case SDL_KEYDOWN:
  case SDL_KEYUP:
    lastUsed_ = false;
    if (auto a = skillKey(e.key.keysym.scancode)) {
      // Auto-repeat counts as taken but adds nothing, so a held key gives one press.
      if (!e.key.repeat) out.push_back({*a, e.type == SDL_KEYDOWN, false});
      return true;
    }
    return false;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_FINGERDOWN: lastUsed_ = false; return false;
  default: return false;
  }
}

} // namespace platform

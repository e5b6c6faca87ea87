/*
 * Gives the button its pressed look and closes the layer on a tap or key, acting only while the
 * mode is "dialog". Closing changes that mode, so later touch calls return early until it is set
 * again.
 */
#include "dialog/close_listener.h"

#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"

CD_REGISTER_COMPONENT(CloseListener, "CloseListener", .field("blackScreen", &CloseListener::blackScreen));

namespace {
bool inDialogMode() { return InputController::Name == InputNames::DIALOG; }
constexpr float kPressedScale = 0.9f;
constexpr float kPressedGrey = 0.5f;
} // namespace

bool CloseListener::reachable() const { return inDialogMode(); }

void CloseListener::OnTouchDown() {
  if (!inDialogMode()) return;
  platform::Transform& t = transform();
  t.setLocalScale({kPressedScale, kPressedScale, t.localScale().z});
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {kPressedGrey, kPressedGrey, kPressedGrey, 1};
}

// InputProcessor calls this before OnTouchUp. The order matters: once close() has changed the
// mode, this would return early and leave the button small and grey.
void CloseListener::OnCheckUp() {
  if (!inDialogMode()) return;
  platform::Transform& t = transform();
  t.setLocalScale({1, 1, t.localScale().z});
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = {1, 1, 1, 1};
}

void CloseListener::OnTouchUp() {
  if (!inDialogMode()) return;
  SoundManager::playButtonSound();
  close();
}

void CloseListener::close() {
  if (blackScreen) blackScreen->SetActive(false);
  if (platform::GameObject* layer = gameObject().parent()) layer->SetActive(false);
  InputController::Name = std::string(InputNames::MAINMENU);
}

void CloseListener::Update() {
  const bool back = platform::Input::GetKeyDown(platform::KeyCode::Escape) ||
                    platform::Input::GetKeyDown(platform::KeyCode::Backspace);
  // Without the mode test, a key press in another mode would hand the pointer to the main menu.
  if (back && inDialogMode()) close();
}

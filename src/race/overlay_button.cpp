/*
 * Stateless helpers that restyle a button through the components already on its object, adding one
 * only when a pulse needs an Actor, and that poll the back keys.
 */
#include "race/overlay_button.h"

#include <memory>

#include "platform/input/input.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"
#include "toolkit/actor.h"
#include "toolkit/bitmap_font.h"

namespace GamePlay::OverlayButton {

// The colour is assigned, not multiplied into the old one, so calls don't build up: 0.5 and then 1
// ends at full white. An object without a renderer is left alone.
void tint(platform::GameObject& object, float grey) {
  if (auto* renderer = object.GetComponent<platform::SpriteRenderer>()) renderer->color = {grey, grey, grey, 1};
}

void scale(platform::GameObject& object, float s) {
  auto& t = object.transform();
  t.setLocalScale({s, s, t.localScale().z});
}

void pulse(platform::GameObject& object, float low, float high) {
  constexpr float kHalfBeat = 0.2f;
  Actor* actor = object.GetComponent<Actor>();
  if (!actor) actor = object.AddComponent<Actor>();
  // One beat takes 0.4 s, and the repeat has no end of its own.
  actor->addAction(std::make_unique<ActionRepeat>(
      ActionRepeat::FOREVER,
      std::make_unique<ActionSequence>(actionList(std::make_unique<ActionScaleTo>(low, low, kHalfBeat, Interpolation::sine),
                                                  std::make_unique<ActionScaleTo>(high, high, kHalfBeat, Interpolation::sine)))));
}

// Reaches only the direct children present now, so call it after the text is laid out.
void raiseText(const BitmapFont& font, int sortingOrder) {
  platform::GameObject* container = font.fontObject();
  if (!container) return;
  for (std::size_t i = 0; i < container->childCount(); ++i)
    if (auto* renderer = container->child(i).GetComponent<platform::SpriteRenderer>()) renderer->sortingOrder = sortingOrder;
}

bool backKeyDown() {
  return platform::Input::GetKeyDown(platform::KeyCode::Escape) || platform::Input::GetKeyDown(platform::KeyCode::Backspace);
}

} // namespace GamePlay::OverlayButton

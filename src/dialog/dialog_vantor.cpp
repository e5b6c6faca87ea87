#include "dialog/dialog_vantor.h"

#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "platform/core/component_registry.h"
#include "platform/core/project_settings.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"
#include "toolkit/actor.h"
#include "toolkit/bitmap_font.h"

using platform::GameObject;

CD_REGISTER_COMPONENT(DialogVantor, "DialogVantor",
                      .field("buttons", &DialogVantor::buttons)
                      .field("label1", &DialogVantor::label1)
                      .field("label2", &DialogVantor::label2));
CD_REGISTER_COMPONENT(Dialog::Buttons, "Dialog.Buttons",
                      .field("buttonOk", &Dialog::Buttons::buttonOk)
                      .field("buttonClose", &Dialog::Buttons::buttonClose)
                      .field("buttonX", &Dialog::Buttons::buttonX));
CD_REGISTER_COMPONENT(Dialog::Button, "Dialog.Button");

namespace {

constexpr const char* kFont = "Fonts/shop_font";
constexpr const char* kFontTable = "Fonts/shop_font_xml";
constexpr float kKerning = 0, kSpace = 15;
constexpr const char* kTextLayer = "GUI";
/// The text draws over the panel and its buttons, and the panel over the race's own displays.
constexpr int kTextSortingOrder = 30;
constexpr float kPressedScale = 0.9f;

bool inDialogMode() { return InputController::Name == InputNames::DIALOG; }

void setScaleXY(platform::Transform& t, float s) { t.setLocalScale({s, s, t.localScale().z}); }

void setShown(const platform::Ref<GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

/// The label and every glyph under it go on the GUI layer, drawn above the panel.
void putOnGuiLayer(GameObject& object, const std::optional<int>& layer) {
  if (auto* renderer = object.GetComponent<platform::SpriteRenderer>()) {
    if (layer) object.setLayer(*layer);
    renderer->sortingLayerName = kTextLayer;
    renderer->sortingOrder = kTextSortingOrder;
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) putOnGuiLayer(object.child(i), layer);
}

/// Writes `text` with a new font on `host`, after removing what `font` wrote there.
void writeLine(std::unique_ptr<BitmapFont>& font, std::unique_ptr<BitmapFont> fresh, GameObject& host,
               std::string_view text) {
  if (font)
    if (GameObject* old = font->fontObject()) platform::Destroy(old);
  font = std::move(fresh);
  font->setText(text, kKerning, kSpace);
  putOnGuiLayer(host, host.runtime().settings().layerIndex(kTextLayer));
}

} // namespace

// ---- Dialog::Button ----

namespace Dialog {

void Button::addClickListener(DialogButton callback) { dialogButton = std::move(callback); }

bool Button::reachable() const { return inDialogMode(); }

void Button::OnTouchDown() {
  if (!inDialogMode()) return;
  setScaleXY(transform(), kPressedScale);
  SoundManager::playButtonSound();
}

void Button::OnCheckUp() {
  if (!inDialogMode()) return;
  setScaleXY(transform(), 1);
}

void Button::OnTouchUp() {
  if (!inDialogMode()) return;
  // The callback may load a scene or destroy the dialog: look the panel up again afterwards.
  platform::Ref<GameObject> self(&gameObject());
  const DialogButton callback = dialogButton; // a callback that replaces the buttons' callbacks
  callback();
  if (!self) return;
  GameObject* row = self->parent();
  GameObject* panel = row ? row->parent() : nullptr;
  if (auto* dialog = panel ? panel->GetComponent<DialogVantor>() : nullptr) dialog->hideDialog();
}

// ---- Dialog::Buttons ----

void Buttons::setButtonNumber(int numberButton) {
  if (numberButton != 1 && numberButton != 2) return;
  const bool two = numberButton == 2;
  setShown(buttonOk, two);
  setShown(buttonClose, two);
  setShown(buttonX, !two);
}

} // namespace Dialog

// ---- DialogVantor ----

DialogVantor::DialogVantor() = default;
DialogVantor::~DialogVantor() = default;

void DialogVantor::Start() {
  // Placed active so that it is built with the scene; hidden until a screen shows it.
  if (!shown_) hideDialog();
}

namespace {
Dialog::Button* buttonOf(const platform::Ref<GameObject>& object) {
  return object ? object->GetComponent<Dialog::Button>() : nullptr;
}
} // namespace

void DialogVantor::setDialogTwo(Dialog::DialogButton dialogOK, Dialog::DialogButton dialogClose) {
  if (!buttons) return;
  buttons->setButtonNumber(2);
  if (auto* ok = buttonOf(buttons->buttonOk)) ok->addClickListener(std::move(dialogOK));
  if (auto* close = buttonOf(buttons->buttonClose)) close->addClickListener(std::move(dialogClose));
}

void DialogVantor::setDialogOne(Dialog::DialogButton dialogOK) {
  if (!buttons) return;
  buttons->setButtonNumber(1);
  if (auto* x = buttonOf(buttons->buttonX)) x->addClickListener(std::move(dialogOK));
}

void DialogVantor::setText(std::string_view oneline) {
  if (!label1) return;
  writeLine(bitmapFont, std::make_unique<BitmapFont>(kFont, kFontTable, label1.get()), *label1, oneline);
}

void DialogVantor::setText(std::string_view line1, std::string_view line2) {
  setText(line1);
  if (!label2 || !bitmapFont) return;
  writeLine(secondFont_, std::make_unique<BitmapFont>(*bitmapFont, label2.get()), *label2, line2);
}

void DialogVantor::showDialog() {
  shown_ = true;
  GameObject& panel = gameObject();
  panel.SetActive(true);
  platform::Transform& t = transform();
  t.setLocalPosition({0, kParkedY, t.localPosition().z});
  // A fresh actor: the slide starts over from above the screen.
  if (auto* old = GetComponent<Actor>()) platform::Destroy(old);
  panel.AddComponent<Actor>()->addAction(std::make_unique<ActionMoveTo>(0, 0, kSlideSeconds, Interpolation::swingOut));
}

void DialogVantor::hideDialog() {
  gameObject().SetActive(false);
  platform::Transform& t = transform();
  t.setLocalPosition({0, kParkedY, t.localPosition().z});
}

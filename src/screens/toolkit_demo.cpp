/*
 * Fills a demo scene once, in Start: sample text lines under one object, an endless pulse on the
 * button and sliding children that each use a different curve. No movement is computed here; the
 * actions are handed to Actor components, which own and step them. Start puts MODE into
 * InputController::Name, and the listener's press and release handlers compare against that same
 * value, so they respond only while this screen holds the input.
 */
#include "screens/toolkit_demo.h"

#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "platform/core/component_registry.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"
#include "toolkit/bitmap_font.h"

CD_REGISTER_COMPONENT(Helper::ToolkitDemo, "Helper.ToolkitDemo",
                      .field("fontLines", &Helper::ToolkitDemo::fontLines)
                      .field("playButton", &Helper::ToolkitDemo::playButton)
                      .field("movers", &Helper::ToolkitDemo::movers));
CD_REGISTER_COMPONENT(Helper::DemoButtonListener, "Helper.DemoButtonListener");

namespace Helper {
namespace {

struct FontLine {
  const char* font;
  const char* text;
  float kerning, space;
};

// One sample per font, in the characters that font is made for.
constexpr FontLine kLines[] = {
    {"font_result", "Level 60", -1, 18},
    {"shop_font", "1st place : 200 #", 0, 12},
    {"bitmapfont1", "HEDGEHOG  SPEED : 150", 0, 15},
    {"des_font", "Pick your skill", 0, 12},
    {"font_combo", "ax2 COMBO", -2, 18},
    {"font_time", "9.99", -1, 12},
    {"font_rank", "12345678", -2, 12},
    {"font_banchoi", "15", -1, 12},
};

// Half a second up to 1.12 and half a second back to 1, so a cycle takes about one second and ends
// at normal size.
std::unique_ptr<Action> pulse() {
  return std::make_unique<ActionRepeat>(
      ActionRepeat::FOREVER,
      std::make_unique<ActionSequence>(actionList(std::make_unique<ActionScaleTo>(1.12f, 1.12f, 0.5f, Interpolation::sine),
                                                  std::make_unique<ActionScaleTo>(1.0f, 1.0f, 0.5f, Interpolation::sine))));
}

// The first leg goes to `to`, so the object should already stand at `from`. A round trip with both
// pauses lasts 1.4 + 0.3 + 1.4 + 0.3 = 3.4 seconds.
std::unique_ptr<Action> shuttle(float from, float to, float y, Interpolation curve) {
  return std::make_unique<ActionRepeat>(
      ActionRepeat::FOREVER,
      std::make_unique<ActionSequence>(actionList(std::make_unique<ActionMoveTo>(to, y, 1.4f, curve),
                                                  std::make_unique<ActionDelay>(0.3f),
                                                  std::make_unique<ActionMoveTo>(from, y, 1.4f, curve),
                                                  std::make_unique<ActionDelay>(0.3f))));
}

// Reuses an existing Actor so that everything added to one object shares a single action list.
Actor* actorOf(platform::GameObject& o) {
  Actor* a = o.GetComponent<Actor>();
  return a ? a : o.AddComponent<Actor>();
}

} // namespace

// Defined here, where BitmapFont is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
ToolkitDemo::~ToolkitDemo() = default;

void ToolkitDemo::Start() {
  InputController::Name = MODE;
  SoundManager::LoadBgMusic("Sounds/menu", false);

  if (platform::GameObject* lines = fontLines.get()) {
    float y = 0;
    for (const FontLine& line : kLines) {
      platform::GameObject* host = gameObject().runtime().createObject(line.font, lines);
      host->transform().setLocalPosition({0, y, 0});
      const std::string path = std::string("Fonts/") + line.font;
      auto font = std::make_unique<BitmapFont>(path, path + "_xml", host);
      font->setText(line.text, line.kerning, line.space, "Default", "GUI", false);
      // Rows run downwards from 0 in steps of 0.5, which puts the eighth at -3.5.
      y -= 0.5f;
      fonts_.push_back(std::move(font));
    }
  }

  if (platform::GameObject* button = playButton.get()) actorOf(*button)->addAction(pulse());

  if (platform::GameObject* row = movers.get()) {
    const Interpolation curves[] = {Interpolation::sine, Interpolation::swingOut, Interpolation::bounceOut,
                                    Interpolation::elasticOut};
    // Stops at the shorter of the two lists: with four curves, a fifth child gets no action.
    for (std::size_t i = 0; i < row->childCount() && i < std::size(curves); ++i) {
      platform::GameObject& mover = row->child(i);
      const platform::Vector3 p = mover.transform().localPosition();
      actorOf(mover)->addAction(shuttle(p.x, p.x + 2.6f, p.y, curves[i]));
    }
  }
}

bool DemoButtonListener::reachable() const { return InputController::Name == ToolkitDemo::MODE; }

void DemoButtonListener::OnTouchDown() {
  if (InputController::Name != ToolkitDemo::MODE) return;
  if (auto* sr = GetComponent<platform::SpriteRenderer>()) sr->color = {0.5f, 0.5f, 0.5f, 1};
  SoundManager::playButtonSound();
}

// Unlike the other handlers this has no mode check, so the grey goes away even if another screen
// has taken the input since the press.
void DemoButtonListener::OnCheckUp() {
  if (auto* sr = GetComponent<platform::SpriteRenderer>()) sr->color = {1, 1, 1, 1};
}

void DemoButtonListener::OnTouchUp() {
  if (InputController::Name != ToolkitDemo::MODE) return;
  actorOf(gameObject())->addAction(std::make_unique<ActionRotateBy>(360.0f, 0.6f, Interpolation::swingOut));
  SoundManager::playSound("Sounds/anxu");
}

} // namespace Helper

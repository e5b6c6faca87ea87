/*
 * Builds the level selection board of the current world and carries a tap on a cell through to the
 * shop. The board makes its font in Awake; in Start it creates the cells, gives each its number,
 * stars and background, and attaches touch handling to the open ones. A completed tap stores the
 * chosen level in Attr, shrinks the board and loads the shop when the shrink has ended. The world
 * in Attr and the saved progress in Data decide what is shown, so both must be set before Start.
 */
#include "screens/board_level.h"

#include <string>

#include "core/attr.h"
#include "core/data.h"
#include "core/scenes.h"
#include "core/sound_manager.h"
#include "input/input_controller.h"
#include "input/input_names.h"
#include "input/input_processor.h"
#include "platform/core/component_registry.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene_loader.h"
#include "platform/render/sprite_renderer.h"
#include "toolkit/actions.h"

CD_REGISTER_COMPONENT(ThreeStar, "ThreeStar", .field("stars", &ThreeStar::stars));
CD_REGISTER_COMPONENT(FontLevel, "FontLevel",
                      .field("starSprite", &FontLevel::starSprite)
                      .field("bgObject", &FontLevel::bgObject)
                      .field("threeStars", &FontLevel::threeStars)
                      .field("textCentre", &FontLevel::textCentre));
CD_REGISTER_COMPONENT(BoardLevel, "BoardLevel",
                      .field("cellTemplate", &BoardLevel::cellTemplate)
                      .field("bgSprites", &BoardLevel::bgSprites));
CD_REGISTER_COMPONENT(LevelClickListener, "LevelClickListener",
                      .field("levelIndex", &LevelClickListener::levelIndex)
                      .field("boardLevel", &LevelClickListener::boardLevel));
CD_REGISTER_COMPONENT(TitleLevel, "TitleLevel", .field("sprites", &TitleLevel::sprites));

using platform::GameObject;
using platform::Vector3;

namespace {

bool onBoard() { return InputController::Name == InputNames::LEVEL_SCREEN; }

// Adds a new Actor on each call and leaves an earlier one running, so code that replaces an
// animation has to destroy the old actor first.
Actor* freshActor(GameObject& object) { return object.AddComponent<Actor>(); }

constexpr float kCellZ = -1;
constexpr float kPulseScale = 0.95f, kPulseSeconds = 0.2f;
constexpr float kPopInSeconds = 0.5f;
constexpr platform::Color kPressedTint{0.5f, 0.5f, 1.0f, 1};
constexpr platform::Color kWhite{1, 1, 1, 1};

} // namespace

// ---------------------------------------------------------------------------------------------

void ThreeStar::setSprite(int star, const platform::SpritePtr& starSprite, bool isActive) {
  if (star >= 1 && star <= 3) {
    for (int k = 0; k < star; ++k) {
      GameObject* place = stars[static_cast<std::size_t>(k)].get();
      if (!place) continue;
      if (auto* renderer = place->GetComponent<platform::SpriteRenderer>()) renderer->sprite = starSprite;
    }
    for (int k = 0; k < star; ++k)
      if (GameObject* place = stars[static_cast<std::size_t>(k)].get())
        freshActor(*place)->addAction(std::make_unique<ActionRotateBy>(kSpinDegrees, kSpinSeconds, Interpolation::sine));
  }
  // Nothing here shows a hidden row again: passing true later leaves it hidden.
  if (!isActive) gameObject().SetActive(false);
}

// ---------------------------------------------------------------------------------------------

void FontLevel::setBoardLevel(BoardLevel& board) {
  boardLevel = &board;
  // Reads the board's font without a test, so the board's Awake must have run before this.
  levelFont.emplace(board.getFont(), &gameObject());
}

void FontLevel::setText(const std::string& text) {
  // Does nothing until setBoardLevel has made the writer.
  if (!levelFont) return;
  levelFont->setText(text, 0, 0);
  GameObject* container = levelFont->fontObject();
  if (!container || text.empty()) return;
  // The layout stands the glyphs from the origin rightwards, hanging below the line; move the
  // whole number so that its middle sits on `textCentre`.
  const auto& rects = levelFont->getRects();
  // The first character stands for the height of the whole text, which suits digits of equal
  // height. If the font lacks it, the height counts as 0 and the text hangs from the centre line.
  const auto rect = rects.find(text.substr(0, 1));
  const float lineHeight = rect != rects.end() ? rect->second.height / 100 : 0;
  // The width is already in world units, while the height had to be divided by 100. A number 0.6
  // wide and 40 units high is moved 0.3 left and 0.2 up from the centre.
  container->transform().setLocalPosition({textCentre.x - levelFont->width / 2, textCentre.y + lineHeight / 2, 0});
}

void FontLevel::setStar(int star, bool isActive) {
  if (ThreeStar* row = threeStars.get()) row->setSprite(star, starSprite, isActive);
}

// ---------------------------------------------------------------------------------------------

void BoardLevel::createHeadTexts(int worldIndex) {
  // For such a world both tables keep their empty strings, so the cells show no number.
  if (worldIndex < 0 || worldIndex >= Data::WORLD_COUNT) return;
  for (int i = 0; i < kCells; ++i) {
    heads[static_cast<std::size_t>(i)] = std::to_string(i + 1);
    hs[static_cast<std::size_t>(i)] = std::to_string(i + 1);
  }
}

Vector3 BoardLevel::cellPosition(int i) {
  constexpr float kColumnX[kColumns] = {-3, -1.5f, 0, 1.5f, 3};
  constexpr float kRowY[kRows] = {1, 0, -1};
  // Index 7 is column 2 and row 1, so it lands at x 0, y 0. The index must not be negative, as the
  // remainder would then point before the tables.
  return {kColumnX[i % kColumns], kRowY[(i / kColumns) % kRows], kCellZ};
}

void BoardLevel::Awake() { font.emplace(kFontPicture, kFontTable, &gameObject()); }

platform::SpritePtr BoardLevel::background(std::size_t index) const {
  if (index < bgSprites.size()) return bgSprites[index];
  platform::Log::errorOnce("board-bg:" + gameObject().path() + ":" + std::to_string(index),
                           "level board " + platform::quotedForLog(gameObject().path(), platform::kLogPathChars) +
                               " has " + std::to_string(bgSprites.size()) + " cell backgrounds; entry " +
                               std::to_string(index) + " is missing");
  return nullptr;
}

void BoardLevel::Start() {
  const int w = Attr::currentWorld;
  // The number of open levels, counted from the first. A value of 4 opens cells 0 to 3 and makes
  // cell 3 pulse; 0 opens none, and above 15 all are open but none pulses.
  const int open = Data::getData(Data::key(Data::KEY_LEVEL, w));
  createHeadTexts(w);

  cells_.clear();
  for (int i = 0; i < kCells; ++i) {
    GameObject* cell = platform::Instantiate(cellTemplate, &gameObject());
    // Leaving here also skips the growing animation, so the board keeps its scale.
    if (!cell) return; // the loader has logged the missing template
    cell->transform().setLocalPosition(cellPosition(i));
    // Recorded before the FontLevel test, so a cell's place in the list stays equal to its level
    // index even when the cell turns out to be unusable.
    cells_.emplace_back(cell);
    FontLevel* fontLevel = cell->GetComponent<FontLevel>();
    if (!fontLevel) {
      platform::Log::errorOnce("board-cell:" + cellTemplate, "level cell template " + platform::quotedForLog(cellTemplate) +
                                                                 " has no FontLevel");
      continue;
    }
    const bool isOpen = i < open;
    const auto slot = static_cast<std::size_t>(i);
    // Has to come before setText, which needs the writer made here.
    fontLevel->setBoardLevel(*this);
    fontLevel->setText(isOpen ? heads[slot] : hs[slot]);
    // Stars are stored by level across all worlds: cell 3 of world 2 reads entry 33.
    fontLevel->setStar(Data::getData(Data::key(Data::KEY_STAR, i + w * kCells)), isOpen);

    GameObject* bg = fontLevel->bgObject.get();
    auto* bgRenderer = bg ? bg->GetComponent<platform::SpriteRenderer>() : nullptr;
    if (!isOpen) {
      if (bgRenderer) bgRenderer->sprite = background(0);
      // A locked cell ends here, before the pulse and the touch handling are added.
      continue;
    }
    // w + 1 is out of the table for a world outside 0 to 3: the cell keeps its template look.
    if (bgRenderer && w >= 0 && w < Data::WORLD_COUNT) bgRenderer->sprite = background(static_cast<std::size_t>(w) + 1);
    if (i == open - 1) {
      freshActor(*cell)->addAction(std::make_unique<ActionRepeat>(
          ActionRepeat::FOREVER,
          std::make_unique<ActionSequence>(
              actionList(std::make_unique<ActionScaleTo>(kPulseScale, kPulseScale, kPulseSeconds, Interpolation::sine),
                         std::make_unique<ActionScaleTo>(1.0f, 1.0f, kPulseSeconds, Interpolation::sine)))));
    }
    if (bg) {
      // Both go on the background rather than the cell, because the listener tints the sprite
      // renderer of its own object.
      bg->AddComponent<InputProcessor>();
      auto* listener = bg->AddComponent<LevelClickListener>();
      listener->levelIndex = i;
      listener->boardLevel = &gameObject();
    }
  }

  // Small from the first drawn frame: the actor's instant shrink only runs from the next one.
  const Vector3 s = transform().localScale();
  transform().setLocalScale({0, 0, s.z});
  freshActor(gameObject())->addAction(std::make_unique<ActionSequence>(
      actionList(std::make_unique<ActionScaleTo>(0.0f, 0.0f, 0.0f),
                 std::make_unique<ActionScaleTo>(1.0f, 1.0f, kPopInSeconds, Interpolation::swingOut))));
}

// ---------------------------------------------------------------------------------------------

void LevelClickListener::tint(platform::Color color) {
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->color = color;
}

bool LevelClickListener::reachable() const { return onBoard(); }

void LevelClickListener::OnTouchDown() {
  // Cleared before the mode test, so a refused press cannot inherit the state of an earlier one.
  pressed_ = false;
  if (!onBoard()) return;
  pressed_ = true;
  tint(kPressedTint);
  SoundManager::playButtonSound();
}

// Restores the colour only; pressed_ is left for OnTouchUp, which reads and clears it.
void LevelClickListener::OnCheckUp() {
  if (!onBoard()) return;
  tint(kWhite);
}

void LevelClickListener::OnTouchUp() {
  // A press made while the dialog was up does not become a tap when the dialog has gone.
  const bool taken = pressed_;
  pressed_ = false;
  if (!onBoard() || !taken) return;
  GameObject* board = boardLevel.get();
  if (!board) return;
  // Set before the animation starts, so the choice is in place when the next scene loads. It is
  // the level within the world, not the global number.
  Attr::currentLevel = levelIndex;
  // The growing animation may still be running, and two actors would both drive the board's scale.
  // A further tap during the shrink replaces that sequence in the same way.
  if (Actor* old = board->GetComponent<Actor>()) platform::Destroy(old);
  // The steps run in order, so the shop loads only after the shrink. The last step calls back into
  // this listener, which must therefore live until then.
  freshActor(*board)->addAction(std::make_unique<ActionSequence>(
      actionList(std::make_unique<ActionScaleTo>(0.0f, 0.0f, kShrinkSeconds, Interpolation::swingIn),
                 std::make_unique<ActionRunnable>(Runnable::bind(this, &LevelClickListener::loadShop)))));
}

void LevelClickListener::loadShop() { Scenes::Load(Scenes::SHOP); }

// ---------------------------------------------------------------------------------------------

void TitleLevel::Start() {
  const int w = Attr::currentWorld;
  // A world without a picture in the list keeps the sprite the scene gave the title.
  if (w < 0 || static_cast<std::size_t>(w) >= sprites.size()) return;
  if (auto* renderer = GetComponent<platform::SpriteRenderer>()) renderer->sprite = sprites[static_cast<std::size_t>(w)];
}

#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "toolkit/bitmap_font.h"

class BoardLevel;

/// The star row of one level cell: three star places, each showing its template's unearned
/// look until `setSprite` gives it the earned one.
class ThreeStar : public platform::Component {
public:
  std::array<platform::Ref<platform::GameObject>, 3> stars; // scene: places 1, 2, 3

  /// Stars 1 to `star` (1 to 3) get `starSprite` and a spin; any other count changes nothing.
  /// A row of a locked level (`isActive` false) is hidden whatever the count.
  void setSprite(int star, const platform::SpritePtr& starSprite, bool isActive);

  static constexpr float kSpinDegrees = 720;
  static constexpr float kSpinSeconds = 1;
};

/// The number and stars of one level cell (on the cell template).
class FontLevel : public platform::Component {
public:
  platform::Ref<BoardLevel> boardLevel;
  std::optional<BitmapFont> levelFont;           // the cell's text, sharing the board's glyphs
  platform::SpritePtr starSprite;                // scene: an earned star
  platform::Ref<platform::GameObject> bgObject;  // scene: the cell background, the tap target
  platform::Ref<ThreeStar> threeStars;           // scene
  /// Where the number's middle sits on the cell (world units).
  platform::Vector2 textCentre;

  /// Keeps the board and makes the cell's text from the board's font.
  void setBoardLevel(BoardLevel& boardLevel);
  /// Draws `text` centred on `textCentre`, kerning 0 and space 0.
  void setText(const std::string& text);
  void setStar(int star, bool isActive);
};

/// The level board: the 15 cells of the current world in 5 columns and 3 rows, the newest open
/// level pulsing, and the board growing in on entry.
class BoardLevel : public platform::Component {
public:
  static constexpr int kColumns = 5;
  static constexpr int kRows = 3;
  static constexpr int kCells = kColumns * kRows;
  static constexpr const char* kFontPicture = "Fonts/font_banchoi";
  static constexpr const char* kFontTable = "Fonts/font_banchoi_xml";

  std::optional<BitmapFont> font;          // made in Awake, drawing under the board
  std::string cellTemplate;                // scene: prefab path of a cell (carries a FontLevel)
  std::vector<platform::SpritePtr> bgSprites; // scene: [0] locked, [w + 1] open in world w
  std::array<std::string, kCells> heads;   // labels of open cells
  std::array<std::string, kCells> hs;      // labels of locked cells

  const BitmapFont& getFont() const { return *font; }
  /// "1" to "15" into both tables for worlds 0 to 3; nothing for any other index.
  void createHeadTexts(int worldIndex);
  /// Board-local place of level index `i` (0 to 14): rows y 1, 0, -1; columns x -3 to 3.
  static platform::Vector3 cellPosition(int i);

  /// The cell objects in level order (empty before Start).
  const std::vector<platform::Ref<platform::GameObject>>& cells() const { return cells_; }

protected:
  void Awake() override;
  void Start() override;

private:
  /// bgSprites[index], or null (logged once) when the scene gives fewer.
  platform::SpritePtr background(std::size_t index) const;

  std::vector<platform::Ref<platform::GameObject>> cells_;
};

/// Touch handling of an open cell: tinted while pressed; a completed tap picks the level,
/// shrinks the board away and then opens the shop. Only in the level screen's mode.
class LevelClickListener : public InputAdapter {
public:
  int levelIndex = 0;                              // 0 to 14 within the world
  platform::Ref<platform::GameObject> boardLevel;  // the board object

  static constexpr float kShrinkSeconds = 0.5f;

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

private:
  void tint(platform::Color color);
  void loadShop();
  bool pressed_ = false; // the current press was taken in the level screen's mode
};

/// The world's title picture, chosen once before the first frame.
class TitleLevel : public platform::Component {
public:
  std::vector<platform::SpritePtr> sprites; // scene: one per world

protected:
  void Start() override;
};

#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

/// The world strip of the map: four world pages 8 units apart along the strip's local x,
/// dragged by the pointer, gliding to the nearest page on release and snapping onto it.
/// Page p is centred when the strip's local x is -8 * p.
class Maps : public platform::Component {
public:
  static constexpr int kWorlds = 4;
  static constexpr float kPageSpacing = 8;
  /// Pointer units (virtual-screen pixels) per unit of strip movement.
  static constexpr float kPixelsPerUnit = 100;
  /// How far from its page the strip must get before the press counts as a drag.
  static constexpr float kDragThreshold = 0.3f;

  float touchX = 0;  // pointer x at the previous frame, virtual-screen units
  float deltaX = 0;  // pointer movement along x in this frame
  float offsetX = 0; // nearest page's x minus the strip's x
  float rx = 0;      // glide target x
  bool isUpdate = false;
  /// The strip left its page during the current press: cleared at each press, set during the
  /// hold, read (and cleared) by a world's tap-up.
  static inline bool isDragged = false;
  std::int32_t current = 0;

  std::vector<platform::SpritePtr> mapSprites;  // scene: world i's picture when open (4)
  std::vector<platform::SpritePtr> lockSprites; // scene: world i's picture when locked, at i - 1 (3)
  std::array<platform::Ref<platform::GameObject>, kWorlds> mapObjects; // scene: the world pages
  std::array<platform::Ref<platform::GameObject>, kWorlds + 1> dots;   // scene: 4 page dots, then the marker

  /// The page nearest to strip position x (not a number: the last page).
  static int currentWorldMap(float x);
  /// The number of open worlds from the store, kept within 1 to 4: world 0 is never locked
  /// and there are no pages past the fourth.
  static int openWorlds();
  /// Puts the marker on the dot of page `current`; any other value leaves it.
  void UpdateDots();
  /// One frame of the glide toward `rx`.
  void updateMaps();

protected:
  void Start() override;
  void Update() override;

private:
  float stripX() const;
  void setStripX(float x);
};

/// One world page: its world index and its start control.
class Map : public platform::Component {
public:
  std::int32_t index = 0;
  platform::Ref<platform::GameObject> startButton; // scene, not read by the code

  /// Opens world `index`'s level board (map screen mode only; does not ask whether it is open).
  void StartMap();

protected:
  void Start() override;
};

/// Touch handling of an open world on the strip: grey while pressed, and a completed tap that
/// was not a drag opens the world's level board. Only presses taken in the map screen mode
/// count; every tap-up clears the drag flag.
class WorldMapClickListener : public InputAdapter {
public:
  std::int32_t mapIndex = 0;
  bool accepted = false; // the current press began in the map screen mode

  void OnTouchDown() override;
  bool reachable() const override;
  void OnCheckUp() override;
  void OnTouchUp() override;

private:
  void tint(float grey);
};

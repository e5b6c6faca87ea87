#pragma once
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/render/sprite.h"

/// The help pages: four pictures side by side in a window of the 800 x 480 virtual screen
/// (y down from the top), dragged by the pointer anywhere on the screen and snapped to the
/// nearest page when released; a marker shows the current page.
class ScrollHelp : public platform::Component {
public:
  static constexpr int kPages = 4;
  static constexpr float kPageWidth = 538, kPageHeight = 322, kPageGap = 10;
  static constexpr float kPageStride = kPageWidth + kPageGap; // 548
  /// Snap speed: the shift to the page done in 1/kSnapRate seconds.
  static constexpr float kSnapRate = 5;

  std::vector<platform::SpritePtr> textureHelps; // scene: the four pictures, in page order
  int Current = 0;                               // the page shown, 0 to 3
  platform::Rect rect1, rect2, rect3, rect4;     // the pages, virtual-screen units
  platform::Rect bounds;                         // the viewing window
  float touchX = 0, deltaX = 0, offsetX = 0;
  bool isUpdate = false; // snapping
  float step = 0;        // snap speed, units a second
  std::array<float, kPages> rxs{}; // snap targets of the pages' x
  platform::Ref<platform::GameObject> dot0, dot1, dot2, dot3; // scene: one marker a page
  platform::Ref<platform::GameObject> bigDot;                 // scene: the current-page marker

  /// The page a release at `rect1.x` = x settles on.
  static int pageAt(float x);
  /// Starts the snap from where the pages are now to the page under them.
  void release();
  /// One frame of the snap, `seconds` long.
  void snap(float seconds);
  /// Moves every page by `dx`.
  void moveBy(float dx);
  /// Puts `bigDot` on the marker of page `Current`.
  void updateDot();
  /// The page rectangles, in page order.
  std::array<platform::Rect*, kPages> pages() { return {&rect1, &rect2, &rect3, &rect4}; }

protected:
  void Start() override;
  void Update() override;
  void OnGUI() override;
};

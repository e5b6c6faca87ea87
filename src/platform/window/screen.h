#pragma once
#include <memory>

#include "platform/core/math.h"

namespace platform {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

/// What the window (or the headless twin) does with the game's screen requests.
class ScreenBackend {
public:
  virtual ~ScreenBackend() = default;
  /// Device pixels of the drawable area.
  virtual int width() const = 0;
  virtual int height() const = 0;
  /// The game's virtual resolution; the window letterboxes it to keep its aspect.
  virtual void setVirtualResolution(int width, int height, bool fullScreen) = 0;
  virtual void setKeepAwake(bool keepAwake) = 0;
  /// Orientations the device may rotate to (phones; a desktop window only passes on the hint).
  virtual void setOrientations(ScreenOrientation fixed, bool landscapeLeft, bool landscapeRight, bool portrait,
                               bool portraitUpsideDown) = 0;
};

/// Screen settings as game code sets them. Values are remembered even with no backend, so
/// headless runs and tests can read what the game asked for.
class Screen {
public:
  static constexpr int NeverSleep = -1;

  static int width();
  static int height();
  static void SetResolution(int width, int height, bool fullScreen);
  static int requestedWidth() { return state().requestedWidth; }
  static int requestedHeight() { return state().requestedHeight; }
  static bool fullScreen() { return state().fullScreen; }

  static int sleepTimeout() { return state().sleepTimeout; }
  static void setSleepTimeout(int timeout);

  static ScreenOrientation orientation() { return state().orientation; }
  static void setOrientation(ScreenOrientation orientation);
  static bool autorotateToLandscapeLeft() { return state().rotLandscapeLeft; }
  static bool autorotateToLandscapeRight() { return state().rotLandscapeRight; }
  static bool autorotateToPortrait() { return state().rotPortrait; }
  static bool autorotateToPortraitUpsideDown() { return state().rotPortraitUpsideDown; }
  static void setAutorotateToLandscapeLeft(bool allowed);
  static void setAutorotateToLandscapeRight(bool allowed);
  static void setAutorotateToPortrait(bool allowed);
  static void setAutorotateToPortraitUpsideDown(bool allowed);

  static void setBackend(std::shared_ptr<ScreenBackend> backend);
  /// Removes `backend` if it is the one in use (a later window or driver may have replaced it).
  static void releaseBackend(const ScreenBackend* backend);
  /// Back to start-of-process values (for tests).
  static void reset();

private:
  struct State {
    std::shared_ptr<ScreenBackend> backend;
    int requestedWidth = 0, requestedHeight = 0;
    bool fullScreen = false;
    int sleepTimeout = -2; // the system's own setting
    ScreenOrientation orientation = ScreenOrientation::AutoRotation;
    bool rotLandscapeLeft = true, rotLandscapeRight = true, rotPortrait = true, rotPortraitUpsideDown = true;
  };
  static State& state();
  static void pushOrientations();
};

/// The rectangle, in device pixels with the origin bottom-left, that shows the virtual screen
/// at its aspect inside a device of any size (bars left and right, or top and bottom).
Rect letterbox(int deviceWidth, int deviceHeight, int virtualWidth, int virtualHeight);

} // namespace platform

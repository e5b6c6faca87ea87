/*
 * Applies the game's display settings once, when the component starts.
 */
#include "core/resolution.h"

#include "platform/core/component_registry.h"
#include "platform/render/camera.h"
#include "platform/window/screen.h"

using platform::Screen;
using platform::ScreenOrientation;

CD_REGISTER_COMPONENT(Resolution, "Resolution");

void Resolution::Start() {
  // Without a camera on the same object only this step is skipped.
  if (auto* camera = GetComponent<platform::Camera>()) camera->aspect = ASPECT;
  Screen::SetResolution(800, 480, true);
  Screen::setSleepTimeout(Screen::NeverSleep);
  Screen::setOrientation(ScreenOrientation::LandscapeLeft);
  Screen::setAutorotateToPortrait(false);
  Screen::setAutorotateToPortraitUpsideDown(false);
  // Both landscape directions stay on, so the device can be turned end for end.
  Screen::setAutorotateToLandscapeLeft(true);
  Screen::setAutorotateToLandscapeRight(true);
}

#pragma once
#include "platform/render/camera.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace GamePlay {

class BG;

/// The world's scrolling backdrop: three layers, far to near, that travel with the camera.
class Background : public platform::Component {
public:
  /// Heights in pixels of the middle and near backdrop pictures, by world index.
  static constexpr int kMiddleHeights[4] = {250, 332, 480, 218};
  static constexpr int kNearHeights[4] = {125, 134, 304, 57};

  platform::Ref<BG> bg0, bg1, bg2; // far, middle, near

  /// Runs or stops the three layers' scrolling (the name is the race controller's call).
  void setRuning(bool isRunning);

protected:
  void Start() override;
  /// After the camera has moved this frame, so the backdrop never lags a frame behind it.
  void LateUpdate() override;

private:
  platform::Ref<platform::Camera> camera_; // the main camera, found on the first late update
};

} // namespace GamePlay

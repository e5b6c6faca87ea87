#pragma once
#include <memory>
#include <vector>

#include "input/input_adapter.h"
#include "platform/core/component.h"
#include "platform/core/object.h"

class BitmapFont;

namespace Helper {

/// The toolkit showcase ("ToolkitDemo", not reachable from the menus): one line in every font,
/// eased moves, a pulsing button that answers taps, a frame animation and a drifting cloud.
/// What a new engineer opens to see the toolkit, and what a screenshot test renders.
class ToolkitDemo : public platform::Component {
public:
  static constexpr const char* MODE = "toolkit_demo";

  platform::Ref<platform::GameObject> fontLines;  // parent of one line per font
  platform::Ref<platform::GameObject> playButton;
  platform::Ref<platform::GameObject> movers;     // children slide with different curves

  ~ToolkitDemo() override;

protected:
  void Start() override;

private:
  std::vector<std::unique_ptr<BitmapFont>> fonts_;
};

/// The demo's buttons: grey while pressed, the click, and a spin when the tap completes.
class DemoButtonListener : public InputAdapter {
public:
  void OnTouchDown() override;
  bool reachable() const override;
  void OnTouchUp() override;
  void OnCheckUp() override;
};

} // namespace Helper

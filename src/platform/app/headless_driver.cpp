/*
 * Steps a runtime through frames of chosen length and plays scripted input into it. For each
 * frame, step picks the duration and calls the runtime, which calls back through its sampleInput
 * hook into applyInput for the events due. The counter frame_ goes up only after the frame
 * returns, so events, recorded times and new taps all refer to the same frame number. Pictures are
 * drawn only on request.
 */
#include "platform/app/headless_driver.h"

#include "platform/core/log.h"
#include "platform/render/software_canvas.h"

#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/window/screen.h"

namespace platform {

/// The screen of a run without a window: a fixed device size, requests remembered by Screen.
class HeadlessScreen : public ScreenBackend {
public:
  HeadlessScreen(int w, int h) : w_(w), h_(h) {}
  int width() const override { return w_; }
  int height() const override { return h_; }
  void setVirtualResolution(int, int, bool) override {}
  void setKeepAwake(bool) override {}
  void setOrientations(ScreenOrientation, bool, bool, bool, bool) override {}

private:
  int w_, h_;
};

HeadlessDriver::HeadlessDriver(ProjectSettings settings, int deviceWidth, int deviceHeight)
    : runtime_(std::make_unique<Runtime>(std::move(settings))),
      screen_(std::make_shared<HeadlessScreen>(deviceWidth, deviceHeight)), deviceWidth_(deviceWidth),
      deviceHeight_(deviceHeight) {
  Screen::setBackend(screen_);
  // The hook holds this, which stays valid because the driver can be neither copied nor moved.
  runtime_->hooks().sampleInput = [this] { applyInput(); };
}

HeadlessDriver::~HeadlessDriver() {
  // The runtime goes while the screen backend is still set, so code run by its teardown can still
  // ask for the screen's size.
  canvas_.reset();
  runtime_.reset();
  Screen::releaseBackend(screen_.get());
}

bool HeadlessDriver::loadScene(const std::string& name) {
  // The same as a requested load taking effect at the start of the next frame.
  const bool ok = runtime_->loadSceneNow(name);
  // Runs even when the load failed, so frame_ goes up by one either way.
  step(1);
  // A component of the new scene may have found in its Awake or Start that it cannot run.
  return ok && !runtime_->sceneLoadFailed();
}

float HeadlessDriver::nextFrameSeconds() const {
  // A recorded session's frames last what they lasted then.
  if (auto recorded = timeline_.frameTimeAt(frame_)) return *recorded;
  // The index is always within the list: setFrameTimes resets it and step wraps it.
  if (!frameTimes_.empty()) return frameTimes_[nextFrameTime_];
  return FrameClock::kHeadlessStep;
}

void HeadlessDriver::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    // Read before the index moves on, or the first entry would be skipped. Times of 0.01 and 0.03
    // give frames of 0.01, 0.03, 0.01 and so on; the index also advances on frames whose length
    // came from the timeline.
    const float seconds = nextFrameSeconds();
    if (!frameTimes_.empty()) nextFrameTime_ = (nextFrameTime_ + 1) % frameTimes_.size();
    runtime_->frame(seconds);
    ++frame_;
  }
}

void HeadlessDriver::setFrameTimes(std::vector<float> seconds) {
  frameTimes_ = std::move(seconds);
  nextFrameTime_ = 0;
}

void HeadlessDriver::setInterpolation(bool on) { PhysicsWorld::of(*runtime_).setInterpolation(on); }

Vector2 HeadlessDriver::toDevice(Vector2 v) const {
  const auto& s = runtime_->settings();
  // Uses the size given at construction. With a box 800 wide starting at x 100 and virtualWidth
  // 800, virtual x 400 becomes device x 500.
  const Rect box = letterbox(deviceWidth_, deviceHeight_, s.virtualWidth, s.virtualHeight);
  return {box.x + v.x * box.width / static_cast<float>(s.virtualWidth),
          box.y + v.y * box.height / static_cast<float>(s.virtualHeight)};
}

void HeadlessDriver::tap(Vector2 virtualPosition) {
  // The key is only a filler here, since applyInput reads just the position of pointer events. The
  // release waits one frame so that the press is held for a whole frame.
  timeline_.add({frame_, TimelineEvent::Kind::Press, virtualPosition, KeyCode::Escape});
  timeline_.add({frame_ + 1, TimelineEvent::Kind::Release, virtualPosition, KeyCode::Escape});
}

void HeadlessDriver::pressKey(KeyCode key) {
  timeline_.add({frame_, TimelineEvent::Kind::KeyDown, {}, key});
  timeline_.add({frame_ + 1, TimelineEvent::Kind::KeyUp, {}, key});
}

bool HeadlessDriver::renderFrame(std::string& error) {
  // The canvas is kept after drawing so that screenshotPixel can read the picture later.
  if (!canvas_) canvas_ = std::make_unique<SoftwareCanvas>();
  return canvas_->draw(*runtime_, deviceWidth_, deviceHeight_, error);
}

bool HeadlessDriver::saveScreenshot(const std::filesystem::path& file, std::string& error) {
  return renderFrame(error) && canvas_->savePng(file, error);
}

std::uint32_t HeadlessDriver::screenshotPixel(int x, int y) const { return canvas_ ? canvas_->pixel(x, y) : 0; }

// Runs inside the runtime's frame, when frame_ is still the number of the frame in progress.
// Pointer positions are converted here, at playback, while focus changes go to the runtime rather
// than the input state.
void HeadlessDriver::applyInput() {
  InputState& in = runtime_->input();
  for (const TimelineEvent& e : timeline_.eventsAt(frame_)) {
    switch (e.kind) {
    case TimelineEvent::Kind::Press: in.pointerDown(toDevice(e.position)); break;
    case TimelineEvent::Kind::Move: in.pointerMove(toDevice(e.position)); break;
    case TimelineEvent::Kind::Release: in.pointerUp(toDevice(e.position)); break;
    case TimelineEvent::Kind::KeyDown: in.keyDown(e.key); break;
    case TimelineEvent::Kind::KeyUp: in.keyUp(e.key); break;
    case TimelineEvent::Kind::FocusLost: runtime_->sendApplicationFocus(false); break;
    case TimelineEvent::Kind::FocusGained: runtime_->sendApplicationFocus(true); break;
    }
  }
  if (inputSource_) inputSource_();
}

} // namespace platform

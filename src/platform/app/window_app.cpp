#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

#include "platform/app/app_loop.h"
#include "platform/app/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/input/gamepad.h"
#include "platform/prefs/prefs.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include "platform/render/software_canvas.h"
#include "platform/window/application.h"
#include "platform/window/screen.h"

namespace platform {
namespace {

struct SdlWindowDeleter {
  void operator()(SDL_Window* w) const { SDL_DestroyWindow(w); }
};
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* r) const { SDL_DestroyRenderer(r); }
};
using WindowPtr = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;

/// SDL's video subsystem for as long as the window runs; links open in the system's browser
/// meanwhile (headless runs only record them).
struct SdlVideo {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  SdlVideo() {
    if (ok) Application::useSystemBrowser();
  }
  ~SdlVideo() {
    Application::setUrlOpener(nullptr);
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
};

/// SDL's game-controller system, while the window runs; a machine without one plays on.
struct SdlControllers {
  bool ok = false;
  explicit SdlControllers(bool wanted) {
    if (!wanted) return;
    ok = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!ok) Log::warning("no game controllers this run: ", SDL_GetError());
  }
  ~SdlControllers() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  }
};

const char* orientationHint(bool left, bool right, bool portrait, bool upsideDown) {
  // SDL's hint lists the orientations a phone may take; desktop windows ignore it.
  static std::string hint;
  hint.clear();
  if (left) hint += "LandscapeLeft ";
  if (right) hint += "LandscapeRight ";
  if (portrait) hint += "Portrait ";
  if (upsideDown) hint += "PortraitUpsideDown ";
  if (!hint.empty()) hint.pop_back();
  return hint.c_str();
}

/// The pixels drawn into: the renderer's output, or the window's pixels before it has one.
void outputSize(SDL_Window* window, SDL_Renderer* renderer, int& w, int& h) {
  w = h = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &w, &h) != 0) SDL_GetWindowSizeInPixels(window, &w, &h);
}

class WindowScreen : public ScreenBackend {
public:
  WindowScreen(SDL_Window* w, int logicalW, int logicalH) : window_(w), logicalW_(logicalW), logicalH_(logicalH) {}
  /// The renderer arrives after the first frame's pictures started decoding; it gets the
  /// logical size asked for so far.
  void attach(SDL_Renderer* r) {
    renderer_ = r;
    SDL_RenderSetLogicalSize(renderer_, logicalW_, logicalH_);
  }
  int width() const override {
    int w = 0, h = 0;
    outputSize(window_, renderer_, w, h);
    return w;
  }
  int height() const override {
    int w = 0, h = 0;
    outputSize(window_, renderer_, w, h);
    return h;
  }
  void setVirtualResolution(int w, int h, bool) override {
    // The desktop keeps the window mode the player chose; the game's resolution becomes the
    // logical size, letterboxed at any window size.
    logicalW_ = w, logicalH_ = h;
    if (renderer_) SDL_RenderSetLogicalSize(renderer_, w, h);
  }
  void setKeepAwake(bool keepAwake) override {
    if (keepAwake) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
  }
  void setOrientations(ScreenOrientation, bool left, bool right, bool portrait, bool upsideDown) override {
    SDL_SetHint(SDL_HINT_ORIENTATIONS, orientationHint(left, right, portrait, upsideDown));
  }

private:
  SDL_Window* window_;
  SDL_Renderer* renderer_ = nullptr;
  int logicalW_, logicalH_;
};

/// Window coordinates to device pixels with the origin bottom-left.
Vector2 toDevice(SDL_Window* window, SDL_Renderer* renderer, int windowX, int windowY) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  outputSize(window, renderer, pw, ph);
  const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(windowX) * sx, static_cast<float>(ph) - static_cast<float>(windowY) * sy};
}

/// With a logical size set, SDL reports mouse positions in logical units; undo that once here.
Vector2 mouseToDevice(SDL_Window* window, SDL_Renderer* renderer, int logicalX, int logicalY) {
  if (!renderer) return toDevice(window, renderer, logicalX, logicalY); // no logical size yet
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(renderer, static_cast<float>(logicalX), static_cast<float>(logicalY), &wx, &wy);
  return toDevice(window, renderer, wx, wy);
}

/// Fingers arrive normalised to the letterboxed area when a logical size is set.
Vector2 fingerToDevice(SDL_Window* window, SDL_Renderer* renderer, float nx, float ny) {
  int lw = 0, lh = 0;
  if (renderer) SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  if (lw == 0 || lh == 0) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    return toDevice(window, renderer, static_cast<int>(nx * static_cast<float>(ww)),
                    static_cast<int>(ny * static_cast<float>(wh)));
  }
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(renderer, nx * static_cast<float>(lw), ny * static_cast<float>(lh), &wx, &wy);
  return toDevice(window, renderer, wx, wy);
}

std::optional<KeyCode> mapKey(SDL_Scancode code) {
  switch (code) {
  case SDL_SCANCODE_ESCAPE:
  case SDL_SCANCODE_AC_BACK: return KeyCode::Escape;
  case SDL_SCANCODE_BACKSPACE: return KeyCode::Backspace;
  case SDL_SCANCODE_SPACE: return KeyCode::Space;
  default: return std::nullopt;
  }
}

double secondsNow() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double refreshRate(SDL_Window* window) {
  SDL_DisplayMode mode;
  const int display = SDL_GetWindowDisplayIndex(window);
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

bool isInput(const SDL_Event& e) {
  switch (e.type) {
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
  case SDL_MOUSEMOTION:
  case SDL_MOUSEWHEEL:
  case SDL_FINGERDOWN:
  case SDL_FINGERUP:
  case SDL_FINGERMOTION:
  case SDL_KEYDOWN:
  case SDL_KEYUP:
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
  case SDL_CONTROLLERAXISMOTION: return true;
  default: return false;
  }
}

/// With CRITTERDASH_FRAME_STATS set, a line a second says how many frames ran and were presented.
class FrameStats {
public:
  FrameStats() : on_(std::getenv("CRITTERDASH_FRAME_STATS") != nullptr) {}
  void count(bool presented, double now) {
    if (!on_) return;
    if (since_ == 0) since_ = now;
    ++run_;
    presented_ += presented;
    if (now - since_ >= 1.0) finish(now);
  }
  /// The frames not reported yet.
  void finish(double now) {
    if (!on_ || run_ == 0) return;
    char line[96];
    std::snprintf(line, sizeof line, "frames: %d run, %d presented in %.2f s", run_, presented_, now - since_);
    Log::info(line);
    run_ = presented_ = 0;
    since_ = now;
  }

private:
  bool on_;
  int run_ = 0, presented_ = 0;
  double since_ = 0;
};

} // namespace

int runWindowed(const AppConfig& config) {
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  SdlVideo video;
  if (!video.ok) {
    Log::error("cannot start the video system: ", SDL_GetError());
    return 1;
  }
  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (config.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  WindowPtr window(SDL_CreateWindow("Critter Dash", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    config.windowWidth, config.windowHeight, flags));
  if (!window) {
    Log::error("cannot open a window: ", SDL_GetError());
    return 1;
  }
  // The renderer is made in the first frame, once its pictures are decoding: making it takes
  // as long as decoding them, and the two need not wait for each other.
  RendererPtr renderer;
  auto screen = std::make_shared<WindowScreen>(window.get(), config.settings.virtualWidth,
                                               config.settings.virtualHeight);
  Screen::setBackend(screen);
  SdlControllers controllers(static_cast<bool>(config.onPad));
  int exitCode = 0;
  {
    Gamepads pads;
    std::vector<PadEvent> padEvents;
    Runtime rt(config.settings);
    PhysicsWorld::of(rt).setInterpolation(true); // smooth bodies at any refresh rate
    SDL_Window* win = window.get();
    SDL_Renderer* ren = nullptr;
    bool running = true;
    bool fullscreen = config.fullscreen;
    FramePacer pacer(refreshRate(win));
    RenderSystem renderSystem;
    bool redraw = true; // the window lost its picture (exposed, resized, reset)
    // What the pace and the picture depend on; the game's own handling follows in sampleInput.
    auto noteEvent = [&](const SDL_Event& e) {
      if (isInput(e)) pacer.wake(secondsNow());
      if (e.type == SDL_RENDER_DEVICE_RESET) renderSystem.forgetTextures();
      if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) redraw = true;
      if (e.type != SDL_WINDOWEVENT) return;
      switch (e.window.event) {
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_HIDDEN: pacer.setHidden(true, secondsNow()); break;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_RESTORED:
      case SDL_WINDOWEVENT_MAXIMIZED:
        pacer.setHidden(false, secondsNow());
        redraw = true;
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
        pacer.wake(secondsNow());
        redraw = true;
        break;
      case SDL_WINDOWEVENT_DISPLAY_CHANGED: pacer.setRefreshRate(refreshRate(win)); break;
      default: break;
      }
    };

    int frameNumber = 0;
    if (InputRecorder* rec = config.recorder.get()) {
      // Recorded in virtual-screen units, through the letterbox the window has now.
      rec->attach(rt.input(), [&](Vector2 d) {
        int w = 0, h = 0;
        outputSize(win, ren, w, h);
        const Rect box = letterbox(w, h, config.settings.virtualWidth, config.settings.virtualHeight);
        if (box.width <= 0 || box.height <= 0) return d;
        return Vector2{(d.x - box.x) * float(config.settings.virtualWidth) / box.width,
                       (d.y - box.y) * float(config.settings.virtualHeight) / box.height};
      });
      rt.hooks().focusChanged = [rec](bool gained) { rec->focus(gained); };
    }
    rt.hooks().sampleInput = [&] {
      InputState& in = rt.input();
      // A scripted timeline (--input) plays into the window too, through the letterbox.
      if (config.timeline) {
        int w = 0, h = 0;
        outputSize(win, ren, w, h);
        const Rect box = letterbox(w, h, config.settings.virtualWidth, config.settings.virtualHeight);
        auto device = [&](Vector2 v) {
          return Vector2{box.x + v.x * box.width / static_cast<float>(config.settings.virtualWidth),
                         box.y + v.y * box.height / static_cast<float>(config.settings.virtualHeight)};
        };
        for (const TimelineEvent& t : config.timeline->eventsAt(frameNumber)) {
          switch (t.kind) {
          case TimelineEvent::Kind::Press: in.pointerDown(device(t.position)); break;
          case TimelineEvent::Kind::Move: in.pointerMove(device(t.position)); break;
          case TimelineEvent::Kind::Release: in.pointerUp(device(t.position)); break;
          case TimelineEvent::Kind::KeyDown: in.keyDown(t.key); break;
          case TimelineEvent::Kind::KeyUp: in.keyUp(t.key); break;
          case TimelineEvent::Kind::FocusLost: rt.sendApplicationFocus(false); break;
          case TimelineEvent::Kind::FocusGained: rt.sendApplicationFocus(true); break;
          }
        }
      }
      SDL_Event e;
      while (SDL_PollEvent(&e)) {
        noteEvent(e);
        if (config.onPad && pads.handle(e, padEvents)) {
          for (const PadEvent& p : padEvents) config.onPad(rt, p);
          padEvents.clear();
          continue;
        }
        switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_APP_WILLENTERBACKGROUND: // a phone sending the app away loses focus too
          rt.sendApplicationFocus(false);
          Prefs::Save();
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.sendApplicationFocus(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt.sendApplicationFocus(false);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
          // Touches also arrive as synthetic mouse events; take them once, as fingers.
          if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
          if (e.type == SDL_MOUSEBUTTONDOWN) in.pointerDown(mouseToDevice(win, ren, e.button.x, e.button.y));
          else in.pointerUp(mouseToDevice(win, ren, e.button.x, e.button.y));
          break;
        case SDL_MOUSEMOTION:
          if (e.motion.which != SDL_TOUCH_MOUSEID) in.pointerMove(mouseToDevice(win, ren, e.motion.x, e.motion.y));
          break;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION: {
          // The first finger down is the pointer; others are ignored until it lifts.
          static SDL_FingerID primary = -1;
          const Vector2 p = fingerToDevice(win, ren, e.tfinger.x, e.tfinger.y);
          if (e.type == SDL_FINGERDOWN && primary == -1) {
            primary = e.tfinger.fingerId;
            in.pointerDown(p);
          } else if (e.tfinger.fingerId == primary) {
            if (e.type == SDL_FINGERUP) {
              in.pointerUp(p);
              primary = -1;
            } else {
              in.pointerMove(p);
            }
          }
          break;
        }
        case SDL_KEYDOWN:
          if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) {
            fullscreen = !fullscreen;
            SDL_SetWindowFullscreen(win, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
          } else if (auto k = mapKey(e.key.keysym.scancode); k && !e.key.repeat) {
            in.keyDown(*k);
          }
          break;
        case SDL_KEYUP:
          if (auto k = mapKey(e.key.keysym.scancode)) in.keyUp(*k);
          break;
        default: break;
        }
      }
    };
    auto makeRenderer = [&] {
      renderer.reset(SDL_CreateRenderer(win, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
      if (!renderer) renderer.reset(SDL_CreateRenderer(win, -1, SDL_RENDERER_SOFTWARE));
      if (!renderer) return false;
      ren = renderer.get();
      screen->attach(ren);
      renderSystem.setRenderer(ren);
      SDL_RendererInfo info;
      const bool ok = SDL_GetRendererInfo(ren, &info) == 0;
      // The software renderer's present goes through whatever draws the window's surface; its
      // vsync flag says little, so the loop keeps the pace itself.
      pacer.setPresentWaits(ok && (info.flags & SDL_RENDERER_PRESENTVSYNC) && std::strcmp(info.name, "software") != 0);
      Log::info("video: \"", ok ? info.name : "?", "\" renderer, ", std::lround(1 / pacer.interval()), " Hz, ",
                pacer.presentWaits() ? "present waits for the display" : "frames paced by the loop");
      return true;
    };
    const int shotAt = config.screenshotFrame >= 0 ? config.screenshotFrame : config.frames - 1;
    bool shotTaken = false;
    // The software renderer draws the shot, at the window's output size with its letterbox:
    // the same pixels a headless replay of the session or another machine's GPU would give.
    auto shoot = [&] {
      shotTaken = true;
      int w = 0, h = 0;
      outputSize(win, ren, w, h);
      SoftwareCanvas canvas;
      std::string error;
      if (canvas.draw(rt, w, h, error) && canvas.savePng(config.screenshotFile, error)) return;
      Log::error("cannot write the screenshot: ", error);
      exitCode = 1;
    };
    bool presented = false;
    rt.hooks().render = [&] {
      presented = false;
      if (!config.screenshotFile.empty() && frameNumber == shotAt) shoot();
      ++frameNumber;
      // Nothing to draw for a window that is closing or that nobody sees.
      if (!running || pacer.hidden()) return;
      renderSystem.build(rt);
      if (!ren) {
        // The renderer will most likely draw in the window's own format.
        renderSystem.setDrawFormat(SDL_GetWindowPixelFormat(win));
        renderSystem.startDecoding();
        if (!makeRenderer()) {
          Log::error("cannot create a renderer: ", SDL_GetError());
          exitCode = 1;
          running = false;
          return;
        }
        // Built again now that the device scale is known: quad edges snap to device pixels.
        renderSystem.build(rt);
      }
      // The same picture again is not drawn: the window keeps showing it.
      if (!redraw && renderSystem.unchanged()) return;
      renderSystem.submit();
      SDL_RenderPresent(ren);
      presented = true;
      redraw = false;
    };

    if (config.beforeFirstScene) config.beforeFirstScene(rt);
    rt.LoadScene(config.firstScene);
    FrameClock clock(false);
    FrameStats stats;
    for (int frame = 0; running && (config.frames < 0 || frame < config.frames); ++frame) {
      const double start = secondsNow();
      const float seconds = clock.tick();
      if (config.recorder) config.recorder->beginFrame(frame, seconds);
      rt.frame(seconds);
      double now = secondsNow();
      stats.count(presented, now);
      if (rt.sceneLoadFailed()) {
        exitCode = 1;
        break;
      }
      if (config.afterFrame)
        if (auto code = config.afterFrame(rt, frame)) {
          exitCode = *code;
          break;
        }
      if (rt.quitRequested() || !running || frame + 1 == config.frames) break;

      const bool trusted = pacer.presentWaits();
      pacer.frameDone(start, now, presented);
      if (trusted && !pacer.presentWaits())
        Log::info("video: presents do not wait for the display; frames paced by the loop");
      if (config.timeline && !config.timeline->eventsAt(frameNumber).empty()) pacer.wake(now);
      const FramePacer::Wait wait = pacer.nextWait(now);
      if (wait.seconds <= 0) continue;
      if (wait.untilEvent) SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(wait.seconds * 1000)));
      else std::this_thread::sleep_for(std::chrono::duration<double>(wait.seconds));
    }
    stats.finish(secondsNow());
    // Without a frame named, the picture is of the frame the session ended on.
    if (!config.screenshotFile.empty() && shotAt < 0 && !shotTaken) shoot();
    // Gone from the screen at once; what is left to do does not need the window.
    SDL_HideWindow(win);
    Prefs::Save();
  }
  Screen::releaseBackend(screen.get());
  if (config.processEndsAfter) {
    // The window is hidden already; its pictures went with the render system.
    (void)renderer.release();
    (void)window.release();
    video.ok = false;
  }
  return exitCode;
}

} // namespace platform

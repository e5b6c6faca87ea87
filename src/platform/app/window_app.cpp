#include <SDL.h>

#include <memory>

#include "platform/app/app_loop.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/time.h"
#include "platform/prefs/prefs.h"
#include "platform/physics/physics_world.h"
#include "platform/render/render_system.h"
#include <SDL_image.h>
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

/// SDL's video subsystem for as long as the window runs.
struct SdlVideo {
  bool ok = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
  ~SdlVideo() {
    if (ok) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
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

class WindowScreen : public ScreenBackend {
public:
  WindowScreen(SDL_Window* w, SDL_Renderer* r) : window_(w), renderer_(r) {}
  int width() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
  }
  int height() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
  }
  void setVirtualResolution(int w, int h, bool) override {
    // The desktop keeps the window mode the player chose; the game's resolution becomes the
    // logical size, letterboxed at any window size.
    SDL_RenderSetLogicalSize(renderer_, w, h);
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
  SDL_Renderer* renderer_;
};

/// Window coordinates to device pixels with the origin bottom-left.
Vector2 toDevice(SDL_Window* window, SDL_Renderer* renderer, int windowX, int windowY) {
  int ww = 0, wh = 0, pw = 0, ph = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &pw, &ph);
  const float sx = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
  return {static_cast<float>(windowX) * sx, static_cast<float>(ph) - static_cast<float>(windowY) * sy};
}

/// With a logical size set, SDL reports mouse positions in logical units; undo that once here.
Vector2 mouseToDevice(SDL_Window* window, SDL_Renderer* renderer, int logicalX, int logicalY) {
  int wx = 0, wy = 0;
  SDL_RenderLogicalToWindow(renderer, static_cast<float>(logicalX), static_cast<float>(logicalY), &wx, &wy);
  return toDevice(window, renderer, wx, wy);
}

/// Fingers arrive normalised to the letterboxed area when a logical size is set.
Vector2 fingerToDevice(SDL_Window* window, SDL_Renderer* renderer, float nx, float ny) {
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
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

void saveWindowShot(SDL_Renderer* renderer, const std::string& file) {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return;
  // Read the whole output, letterbox bars included, as a person sees the window.
  int lw = 0, lh = 0;
  SDL_RenderGetLogicalSize(renderer, &lw, &lh);
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0 ||
      IMG_SavePNG(s, file.c_str()) != 0)
    Log::error("cannot write the screenshot ", file, ": ", SDL_GetError());
  SDL_RenderSetLogicalSize(renderer, lw, lh);
  SDL_FreeSurface(s);
}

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
  RendererPtr renderer(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  if (!renderer) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
  if (!renderer) {
    Log::error("cannot create a renderer: ", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(renderer.get(), config.settings.virtualWidth, config.settings.virtualHeight);

  auto screen = std::make_shared<WindowScreen>(window.get(), renderer.get());
  Screen::setBackend(screen);
  int exitCode = 0;
  {
    Runtime rt(config.settings);
    PhysicsWorld::of(rt).setInterpolation(true); // smooth bodies at any refresh rate
    SDL_Window* win = window.get();
    SDL_Renderer* ren = renderer.get();
    bool running = true;
    bool fullscreen = config.fullscreen;

    int frameNumber = 0;
    rt.hooks().sampleInput = [&] {
      InputState& in = rt.input();
      // A scripted timeline (--input) plays into the window too, through the letterbox.
      if (config.timeline) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(ren, &w, &h);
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
    RenderSystem renderSystem(ren);
    const int shotAt = config.screenshotFrame >= 0 ? config.screenshotFrame : config.frames - 1;
    rt.hooks().render = [&] {
      renderSystem.draw(rt);
      if (!config.screenshotFile.empty() && frameNumber == shotAt) saveWindowShot(ren, config.screenshotFile);
      SDL_RenderPresent(ren);
      ++frameNumber;
    };

    rt.LoadScene(config.firstScene);
    FrameClock clock(false);
    for (int frame = 0; running && (config.frames < 0 || frame < config.frames); ++frame) {
      rt.frame(clock.tick());
      if (rt.sceneLoadFailed()) {
        exitCode = 1;
        break;
      }
      if (config.afterFrame)
        if (auto code = config.afterFrame(rt, frame)) {
          exitCode = *code;
          break;
        }
      if (rt.quitRequested()) break;
    }
    Prefs::Save();
  }
  Screen::releaseBackend(screen.get());
  return exitCode;
}

} // namespace platform

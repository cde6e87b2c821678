// The window frontend of the runner: `quarrow` plays a scene in a window, and
// `quarrow --screenshot FILE.png --scene NAME --frames N [--size WxH]` renders frame N of a
// scene offscreen and writes it as a PNG. Without a display, the screenshot path uses SDL's
// offscreen video driver on Mesa's software renderer, so it works on a build machine too.
#include <SDL.h>

#include <cstdio>
#include <cstdlib>

#include "engine/app/Runner.h"
#include "engine/audio/AudioDevice.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Screenshot.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace engine {
namespace {

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wl && *wl);
}

void PrintScenes() {
  bool first = true;
  for (const auto& name : Content::SceneNames()) {
    std::fprintf(stderr, "%s%s", first ? "" : ", ", name.c_str());
    first = false;
  }
}

int RunWindowed(const RunOptions& options) {
  const bool shot = !options.screenshot.empty();
  if (shot && !HasDisplay()) {
    // No display: render with no window system at all. The software rasteriser is pinned so
    // that images are the same on every such machine. Settings the user made are kept.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("GALLIUM_DRIVER", "llvmpipe", 0);
  }
  WindowOptions wo;
  wo.width = options.width;
  wo.height = options.height;
  wo.hidden = shot;
  wo.resizable = !shot;
  wo.vsync = !shot;
  std::string error;
  std::unique_ptr<Window> window = Window::Open(wo, error);
  if (!window) {
    if (shot) {
      std::fprintf(stderr, "quarrow: cannot render the screenshot: %s\n", error.c_str());
      SDL_Quit();
      return 1;
    }
    std::fprintf(stderr, "quarrow: no window (%s); running headless\n", error.c_str());
    SDL_Quit();
    RunOptions headless = options;
    if (headless.frames < 0) headless.frames = 600;
    return RunHeadless(headless);
  }
  Log::Info("Renderer: " + window->device().description() + " (" + window->videoDriver() + ")");
  if (shot) window->device().UseOffscreenTarget({options.width, options.height});
  if (!shot) AudioDevice::Open();

  int code = 0;
  {
    World world;
    world.SetHeadless(false);
    auto sync_screen = [&] {
      glm::ivec2 t = window->device().targetSize();
      Screen::SetSize(t.x, t.y);
    };
    sync_screen();
    if (!world.LoadSceneNow(options.scene)) {
      std::fprintf(stderr, "quarrow: unknown scene \"%s\" (scenes: ", options.scene.c_str());
      PrintScenes();
      std::fprintf(stderr, ")\n");
      code = 2;
    }
    for (const RunHook& hook : RunHooks())
      if (!code && options.extra.count(hook.option) && hook.before_run) code = hook.before_run(world, options);
    if (!code) {
      const int frames = shot ? std::max(1, options.frames) : options.frames;
      Uint64 last = SDL_GetPerformanceCounter();
      const double frequency = double(SDL_GetPerformanceFrequency());
      for (int frame = 0; (frames < 0 || frame < frames) && !world.quitRequested(); ++frame) {
        if (!window->PumpEvents()) break;
        sync_screen();
        Uint64 now = SDL_GetPerformanceCounter();
        float dt = shot ? options.dt : float(double(now - last) / frequency);
        last = now;
        world.time().realtime_since_startup = double(SDL_GetTicks64()) / 1000.0;
        world.Step(dt);
        if (!shot) window->SwapBuffers();
      }
      if (shot) {
        glm::ivec2 size = window->device().targetSize();
        if (!WritePng(options.screenshot, size.x, size.y, window->device().ReadPixels(), error)) {
          std::fprintf(stderr, "quarrow: cannot write %s: %s\n", options.screenshot.c_str(), error.c_str());
          code = 1;
        } else {
          std::printf("quarrow: wrote %s (%dx%d, frame %d of scene %s)\n", options.screenshot.c_str(), size.x, size.y,
                      std::max(1, options.frames), options.scene.c_str());
        }
      }
      for (const RunHook& hook : RunHooks())
        if (options.extra.count(hook.option) && hook.after_run) code = code ? code : hook.after_run(world, options);
    }
    if (!Preferences::Flush()) Log::Warning("Preferences could not be written");
  }
  AudioDevice::Close();
  window.reset();
  SDL_Quit();
  return code;
}

const bool kRegistered = RegisterFrontend(RunWindowed);

}  // namespace
}  // namespace engine

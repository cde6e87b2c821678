#pragma once
// The game's window: SDL2 with a GL 3.3 core context (GLES 3.0 where that is all there is),
// its GL graphics device, and the event pump that feeds Input and Screen. Opening one starts
// SDL's video; closing it stops it. Headless runs never make one.
#include <memory>
#include <string>

#include <glm/glm.hpp>

struct SDL_Window;
union SDL_Event;

namespace engine {

class GlDevice;

struct WindowOptions {
  std::string title = "Quarrow";
  int width = 1280;
  int height = 720;
  bool resizable = true;
  bool hidden = false;      // offscreen rendering (screenshots, tests)
  bool fullscreen = false;
  bool vsync = true;
};

class Window {
 public:
  // nullptr (with `error`) when no window or GL context can be made.
  static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  GlDevice& device() { return *device_; }
  // SDL's video driver ("x11", "wayland", "offscreen", ...).
  const std::string& videoDriver() const { return driver_; }
  glm::ivec2 drawableSize() const;

  void SwapBuffers();
  bool SetFullScreen(bool full);
  bool fullScreen() const { return fullscreen_; }
  void SetVSync(bool on);

  // Handles every pending event: input into Input, size into Screen; F11 and Alt+Enter toggle
  // full screen. False once the player asked to close the window.
  bool PumpEvents();
  // One event, through TranslateEvent (WindowEvents.h).
  void HandleEvent(const SDL_Event& event);

 private:
  Window() = default;
  void SyncSize();

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  std::unique_ptr<GlDevice> device_;
  std::string driver_;
  bool fullscreen_ = false;
  bool quit_ = false;
};

}  // namespace engine

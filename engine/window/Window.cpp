/*
 * Opens an SDL window with a GL context and graphics device, pumps its events and tears everything
 * down in reverse. Open builds in a fixed order: video, window, context, device, then the size and
 * screen state that depend on them. PumpEvents passes each event to HandleEvent, which carries out
 * the requests that TranslateEvent returns. Full-screen changes from keys and from Screen both end
 * in SetFullScreen, which keeps fullscreen_, Screen and the device's size in step.
 */
#include "engine/window/Window.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/WindowEvents.h"

namespace engine {

std::unique_ptr<Window> Window::Open(const WindowOptions& o, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
    error = std::string("video: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  // The null check matters because a std::string cannot be assigned a null pointer.
  w->driver_ = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  // SDL reads GL attributes when the window and context are created, so these have to come first.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // Desktop GL 3.3 core first, then GLES 3.0 (phones, some embedded drivers).
  const int profiles[][3] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  std::string last;
  for (const auto& p : profiles) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, p[0]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, p[1]);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, p[2]);
    // The window is made anew for each profile, because its pixel format is chosen from the
    // attributes set at creation.
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
    if (!w->window_) {
      last = SDL_GetError();
      continue;
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (w->context_) break;
    last = SDL_GetError();
    SDL_DestroyWindow(w->window_);
    // Nulled so that the destructor does not destroy the same window twice if the next profile
    // fails too.
    w->window_ = nullptr;
  }
  if (!w->context_) {
    error = "no GL 3.3 or GLES 3.0 context (" + last + ") with the \"" + w->driver_ + "\" video driver";
    return nullptr;  // the destructor stops the video again
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  w->SetVSync(o.vsync);
  w->fullscreen_ = o.fullscreen;
  // The device is created only once the context is current, as GL calls need one.
  w->device_ = GlDevice::Create(error);
  if (!w->device_) return nullptr;
  GraphicsDevice::SetCurrent(w->device_.get());
  w->SyncSize();
  Screen::SetFullScreen(w->fullscreen_);
  float dpi = 0;
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) Screen::SetDpi(dpi);
  SDL_StartTextInput();
  return w;
}

Window::~Window() {
  if (device_) {
    // Unregistered only if it is still the current device, so another one set since then stays in
    // place. The device goes before the context its GL objects live in.
    if (GraphicsDevice::Current() == device_.get()) GraphicsDevice::SetCurrent(nullptr);
    device_.reset();
  }
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Tells only the device; the frontend's loop copies the device's target size into Screen after
// pumping events.
void Window::SyncSize() {
  glm::ivec2 d = drawableSize();
  device_->SetWindowSize(d);
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

bool Window::SetFullScreen(bool full) {
  // On failure nothing recorded changes, so fullscreen_ still matches the real window.
  if (SDL_SetWindowFullscreen(window_, full ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warning(std::string("Full screen could not be switched: ") + SDL_GetError());
    return false;
  }
  fullscreen_ = full;
  Screen::SetFullScreen(full);
  SyncSize();
  return true;
}

void Window::SetVSync(bool on) {
  // Adaptive first where the driver has it, then plain.
  if (on && SDL_GL_SetSwapInterval(-1) == 0) return;
  SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::HandleEvent(const SDL_Event& e) {
  WindowGeometry geometry;
  // Both sizes are read for every event, since a resize earlier in the queue may have changed the
  // scale between them.
  SDL_GetWindowSize(window_, &geometry.window_size.x, &geometry.window_size.y);
  geometry.drawable_size = drawableSize();
  switch (TranslateEvent(e, geometry)) {
    case WindowRequest::Quit: quit_ = true; break;
    case WindowRequest::SizeChanged: SyncSize(); break;
    case WindowRequest::ToggleFullScreen: SetFullScreen(!fullscreen_); break;
    case WindowRequest::None: break;
  }
}

bool Window::PumpEvents() {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e);
  bool full = false;
  // Runs after the events, so the request is compared with the mode any key toggle just left. A
  // request for the current mode is used up without a switch.
  if (Screen::TakeFullScreenRequest(full) && full != fullscreen_) SetFullScreen(full);
  return !quit_;
}

}  // namespace engine

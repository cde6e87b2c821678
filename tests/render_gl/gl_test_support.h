#pragma once
// What every offscreen GL test needs: Mesa's software renderer when there is no display, a hidden
// window with an offscreen target, and colour checks with a tolerance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/GlDevice.h"
#include "engine/window/Screen.h"
#include "engine/window/Window.h"

namespace gl_test {

inline void UseSoftwareGlWithoutDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wl = std::getenv("WAYLAND_DISPLAY");
  if (!(x && *x) && !(wl && *wl)) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("GALLIUM_DRIVER", "llvmpipe", 0);
}

// A hidden window drawing into a w x h offscreen target, the screen size set to match; nullptr
// (with `error`) when GL could not be had.
inline std::unique_ptr<engine::Window> OpenOffscreen(int w, int h, std::string& error) {
  UseSoftwareGlWithoutDisplay();
  engine::WindowOptions o;
  o.hidden = true;
  o.width = w;
  o.height = h;
  o.vsync = false;
  auto window = engine::Window::Open(o, error);
  if (!window) return nullptr;
  if (!window->device().UseOffscreenTarget({w, h})) {
    error = "no offscreen target";
    return nullptr;
  }
  engine::Screen::SetSize(w, h);
  return window;
}

struct Rgb {
  int r, g, b;
};

// Pixel (x, y) of RGBA rows read top-first, with y counted from the bottom as screen points are.
inline Rgb PixelAt(const std::vector<uint8_t>& pixels, int w, int h, int x, int y) {
  size_t i = (size_t(h - 1 - y) * size_t(w) + size_t(x)) * 4;
  return {pixels[i], pixels[i + 1], pixels[i + 2]};
}

inline ::testing::AssertionResult Near(Rgb got, Rgb want, int tolerance = 6) {
  if (std::abs(got.r - want.r) <= tolerance && std::abs(got.g - want.g) <= tolerance &&
      std::abs(got.b - want.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r
                                       << ", " << want.g << ", " << want.b << ")";
}

}  // namespace gl_test

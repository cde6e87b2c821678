#pragma once
// The screen the game draws to, in pixels: the window's drawable area, the screenshot's size,
// or a fixed size in a headless run. Screen coordinates have their origin at the bottom left,
// y up. One screen per process.
namespace engine {

class Screen {
 public:
  static int width();
  static int height();
  // Width over height; 1 for a degenerate size.
  static float aspect();
  static bool fullScreen();
  // Dots per inch as the platform reports it (96 when unknown).
  static float dpi();

  // Set by the window frontend on resize, by headless runs and tests. Sizes below 1 become 1.
  static void SetSize(int width, int height);
  // Records the state only; the window frontend applies it to the real window.
  static void SetFullScreen(bool full);
  static void SetDpi(float dpi);
  // Asks the window frontend to switch at the end of the frame (no effect headless).
  static void RequestFullScreen(bool full);
  static bool TakeFullScreenRequest(bool& full);
};

}  // namespace engine

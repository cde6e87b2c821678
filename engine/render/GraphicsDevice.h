#pragma once
// The graphics device that draws rendered frames: set by the window frontend (or a GL test)
// once its context exists, cleared before the context goes. With none, rendering is headless.
#include <glm/glm.hpp>

namespace engine {

struct RenderFrame;

class GraphicsDevice {
 public:
  virtual ~GraphicsDevice() = default;
  static GraphicsDevice* Current();
  static void SetCurrent(GraphicsDevice* device);

  // Draws the cameras, then the screen-space quads, into the current target.
  virtual void DrawFrame(const RenderFrame& frame) = 0;
};

}  // namespace engine

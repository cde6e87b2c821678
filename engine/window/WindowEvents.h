#pragma once
// How one SDL event reaches the engine: keys, text, mouse, wheel, touches and focus are queued into
// Input in the order they came (Input spreads a press and a release that land in one frame over two
// frames, so a fast click still reads as a click); what only the window can do comes back as a
// request. It needs no window, so tests feed it SDL_Event structs.
#include <glm/glm.hpp>

union SDL_Event;

namespace engine {

struct WindowGeometry {
  glm::ivec2 window_size{1};    // in the platform's window points, as mouse events count them
  glm::ivec2 drawable_size{1};  // in pixels, as Screen counts them
};

enum class WindowRequest { None, Quit, ToggleFullScreen, SizeChanged };

WindowRequest TranslateEvent(const SDL_Event& event, const WindowGeometry& geometry);

}  // namespace engine

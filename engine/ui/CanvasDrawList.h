#pragma once
// One canvas's quads for a frame, ready for a textured-quad batcher: positions in screen pixels
// (origin bottom-left, z 0) for screen canvases, in world units for world-space canvases;
// colours already carry the canvas groups' alpha. Quads are in draw order.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIMesh.h"

namespace engine::ui {

using DrawQuad = BasicQuad<glm::vec3>;

struct CanvasDrawList {
  Ref<Canvas> canvas;
  CanvasRenderMode mode = CanvasRenderMode::ScreenSpaceOverlay;
  int sorting_order = 0;
  std::vector<DrawQuad> quads;
};

}  // namespace engine::ui

#pragma once
// Switching a lit material between opaque and see-through blending, for placement previews.
#include "engine/render/Material.h"

namespace Quarrow {

using BlendMode = engine::BlendMode;

class MaterialTool {
 public:
  // The material exists and exposes colour, main texture, both blend factors and depth write.
  static bool IsStandard(const engine::Material* material);
  // The material exists and exposes a colour.
  static bool HasColor(const engine::Material* material);
  // For a standard material only: blend factors, depth write, alpha keywords and render queue of
  // the mode; a value outside the four modes changes nothing.
  static void ChangeRenderMode(engine::Material* material, BlendMode blendMode);
};

}  // namespace Quarrow

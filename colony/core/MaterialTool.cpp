/*
 * Changes a material's blend mode only if it has all five properties that IsStandard checks; a
 * null material or one lacking any of them is left alone without a message.
 */
#include "colony/core/MaterialTool.h"

namespace Quarrow {

bool MaterialTool::IsStandard(const engine::Material* material) {
  if (!material) return false;
  for (const char* property : {"color", "mainTexture", "srcBlend", "dstBlend", "zWrite"})
    if (!material->HasProperty(property)) return false;
  return true;
}

bool MaterialTool::HasColor(const engine::Material* material) { return material && material->HasColor(); }

void MaterialTool::ChangeRenderMode(engine::Material* material, BlendMode blendMode) {
  if (IsStandard(material)) material->SetBlendMode(blendMode);
}

}  // namespace Quarrow

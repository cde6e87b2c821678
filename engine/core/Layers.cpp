/*
 * Keeps one process-wide table of layer names, which the lookups by index and by name read and
 * SetLayerName edits in place.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {
namespace {
std::array<std::string, kLayerCount>& Names() {
  static std::array<std::string, kLayerCount> names = [] {
    std::array<std::string, kLayerCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    n[9] = "Floor";
    return n;
  }();
  return names;
}
}  // namespace

const std::string& LayerToName(int layer) {
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? Names()[layer] : none;
}

int NameToLayer(const std::string& name) {
  // Unnamed slots hold an empty string, so without this check an empty name would match the first
  // of them, layer 3 at startup.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (Names()[i] == name) return i;
  return -1;
}

void SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kLayerCount) Names()[layer] = name;
}

}  // namespace engine

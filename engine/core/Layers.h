#pragma once
// The 32 object layers and their names. Layer 0 is "Default"; layer 9 is the floor ("Floor").
// Masks are 32-bit sets of layers (1 << layer).
#include <cstdint>
#include <string>

namespace engine {

using LayerMask = uint32_t;
constexpr int kLayerCount = 32;
constexpr int kDefaultLayer = 0;
constexpr int kFloorLayer = 9;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

// "" for an unnamed layer.
const std::string& LayerToName(int layer);
// -1 for an unknown name.
int NameToLayer(const std::string& name);
void SetLayerName(int layer, const std::string& name);
inline LayerMask MaskOf(int layer) { return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u; }

}  // namespace engine

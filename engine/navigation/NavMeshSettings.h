#pragma once
// A scene's navigation bake settings, on any one object of the scene (the first active one counts;
// a scene without one bakes with these defaults). At scene load the navigation mesh is baked from
// the static colliders that are enabled and not triggers: those on `ground_layers` are walkable
// where they are flat enough, every other one is cut out with `agent_radius` of room around it.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/navigation/NavMeshInput.h"

namespace engine {

// A box (world space, axis-aligned) whose walkable ground takes another area number; area 1 makes
// it not walkable at all.
struct NavAreaVolume {
  glm::vec3 center{0.0f};
  glm::vec3 size{1.0f};
  int area = 0;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("center", &NavAreaVolume::center);
    t.Field("size", &NavAreaVolume::size);
    t.Field("area", &NavAreaVolume::area);
  }
};

class NavMeshSettings : public Component {
 public:
  LayerMask ground_layers = MaskOf(kFloorLayer);
  float agent_radius = 0.5f;
  float agent_height = 2.0f;
  float agent_climb = 0.4f;
  float agent_slope = 45.0f;
  float cell_size = 0.25f;
  float cell_height = 0.1f;
  int tile_size = 128;
  float min_region_area = 2.0f;
  int default_area = 0;
  int max_search_nodes = 4096;
  std::vector<float> area_costs;
  std::vector<NavAreaVolume> area_volumes;

  NavBakeSettings bakeSettings() const;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("ground_layers", &NavMeshSettings::ground_layers);
    t.Field("agent_radius", &NavMeshSettings::agent_radius);
    t.Field("agent_height", &NavMeshSettings::agent_height);
    t.Field("agent_climb", &NavMeshSettings::agent_climb);
    t.Field("agent_slope", &NavMeshSettings::agent_slope);
    t.Field("cell_size", &NavMeshSettings::cell_size);
    t.Field("cell_height", &NavMeshSettings::cell_height);
    t.Field("tile_size", &NavMeshSettings::tile_size);
    t.Field("min_region_area", &NavMeshSettings::min_region_area);
    t.Field("default_area", &NavMeshSettings::default_area);
    t.Field("max_search_nodes", &NavMeshSettings::max_search_nodes);
    t.Field("area_costs", &NavMeshSettings::area_costs);
    t.Field("area_volumes", &NavMeshSettings::area_volumes);
  }
};

}  // namespace engine

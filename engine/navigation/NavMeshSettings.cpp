/*
 * Copies the component's fields into the plain struct a bake takes, without ground_layers and
 * area_volumes, which that struct has no place for, and with max_cells left at its default.
 */
#include "engine/navigation/NavMeshSettings.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshSettings, "NavMeshSettings");

NavBakeSettings NavMeshSettings::bakeSettings() const {
  NavBakeSettings s;
  s.agent_radius = agent_radius;
  s.agent_height = agent_height;
  s.agent_climb = agent_climb;
  s.agent_slope = agent_slope;
  s.cell_size = cell_size;
  s.cell_height = cell_height;
  s.tile_size = tile_size;
  s.min_region_area = min_region_area;
  s.default_area = default_area;
  s.max_search_nodes = max_search_nodes;
  s.area_costs = area_costs;
  return s;
}

}  // namespace engine

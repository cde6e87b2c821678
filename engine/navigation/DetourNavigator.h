#pragma once
// The baked navigation mesh (Recast builds it in tiles, Detour answers the queries). Area numbers
// become polygon flags (1 << area), so an area mask filters every query; area 1 is never walkable.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/Navigator.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

struct NavBakeInput;

class DetourNavigator : public Navigator {
 public:
  // nullptr, with the reason in `error`, when nothing walkable came out of the input.
  static std::unique_ptr<DetourNavigator> Build(const NavMeshInput& input, std::string* error = nullptr);
  ~DetourNavigator() override;

  bool SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit) override;
  NavPathStatus CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas, NavPath& path) override;
  // Islands are labelled once per area mask (a walk over every polygon's links), then each
  // question is two nearest-polygon look-ups.
  bool IsConnected(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas) override;

  int tileCount() const { return tiles_; }
  int polygonCount() const { return polygons_; }

 private:
  DetourNavigator() = default;
  bool InitMesh(const NavBakeInput& bake);  // an empty mesh with room for the bake's tiles
  bool InitQuery();
  void MakeFilter(NavAreaMask areas, void* filter) const;
  // Polygon reference -> island number, for the polygons an area mask lets through.
  using Islands = std::unordered_map<uint64_t, int>;
  const Islands& IslandsFor(NavAreaMask areas);
  std::unordered_map<NavAreaMask, Islands> islands_;

  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  NavBakeSettings settings_;
  int tiles_ = 0;
  int polygons_ = 0;
};

}  // namespace engine

#include "engine/navigation/NavigationSystem.h"

#include <chrono>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshSettings.h"
#include "engine/physics/Collider.h"

namespace engine {
namespace {
// The constant exists for its initializer, which registers the factory during static
// initialization, before any scene code runs.
const bool registered =
    World::RegisterSystemFactory([](World& world) { return std::make_unique<NavigationSystem>(world); });
}  // namespace

NavigationSystem::NavigationSystem(World& world) : world_(world) {}

NavigationSystem::~NavigationSystem() = default;

void NavigationSystem::SceneLoaded(const std::string&) { Bake(); }

Navigator* NavigationSystem::navigator() const {
  if (stand_in_) return stand_in_.get();
  return baked_.get();
}

NavMeshInput NavigationSystem::CollectInput() const {
  NavMeshInput in;
  LayerMask ground_layers = MaskOf(kFloorLayer);
  std::vector<NavAreaVolume> volumes;
  if (const auto* settings = world_.FindObjectOfType<NavMeshSettings>()) {
    in.settings = settings->bakeSettings();
    ground_layers = settings->ground_layers;
    volumes = settings->area_volumes;
  }
  for (Collider* c : world_.FindObjectsOfType<Collider>()) {
    if (!c->isActiveAndEnabled() || c->isTrigger() || !c->gameObject().isStatic()) continue;
    // Marks where this collider's points start in the shared list, to tell below whether it added
    // any and to copy just those into its volume.
    const size_t first_vertex = in.vertices.size();
    c->AppendWorldTriangles(in.vertices, in.triangles);
    const bool ground = ground_layers & MaskOf(c->gameObject().layer());
    // One flag per triangle. resize fills only the new entries: with 12 flags present and a box
    // adding 12 triangles, entries 12 to 23 get this collider's flag and the earlier ones stay.
    in.ground.resize(in.triangles.size() / 3, ground);
    if (in.vertices.size() == first_vertex) continue;
    const ColliderShape::Kind kind = c->shape().kind;
    const bool solid = kind != ColliderShape::Kind::Mesh && kind != ColliderShape::Kind::Heightfield;
    // Ground made of a mesh or heightfield is a surface to walk on and cuts nothing out.
    // Everything that isn't ground becomes an obstacle, whatever its kind.
    if (ground && !solid) continue;
    NavVolume v;
    v.points.assign(in.vertices.begin() + long(first_vertex), in.vertices.end());
    const Aabb box = c->bounds();
    // The volume's height range depends on the ground flag: a box from y 0 to 3 cuts 0 to 3 as an
    // obstacle, but only 0 to 0 as ground.
    v.min_y = box.min().y;
    // A solid piece of ground is walkable on top; only the floor of its hollow inside is cut.
    v.max_y = ground ? box.min().y : box.max().y;
    in.obstacles.push_back(std::move(v));
  }
  for (const NavAreaVolume& a : volumes) {
    // This only warns; the volume is still added below with the number it was given.
    if (a.area < 0 || a.area >= kNavAreaCount)
      Log::Warning(format("Navigation area {0} is out of range (0 to {1}); its volume is not walkable", a.area,
                          kNavAreaCount - 1));
    const glm::vec3 half = glm::abs(a.size) * 0.5f;
    NavVolume v;
    // Bit 0 of i picks the side in x and bit 1 the side in z: (-x,-z), (+x,-z), (-x,+z), (+x,+z).
    // The points are a set of corners, not a walk around the outline.
    for (int i = 0; i < 4; ++i)
      v.points.push_back(a.center + glm::vec3(i & 1 ? half.x : -half.x, 0, i & 2 ? half.z : -half.z));
    v.min_y = a.center.y - half.y;
    v.max_y = a.center.y + half.y;
    v.area = a.area;
    in.area_volumes.push_back(std::move(v));
  }
  return in;
}

bool NavigationSystem::Bake() {
  baked_.reset();
  NavMeshInput input = CollectInput();
  const std::string scene = world_.activeSceneName();
  if (input.triangles.empty()) return false;  // nothing static to walk on: a menu, a cut-scene
  const auto start = std::chrono::steady_clock::now();
  std::string error;
  baked_ = DetourNavigator::Build(input, &error);
  if (!baked_) {
    Log::Info("No navigation mesh for scene \"" + scene + "\": " + error);
    return false;
  }
  // The clock started after CollectInput, so this is the time of the build alone.
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  Log::Info(format("Navigation mesh for scene \"{0}\": {1} polygons in {2} tiles, baked in {3:F1} ms", scene,
                   baked_->polygonCount(), baked_->tileCount(), ms));
  return true;
}

}  // namespace engine

/*
 * Bakes level geometry into a tiled Detour mesh and answers nearest-point, path and reachability
 * questions on it. Build works in a fixed order: gather the input, set up an empty mesh, bake the
 * tiles into it, then create the query on the result; a failed step returns no navigator. Every
 * question builds a filter from its area mask, which decides the polygons it can see. Island
 * labels are cached per mask, which holds up because the mesh does not change after Build.
 */
#include "engine/navigation/DetourNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

#include <DetourCommon.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/navigation/NavBakeInput.h"
#include "engine/navigation/NavTileBake.h"

namespace engine {
namespace {

// Longer routes are cut off here: the last polygon is then not the target's, and CalculatePath
// reports Partial.
constexpr int kMaxPathPolygons = 1024;
constexpr int kMaxCorners = 256;

// The polygon nearest to a point by real distance (Detour's own nearest search prefers the polygon
// under the point, which can be farther away).
struct NearestPolygon : dtPolyQuery {
  const dtNavMeshQuery& query;
  float center[3];
  // Starts at the largest float so that the first measured polygon wins; a `best` of 0 is Detour's
  // null reference and means nothing was found.
  float best_distance2 = std::numeric_limits<float>::max();
  dtPolyRef best = 0;
  float best_point[3] = {0, 0, 0};

  NearestPolygon(const dtNavMeshQuery& q, const glm::vec3& p) : query(q), center{p.x, p.y, p.z} {}

  // Detour may hand over the polygons in several batches, so the best one is kept in members
  // between calls. On equal distances the earlier polygon stays.
  void process(const dtMeshTile*, dtPoly**, dtPolyRef* refs, int count) override {
    for (int i = 0; i < count; ++i) {
      float closest[3];
      if (dtStatusFailed(query.closestPointOnPoly(refs[i], center, closest, nullptr))) continue;
      const float d2 = dtVdistSqr(closest, center);
      if (d2 < best_distance2) {
        best_distance2 = d2;
        best = refs[i];
        dtVcopy(best_point, closest);
      }
    }
  }
};

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

// The query holds a pointer to the mesh and goes first. Both free functions accept null, so a
// navigator dropped halfway through Build is destroyed correctly.
DetourNavigator::~DetourNavigator() {
  dtFreeNavMeshQuery(query_);
  dtFreeNavMesh(mesh_);
}

std::unique_ptr<DetourNavigator> DetourNavigator::Build(const NavMeshInput& in, std::string* error) {
  auto fail = [&](const std::string& why) -> std::unique_ptr<DetourNavigator> {
    if (error) *error = why;
    return nullptr;
  };
  NavBakeInput bake;
  std::string why;
  if (!NavBakeInput::Gather(in, bake, why)) return fail(why);
  // The constructor is private, which rules out make_unique. Owning the object from here on means
  // the early returns below release whatever was allocated.
  auto nav = std::unique_ptr<DetourNavigator>(new DetourNavigator());
  // These are the settings after Gather has made them safe, not the caller's. InitQuery and the
  // later questions read them, so they are stored first.
  nav->settings_ = bake.settings;
  if (!nav->InitMesh(bake)) return fail("the navigation mesh could not be set up");
  NavTileBaker baker;
  for (int tz = 0; tz < bake.grid.tiles_z; ++tz)
    for (int tx = 0; tx < bake.grid.tiles_x; ++tx)
      if (const int polygons = baker.Bake(bake, tx, tz, *nav->mesh_)) {
        // A tile that yields 0 polygons is not counted, so tiles_ can be lower than the number of
        // grid cells.
        nav->tiles_ += 1;
        nav->polygons_ += polygons;
      }
  if (nav->tiles_ == 0) return fail("nothing walkable is left once obstacles are cut out");
  if (!nav->InitQuery()) return fail("the navigation query could not be set up");
  return nav;
}

bool DetourNavigator::InitMesh(const NavBakeInput& bake) {
  mesh_ = dtAllocNavMesh();
  dtNavMeshParams params{};
  params.orig[0] = bake.grid.bmin.x;
  params.orig[1] = bake.grid.bmin.y;
  params.orig[2] = bake.grid.bmin.z;
  // The tile's side in world units, which has to agree with the grid: 64 cells of 0.25 make 16
  // units.
  params.tileWidth = params.tileHeight = float(bake.settings.tile_size) * bake.settings.cell_size;
  params.maxTiles = bake.grid.tiles_x * bake.grid.tiles_z;
  // Tile and polygon numbers share 22 bits of a reference, and init fails if they take more. A
  // grid of 10 x 10 tiles needs 7 bits, which leaves 15, or 32768 polygons per tile.
  params.maxPolys = 1 << bake.grid.poly_bits;
  return mesh_ && !dtStatusFailed(mesh_->init(&params));
}

bool DetourNavigator::InitQuery() {
  query_ = dtAllocNavMeshQuery();
  // Detour numbers its search nodes with 16 bits, hence the upper bound. A setting of 0 becomes
  // 64, and 100000 becomes 65535.
  return query_ && !dtStatusFailed(query_->init(mesh_, std::clamp(settings_.max_search_nodes, 64, 65535)));
}

// `out` must point to a dtQueryFilter; the void pointer keeps that type out of the header.
void DetourNavigator::MakeFilter(NavAreaMask areas, void* out) const {
  auto& filter = *static_cast<dtQueryFilter*>(out);
  // The mask serves directly as the include flags: 5 lets areas 0 and 2 through. Polygon flags are
  // 16 bits wide, so higher mask bits are dropped.
  filter.setIncludeFlags(static_cast<unsigned short>(areas & 0xFFFFu));
  filter.setExcludeFlags(0);
  for (int i = 0; i < kNavAreaCount; ++i) {
    const float cost = size_t(i) < settings_.area_costs.size() ? settings_.area_costs[size_t(i)] : 1.0f;
    // Areas without a cost, and costs that are zero, negative or not finite, count as 1.
    filter.setAreaCost(i, std::isfinite(cost) && cost > 0 ? cost : 1.0f);
  }
}

bool DetourNavigator::SamplePosition(const glm::vec3& position, float max_distance, NavAreaMask areas, NavHit& hit) {
  // Written as !(x >= 0) so that NaN is refused along with negative distances.
  if (!Finite(position) || !(max_distance >= 0)) return false;
  dtQueryFilter filter;
  MakeFilter(areas, &filter);
  // The cap turns an infinite distance into a finite search box, and the lower bound on the next
  // line keeps the box from being empty at distance 0.
  const float reach = std::min(max_distance, 1e5f);
  const float half[3] = {std::max(reach, 1e-3f), std::max(reach, 1e-3f), std::max(reach, 1e-3f)};
  NearestPolygon nearest(*query_, position);
  const float center[3] = {position.x, position.y, position.z};
  query_->queryPolygons(center, half, &filter, &nearest);
  // The box reaches farther than the distance at its corners: with a limit of 2, a point 1.5 away
  // in both x and z is found but lies 2.12 away and is refused. The small margin absorbs rounding.
  if (!nearest.best || std::sqrt(nearest.best_distance2) > max_distance + 1e-4f) return false;
  unsigned char area = 0;
  mesh_->getPolyArea(nearest.best, &area);
  hit.position = glm::vec3(nearest.best_point[0], nearest.best_point[1], nearest.best_point[2]);
  hit.distance = std::sqrt(nearest.best_distance2);
  hit.area = area;
  return true;
}

// Snaps both ends to the mesh, finds a chain of polygons between them and pulls it straight into
// corners. The path is reset first, so each early return leaves it empty and Failed.
NavPathStatus DetourNavigator::CalculatePath(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas,
                                             NavPath& path) {
  path.corners.clear();
  path.status = NavPathStatus::Failed;
  if (!Finite(from) || !Finite(to)) return path.status;
  dtQueryFilter filter;
  MakeFilter(areas, &filter);
  // The ends are expected on the mesh; this much slack covers heights between the bake's samples.
  const float slack = settings_.agent_radius + settings_.cell_size * 2;
  const float half[3] = {slack, std::max(settings_.agent_height, 1.0f), slack};
  const float start_in[3] = {from.x, from.y, from.z}, end_in[3] = {to.x, to.y, to.z};
  dtPolyRef start = 0, end = 0;
  float start_pos[3], end_pos[3];
  // Finding nothing in the box is still a success for Detour, with a reference of 0, so both have
  // to be tested.
  if (dtStatusFailed(query_->findNearestPoly(start_in, half, &filter, &start, start_pos)) || !start)
    return path.status;
  if (dtStatusFailed(query_->findNearestPoly(end_in, half, &filter, &end, end_pos)) || !end) return path.status;
  dtPolyRef polygons[kMaxPathPolygons];
  int count = 0;
  const dtStatus found = query_->findPath(start, end, start_pos, end_pos, &filter, polygons, &count, kMaxPathPolygons);
  if (dtStatusFailed(found) || count == 0) return path.status;
  // When the target is out of reach, findPath still succeeds with a route to the polygon it found
  // closest; a chain cut off by the array size is caught by the second test.
  bool partial = dtStatusDetail(found, DT_PARTIAL_RESULT) || polygons[count - 1] != end;
  float goal[3];
  if (partial) {
    // As near the target as the last polygon reached allows.
    if (dtStatusFailed(query_->closestPointOnPoly(polygons[count - 1], end_pos, goal, nullptr))) dtVcopy(goal, end_pos);
  } else {
    dtVcopy(goal, end_pos);
  }
  float corners[kMaxCorners * 3];
  int corner_count = 0;
  const dtStatus straight =
      query_->findStraightPath(start_pos, goal, polygons, count, corners, nullptr, nullptr, &corner_count, kMaxCorners);
  if (dtStatusFailed(straight) || corner_count == 0) return path.status;
  // With more corners than fit, the first kMaxCorners are kept and usable, but they stop short of
  // the goal.
  partial |= dtStatusDetail(straight, DT_BUFFER_TOO_SMALL);
  for (int i = 0; i < corner_count; ++i)
    path.corners.emplace_back(corners[3 * i], corners[3 * i + 1], corners[3 * i + 2]);
  path.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
  return path.status;
}

// Works in two passes: number the allowed polygons, then merge those that are linked. The returned
// reference survives later insertions, since an unordered_map does not move its elements.
const DetourNavigator::Islands& DetourNavigator::IslandsFor(NavAreaMask areas) {
  auto known = islands_.find(areas);
  if (known != islands_.end()) return known->second;
  dtQueryFilter filter;
  MakeFilter(areas, &filter);
  const dtNavMesh& mesh = *mesh_;
  // Union-find over the polygons the filter lets through; links count both ways, so a one-way
  // connection never separates two islands (the answer stays "connected" when unsure).
  std::unordered_map<uint64_t, int> index;
  std::vector<int> parent;
  // Returns the root of a set and shortens the way for next time by pointing each visited entry at
  // its grandparent. With parents {0, 0, 1, 2}, find(3) sets parent[3] to 1, goes on to 1 and
  // returns 0.
  auto find = [&parent](int i) {
    while (parent[size_t(i)] != i) i = parent[size_t(i)] = parent[size_t(parent[size_t(i)])];
    return i;
  };
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    // Slots that hold no tile have no header.
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPolyRef ref = base | dtPolyRef(p);
      // The default filter's own test (its out-of-line form differs between builds of the library).
      const unsigned short flags = tile->polys[p].flags;
      if (!(flags & filter.getIncludeFlags()) || (flags & filter.getExcludeFlags())) continue;
      // The polygon's number is its position in `parent`, so it must be taken before the push.
      // Each one starts as its own root.
      index.emplace(ref, int(parent.size()));
      parent.push_back(int(parent.size()));
    }
  }
  // A separate pass, because links also lead into other tiles, whose polygons must all be numbered
  // by now.
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    const dtPolyRef base = mesh.getPolyRefBase(tile);
    for (int p = 0; p < tile->header->polyCount; ++p) {
      auto self = index.find(base | dtPolyRef(p));
      if (self == index.end()) continue;
      for (unsigned int l = tile->polys[p].firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
        auto other = index.find(tile->links[l].ref);
        // Neighbours the filter shuts out have no number, so a forbidden area splits islands.
        if (other == index.end()) continue;
        const int a = find(self->second), b = find(other->second);
        // The lower root wins, so an island ends up labelled with its smallest number; roots 3 and
        // 7 merge under 3.
        if (a != b) parent[size_t(std::max(a, b))] = std::min(a, b);
      }
    }
  }
  Islands& labels = islands_[areas];
  // Merging may leave entries several steps from their root, so each is resolved here. Labels can
  // have gaps and are meant only to be compared for equality.
  for (const auto& [ref, i] : index) labels.emplace(ref, find(i));
  return labels;
}

// False only when both ends have a label and the labels differ; bad positions, or ends without a
// polygon nearby, count as connected. No path search runs, so the node limit plays no part.
bool DetourNavigator::IsConnected(const glm::vec3& from, const glm::vec3& to, NavAreaMask areas) {
  if (!Finite(from) || !Finite(to)) return true;
  dtQueryFilter filter;
  MakeFilter(areas, &filter);
  // The same slack as CalculatePath, so both find the same end polygons.
  const float slack = settings_.agent_radius + settings_.cell_size * 2;
  const float half[3] = {slack, std::max(settings_.agent_height, 1.0f), slack};
  const float start_in[3] = {from.x, from.y, from.z}, end_in[3] = {to.x, to.y, to.z};
  dtPolyRef start = 0, end = 0;
  float point[3];
  if (dtStatusFailed(query_->findNearestPoly(start_in, half, &filter, &start, point)) || !start) return true;
  if (dtStatusFailed(query_->findNearestPoly(end_in, half, &filter, &end, point)) || !end) return true;
  const Islands& labels = IslandsFor(areas);
  auto a = labels.find(start), b = labels.find(end);
  return a == labels.end() || b == labels.end() || a->second == b->second;
}

}  // namespace engine

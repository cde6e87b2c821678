/*
 * Tracks which world is current, builds and tears worlds down, and answers lookups over their
 * objects. A new world makes itself current, then asks the registered factories for its systems.
 * Its destructor runs the removal steps first and empties the containers after, since those steps
 * still use them. EngineWalk guards count nested walks, and a scene load held back by them runs
 * when the outermost one ends outside a frame.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;

// A function-local static is built on the first call, so static initializers in other source files
// can register factories in whatever order they run.
std::vector<World::SystemFactory>& SystemFactories() {
  static std::vector<World::SystemFactory> factories;
  return factories;
}
}  // namespace

bool World::RegisterSystemFactory(SystemFactory factory) {
  SystemFactories().push_back(std::move(factory));
  return true;
}

World::World() {
  static uint64_t next_serial = 1;
  serial_ = next_serial++;
  previous_current_ = g_current;
  // Set before the factories run, so a system being made can already call World::Current().
  g_current = this;
  for (auto& factory : SystemFactories())
    if (auto system = factory(*this)) AddSystemImpl(std::move(system));
}

World::~World() {
  World* keep = g_current;
  g_current = this;
  tearing_down_ = true;
  scene_request_.reset();
  // Every component gets its removal steps, so no static registry keeps a pointer into us.
  for (auto& r : routines_)
    if (r.handle && !r.running) {
      // Destroying a coroutine while it executes is undefined behaviour, hence the check for
      // running ones.
      r.handle.destroy();
      r.handle = {};
    }
  routines_.clear();
  RemoveRoots(false, true);
  // Removal steps may have started new routines since the list was emptied above.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  systems_.clear();
  components_.clear();
  fixed_order_.clear();
  update_order_.clear();
  late_order_.clear();
  order_added_.clear();
  start_queue_.clear();
  graveyard_.clear();
  objects_.clear();
  resources_.clear();
  // A value whose destructor reads another static gets a fresh one, freed just after.
  auto statics = std::move(statics_);
  statics_.clear();
  statics.clear();
  statics_.clear();
  // If B was made while A was current, destroying B brings A back; when some other world was
  // current, that one stays.
  g_current = keep == this ? previous_current_ : keep;
}

World& World::Current() {
  if (!g_current) {
    // A component reached with no world running is a programming error: say where it happened
    // rather than hand out a hidden world whose state nobody owns.
    Log::Error("World::Current() called with no world; make an engine::World first");
#ifndef NDEBUG
    std::abort();
#else
    // Constructing the fallback sets g_current, so later calls return it without logging again.
    static World fallback;
    return fallback;
#endif
  }
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void* World::StaticSlot(const void* key, std::shared_ptr<void> (*make)()) {
  // References into an unordered_map survive rehashing, so `slot` stays valid even if make() asks
  // for other keys.
  auto& slot = statics_[key];
  if (!slot) slot = make();
  return slot.get();
}

void World::MakeCurrent() { g_current = this; }

// ---------------------------------------------------------------- walks

EngineWalk::EngineWalk() : world_(World::CurrentOrNull()) {
  if (world_) ++world_->walk_depth_;
}

EngineWalk::EngineWalk(World& world) : world_(&world) { ++world_->walk_depth_; }

EngineWalk::~EngineWalk() {
  // Uses the world counted at construction, even if another has become current since.
  if (world_) world_->EndWalk();
}

void World::EndWalk() {
  // The count drops before the other tests so that it stays balanced on every path: 2 to 1
  // returns, 1 to 0 goes on.
  if (--walk_depth_ > 0 || in_frame_ || running_loads_ || tearing_down_) return;
  if (scene_request_ && scene_request_->now) RunHeldLoads();
}

void World::AddSystemImpl(std::unique_ptr<WorldSystem> system) {
  systems_.push_back(std::move(system));
  // Stable, so systems of equal order keep the order they were added in.
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- finding

void World::TakeMoved(std::vector<GameObject*>& into) {
  into.clear();
  into.swap(moved_);
  // Transforms stamped with the old round no longer match, so their next change lists them again.
  ++moved_round_;
}

bool World::Findable(const Component& c, bool include_inactive) {
  if (c.removed_ || !c.owner_ || c.owner_->building_) return false;
  return include_inactive || c.owner_->activeInHierarchy();
}

GameObject* World::Find(const std::string& name) const {
  for (const auto& o : objects_)
    if (!o->IsReleased() && o->name_ == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const {
  for (const auto& o : objects_)
    if (!o->IsReleased() && o->tag_ == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (const auto& o : objects_)
    if (!o->IsReleased() && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
  return out;
}

}  // namespace engine

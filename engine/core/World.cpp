#include "engine/core/World.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/content/Content.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
World* g_current = nullptr;

// Removal steps that keep making new roots, and scenes that keep loading one another at once, are
// cut off here rather than looping for ever.
constexpr int kMaxRemovalPasses = 16;
constexpr int kMaxChainedLoads = 32;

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
      r.handle.destroy();
      r.handle = {};
    }
  routines_.clear();
  RemoveRoots(false, true);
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
    static World fallback;
    return fallback;
#endif
  }
  return *g_current;
}

World* World::CurrentOrNull() { return g_current; }

void* World::StaticSlot(const void* key, std::shared_ptr<void> (*make)()) {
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
  if (world_) world_->EndWalk();
}

void World::EndWalk() {
  if (--walk_depth_ > 0 || in_frame_ || running_loads_ || tearing_down_) return;
  if (scene_request_ && scene_request_->now) RunHeldLoads();
}

void World::AddSystemImpl(std::unique_ptr<WorldSystem> system) {
  systems_.push_back(std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(const std::string& name, GameObject* parent) {
  if (parent && parent->IsReleased()) {
    Log::Error("\"" + name + "\" made at the top: its parent \"" + parent->name() + "\" is gone");
    parent = nullptr;
  }
  auto object = std::make_shared<GameObject>(*this, name);
  object->creation_index_ = next_creation_index_++;
  objects_.push_back(object);
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
    raw->transform_.ParentChanged();
    // Made under a dying parent, it dies with it (in the same removal walk when that has begun).
    raw->destroy_marked_ = parent->destroy_marked_;
    raw->removing_ = parent->removing_;
  }
  return raw;
}

GameObject* World::CreateObject(const std::string& name, GameObject* parent) {
  GameObject* o = NewObject(name, parent);
  if (o->activeInHierarchy()) o->ever_active_ = true;
  return o;
}

void World::RegisterComponent(const std::shared_ptr<Component>& c) {
  c->creation_index_ = next_creation_index_++;
  ++findable_version_;
  components_.push_back(c);
  if (c->frame_steps_) order_added_.push_back(c.get());
}

void World::RunCreation(Component& c) {
  if (c.created_ || c.removing_ || c.removed_ || (c.owner_ && c.owner_->removing_)) return;
  EngineWalk walk(*this);
  c.created_ = true;
  c.OnCreate();
}

void World::EnableComponent(Component& c) {
  if (c.live_enabled_ || c.removing_ || c.removed_ || !c.created_ || (c.owner_ && c.owner_->removing_)) return;
  EngineWalk walk(*this);
  c.live_enabled_ = true;
  c.OnEnable();
  QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.live_enabled_) return;
  EngineWalk walk(*this);
  c.live_enabled_ = false;
  c.OnDisable();
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.start_queued_) return;
  c.start_queued_ = true;
  start_queue_.push_back(&c);
}

void World::CreateAndEnable(GameObject& object) {
  ++findable_version_;
  if (object.IsReleased() || object.removing_ || !object.activeInHierarchy()) return;
  EngineWalk walk(*this);
  object.ever_active_ = true;
  // Hooks may add components or children: walk copies.
  auto components = object.components_;
  for (auto& c : components) {
    if (c->removed_) continue;
    RunCreation(*c);
    // A creation step may have switched the object off again.
    if (!object.activeInHierarchy()) return;
    if (c->enabled_) EnableComponent(*c);
    if (!object.activeInHierarchy()) return;
  }
  auto children = object.children_;
  for (GameObject* child : children)
    if (child->parent_ == &object && child->active_self_) CreateAndEnable(*child);
}

void World::DisableTree(GameObject& object) {
  EngineWalk walk(*this);
  auto components = object.components_;
  for (auto& c : components) {
    DisableComponent(*c);
    StopRoutinesOf(*c);
  }
  auto children = object.children_;
  for (GameObject* child : children)
    if (child->parent_ == &object && child->active_self_) DisableTree(*child);
}

GameObject* World::Instantiate(const TemplateRef& tmpl, GameObject* parent) {
  EngineWalk walk(*this);
  GameObject* root = SceneBuilder::BuildTemplate(*this, tmpl.name, parent);
  if (!root) return nullptr;
  SceneBuilder::FinishBuild(*root);
  if (root->activeInHierarchy()) CreateAndEnable(*root);
  return root;
}

GameObject* World::Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
  EngineWalk walk(*this);
  GameObject* root = SceneBuilder::BuildTemplate(*this, tmpl.name, parent);
  if (!root) return nullptr;
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
  SceneBuilder::FinishBuild(*root);
  if (root->activeInHierarchy()) CreateAndEnable(*root);
  return root;
}

GameObject* World::Instantiate(const TemplateRef& tmpl, const glm::vec3& position, GameObject* parent) {
  EngineWalk walk(*this);
  GameObject* root = SceneBuilder::BuildTemplate(*this, tmpl.name, parent);
  if (!root) return nullptr;
  root->transform().SetPosition(position);
  SceneBuilder::FinishBuild(*root);
  if (root->activeInHierarchy()) CreateAndEnable(*root);
  return root;
}

GameObject* World::Instantiate(const std::string& template_name, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
  return Instantiate(TemplateRef{template_name}, position, rotation, parent);
}

void World::MarkDestroyed(GameObject& object) {
  object.destroy_marked_ = true;
  for (GameObject* child : object.children_) MarkDestroyed(*child);
}

void World::RefreshDestroyMarks(GameObject& object) {
  object.destroy_marked_ = object.destroy_self_ || (object.parent_ && object.parent_->destroy_marked_);
  for (GameObject* child : object.children_) RefreshDestroyMarks(*child);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->IsReleased()) return;
  if (delay > 0) {
    delayed_destroys_.push_back({object->weak_from_this(), object, true, time_.time + delay});
    return;
  }
  // Marked through a parent only, it still needs a place of its own in the queue: it may yet be
  // taken out from under that parent.
  if (object->destroy_self_) return;
  object->destroy_self_ = true;
  MarkDestroyed(*object);
  destroy_queue_.push_back(object);
}

void World::Destroy(Component* component, float delay) {
  if (!component || component->IsReleased()) return;
  if (delay > 0) {
    delayed_destroys_.push_back({component->weak_from_this(), component, false, time_.time + delay});
    return;
  }
  if (component->destroy_marked_) return;
  component->destroy_marked_ = true;
  component_destroy_queue_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || object->IsReleased() || object->removing_) return;
  EngineWalk walk(*this);
  object->destroy_self_ = true;
  MarkDestroyed(*object);
  RemoveObjectNow(*object);
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  object->root()->keep_across_loads_ = true;
}

void World::RemoveComponentNow(Component& c) {
  if (c.removing_ || c.removed_) return;
  EngineWalk walk(*this);
  c.removing_ = true;
  DisableComponent(c);
  StopRoutinesOf(c);
  for (auto& s : systems_) s->ComponentRemoved(c);
  if (c.created_) c.OnRemove();
  c.removed_ = true;
  if (c.owner_) c.owner_->found_.clear();
  c.MarkReleased();
  order_removed_ = true;
  released_since_compact_ = true;
}

namespace {
// Depth first, parents before children, in sibling order.
std::vector<GameObject*> TreeOf(GameObject& root) {
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&root};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    const auto& children = o->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return tree;
}
}  // namespace

void World::RemoveObjectNow(GameObject& object) {
  if (object.IsReleased() || object.removing_) return;
  EngineWalk walk(*this);
  // From here on nothing joins or leaves the tree, and what its steps make or add under it gets
  // no steps of its own.
  for (GameObject* o : TreeOf(object)) {
    o->removing_ = true;
    o->destroy_marked_ = true;
  }
  // Disable steps for the whole tree first, then removal steps, then the handles go empty.
  DisableTree(object);
  for (GameObject* o : TreeOf(object)) {
    auto components = o->components_;
    for (auto& c : components) RemoveComponentNow(*c);
  }
  // A second look takes what the removal steps added; it runs no game code, so it is the last.
  const std::vector<GameObject*> tree = TreeOf(object);
  for (GameObject* o : tree) {
    o->removing_ = true;
    o->destroy_marked_ = true;
    auto components = o->components_;
    for (auto& c : components) RemoveComponentNow(*c);
  }
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.transform_.ParentChanged();
  }
  for (GameObject* o : tree) {
    o->MarkReleased();
    graveyard_.push_back(o->shared_from_this());
  }
  released_since_compact_ = true;
}

void World::RemoveRoots(bool keep_kept, bool disable_all_first) {
  for (int pass = 0;; ++pass) {
    std::vector<std::weak_ptr<Referable>> roots;
    for (auto& o : objects_)
      if (!o->parent_ && !o->IsReleased() && !(keep_kept && o->keep_across_loads_)) roots.push_back(o);
    if (roots.empty()) return;
    if (pass == kMaxRemovalPasses) {
      Log::Error("Removal steps kept making new objects; " + std::to_string(roots.size()) + " left unremoved");
      return;
    }
    if (disable_all_first)
      for (auto& weak : roots)
        if (auto root = weak.lock(); root && !root->IsReleased())
          DisableTree(static_cast<GameObject&>(*root));
    for (auto& weak : roots)
      if (auto root = weak.lock(); root && !root->IsReleased()) {
        auto& o = static_cast<GameObject&>(*root);
        if (o.parent_) continue;  // moved under another root meanwhile: goes with that one
        o.destroy_self_ = true;
        MarkDestroyed(o);
        RemoveObjectNow(o);
      }
  }
}

void World::ProcessDestroys() {
  if (!delayed_destroys_.empty()) {
    auto due = std::move(delayed_destroys_);
    delayed_destroys_.clear();
    for (auto& d : due) {
      if (d.target.expired() || d.raw->IsReleased()) continue;
      if (time_.time + 1e-9 < d.at_time) {
        delayed_destroys_.push_back(d);
        continue;
      }
      if (d.is_object) Destroy(static_cast<GameObject*>(d.raw));
      else Destroy(static_cast<Component*>(d.raw));
    }
  }
  EngineWalk walk(*this);
  // Removal steps may destroy more; keep going until nothing is left.
  for (int guard = 0; guard < 64 && (!destroy_queue_.empty() || !component_destroy_queue_.empty()); ++guard) {
    auto components = std::move(component_destroy_queue_);
    component_destroy_queue_.clear();
    for (Component* c : components) {
      if (c->IsReleased()) continue;
      GameObject* owner = c->owner_;
      auto keep = c->shared_from_this();
      RemoveComponentNow(*c);
      if (owner) {
        auto& list = owner->components_;
        auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        if (it != list.end()) {
          graveyard_.push_back(*it);
          list.erase(it);
        }
      }
    }
    auto objects = std::move(destroy_queue_);
    destroy_queue_.clear();
    for (GameObject* o : objects) RemoveObjectNow(*o);
  }
}

void World::Compact(bool free_memory) {
  if (released_since_compact_) {
    std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->IsReleased(); });
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->IsReleased(); });
    std::erase_if(start_queue_, [](Component* c) { return c->IsReleased(); });
    released_since_compact_ = false;
  }
  if (OrderDirty()) RefreshOrder();
  if (free_memory && !graveyard_.empty()) {
    std::erase_if(moved_, [](const GameObject* o) { return o->IsReleased(); });
    graveyard_.clear();
  }
}

void World::TakeMoved(std::vector<GameObject*>& into) {
  into.clear();
  into.swap(moved_);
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

// ---------------------------------------------------------------- frame

// Components join in sorted batches merged into the lists, so a frame that adds a few components
// costs a pass over the lists rather than a sort of them.
void World::RefreshOrder() {
  auto released = [](const Component* c) { return c->removed_; };
  if (order_removed_) {
    std::erase_if(fixed_order_, released);
    std::erase_if(update_order_, released);
    std::erase_if(late_order_, released);
    order_removed_ = false;
  }
  if (order_added_.empty()) return;
  std::vector<Component*> added = std::move(order_added_);
  order_added_.clear();
  std::erase_if(added, released);
  for (Component* c : added) c->order_key_ = c->ExecutionOrder();
  auto before = [](const Component* a, const Component* b) {
    if (a->order_key_ != b->order_key_) return a->order_key_ < b->order_key_;
    return a->creation_index_ < b->creation_index_;
  };
  std::sort(added.begin(), added.end(), before);
  auto join = [&](std::vector<Component*>& order, uint8_t step) {
    const size_t old_size = order.size();
    for (Component* c : added)
      if (c->frame_steps_ & step) order.push_back(c);
    if (order.size() != old_size) std::inplace_merge(order.begin(), order.begin() + old_size, order.end(), before);
  };
  join(fixed_order_, Component::kFixedStep);
  join(update_order_, Component::kUpdateStep);
  join(late_order_, Component::kLateStep);
}

// The list is not copied: nothing changes it until the step is over (see RefreshOrder's callers).
template <void (Component::*Hook)()>
void World::RunFrameStep(const std::vector<Component*>& order) {
  const size_t count = order.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = order[i];
    if (c->started_ && c->isActiveAndEnabled()) (c->*Hook)();
  }
}

void World::Step(float unscaled_dt) {
  if (!(unscaled_dt >= 0) || !std::isfinite(unscaled_dt)) unscaled_dt = 0;
  in_frame_ = true;
  time_.frame_count += 1;
  time_.unscaled_delta_time = unscaled_dt;
  const float game_dt = std::min(unscaled_dt, time_.maximum_delta_time);
  time_.delta_time = game_dt * time_.time_scale;
  time_.unscaled_time += unscaled_dt;
  time_.time += time_.delta_time;
  if (headless_) time_.realtime_since_startup += unscaled_dt;

  for (auto& s : systems_) s->BeginFrame();

  // 1. first-frame steps of everything created up to the end of the last frame
  auto starting = std::move(start_queue_);
  start_queue_.clear();
  for (Component* c : starting) {
    c->start_queued_ = false;
    if (c->removed_ || c->started_) continue;
    if (c->isActiveAndEnabled()) {
      c->started_ = true;
      c->OnFirstFrame();
    }
  }

  // 2. fixed steps
  fixed_accumulator_ += time_.delta_time;
  for (int steps = 0; fixed_accumulator_ + 1e-7 >= time_.fixed_delta_time && steps < 8; ++steps) {
    fixed_accumulator_ -= time_.fixed_delta_time;
    time_.in_fixed_step = true;
    if (OrderDirty()) RefreshOrder();
    RunFrameStep<&Component::OnFixedUpdate>(fixed_order_);
    for (auto& s : systems_) s->FixedStep(time_.fixed_delta_time);
    time_.in_fixed_step = false;
  }
  if (fixed_accumulator_ > time_.fixed_delta_time) fixed_accumulator_ = 0;  // a hitch: drop what we cannot catch up

  // 3. updates
  if (OrderDirty()) RefreshOrder();
  RunFrameStep<&Component::OnUpdate>(update_order_);

  // 4. routines
  RunRoutines();

  // 5. late step and rendering
  if (OrderDirty()) RefreshOrder();
  RunFrameStep<&Component::OnLateUpdate>(late_order_);
  for (auto& s : systems_) s->Render();

  // 6. end of frame
  ProcessDestroys();
  Compact(walk_depth_ == 0);  // a Step run from inside a walk leaves the memory to a later frame
  in_frame_ = false;
  ProcessSceneRequests();
  for (auto& s : systems_) s->EndFrame();
}

void World::RunFrames(int frames, float dt) {
  for (int i = 0; i < frames && !quit_requested_; ++i) Step(dt);
}

// ---------------------------------------------------------------- routines

size_t World::routineCount() const {
  size_t n = 0;
  for (const auto& r : routines_) n += !r.stopped && r.handle && !r.handle.done();
  return n;
}

RoutineId World::StartRoutine(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  RoutineId id = next_routine_id_++;
  routines_.push_back({id, &owner, owner.weak_from_this(), routine.Release(), std::make_shared<bool>(false)});
  ResumeRoutine(routines_.size() - 1, true);
  return id;
}

std::shared_ptr<bool> World::AdoptRoutine(Component& owner, Routine::Handle handle) {
  auto finished = std::make_shared<bool>(false);
  if (!handle) {
    *finished = true;
    return finished;
  }
  routines_.push_back({next_routine_id_++, &owner, owner.weak_from_this(), handle, finished});
  ResumeRoutine(routines_.size() - 1, true);
  return finished;
}

void World::FinishRoutine(RoutineEntry& entry) {
  entry.stopped = true;
  *entry.finished = true;
  if (entry.handle && !entry.running) {
    entry.handle.destroy();
    entry.handle = {};
  }
}

void World::StopRoutine(RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id) FinishRoutine(r);
}

void World::StopRoutinesOf(const Component& owner) {
  for (auto& r : routines_)
    if (r.owner == &owner && !r.stopped) FinishRoutine(r);
}

void World::ResumeRoutine(size_t index, bool force) {
  RoutineEntry* e = &routines_[index];
  if (e->stopped || !e->handle) return;
  EngineWalk walk(*this);
  if (e->owner_alive.expired() || e->owner->IsReleased() || !e->owner->owner_ ||
      !e->owner->owner_->activeInHierarchy()) {
    FinishRoutine(*e);
    return;
  }
  if (!force) {
    auto& p = e->handle.promise();
    if (time_.frame_count < p.not_before_frame) return;
    if (p.ready && !p.ready()) return;
    e = &routines_[index];  // the condition may have started routines
    if (e->stopped || !e->handle) return;
  }
  Routine::Handle h = e->handle;
  Component* previous_owner = routine_owner_;
  routine_owner_ = e->owner;
  e->running = true;
  h.promise().ready = nullptr;
  h.resume();
  routine_owner_ = previous_owner;
  e = &routines_[index];  // the routine may have started others
  e->running = false;
  if (h.done() || e->stopped) {
    e->stopped = true;
    *e->finished = true;
    h.destroy();
    e->handle = {};
  }
}

void World::RunRoutines() {
  const size_t count = routines_.size();
  for (size_t i = 0; i < count && i < routines_.size(); ++i) ResumeRoutine(i, false);
  std::erase_if(routines_, [](const RoutineEntry& r) { return (r.stopped || !r.handle) && !r.running; });
}

// ---------------------------------------------------------------- scenes

bool World::SceneExists(const std::string& name) const { return Content::SceneExists(name); }

void World::LoadScene(const std::string& name) {
  if (tearing_down_) return;
  scene_request_ = SceneRequest{name, nullptr, false};
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->scene_ = name;
  if (!tearing_down_) scene_request_ = SceneRequest{name, op, false};
  return op;
}

bool World::LoadSceneNow(const std::string& name) {
  if (tearing_down_) return false;
  if (!Content::SceneExists(name)) {
    Log::Error("Scene \"" + name + "\" does not exist");
    return false;
  }
  std::optional<Json> json = Content::ReadScene(name);
  if (!json) {
    Log::Error("Scene \"" + name + "\" could not be read");
    return false;
  }
  if (in_frame_ || walk_depth_ > 0 || running_loads_) {
    if (in_frame_) Log::Warning("Scene \"" + name + "\" will load at the end of this frame");
    scene_request_ = SceneRequest{name, nullptr, true};
    return true;
  }
  scene_request_.reset();
  running_loads_ = true;
  DoLoadScene(name, std::move(json));
  running_loads_ = false;
  RunHeldLoads();
  return true;
}

void World::RunHeldLoads() {
  running_loads_ = true;
  for (int loads = 0; scene_request_ && scene_request_->now; ++loads) {
    const std::string name = scene_request_->scene;
    scene_request_.reset();
    if (loads == kMaxChainedLoads) {
      Log::Error("Scene \"" + name + "\" not loaded: scenes kept loading one another at once");
      break;
    }
    DoLoadScene(name);
  }
  running_loads_ = false;
}

void World::ProcessSceneRequests() {
  if (!scene_request_) return;
  if (SceneLoadOperation* op = scene_request_->op.get()) {
    // Loading takes a couple of frames so that a loading screen has something to show.
    op->frames_ += 1;
    op->progress_ = std::min(0.9f, 0.45f * op->frames_);
    if (op->progress_ < 0.9f || !op->allow_scene_activation) return;
  }
  SceneRequest due = std::move(*scene_request_);
  scene_request_.reset();
  running_loads_ = true;
  DoLoadScene(due.scene);
  running_loads_ = false;
  if (due.op) {
    due.op->progress_ = 1;
    due.op->done_ = true;
  }
  RunHeldLoads();
}

bool World::DoLoadScene(const std::string& name, std::optional<Json> json) {
  if (!json) {
    if (!Content::SceneExists(name)) {
      Log::Error("Scene \"" + name + "\" does not exist");
      return false;
    }
    json = Content::ReadScene(name);
    if (!json) {
      Log::Error("Scene \"" + name + "\" could not be read");
      return false;
    }
  }
  EngineWalk walk(*this);
  for (auto& s : systems_) s->SceneUnloading(active_scene_);
  ProcessDestroys();
  RemoveRoots(true, false);
  // Whoever called the load may still hold pointers to what it removed: the memory waits.
  Compact(false);
  active_scene_ = name;

  std::vector<GameObject*> roots = SceneBuilder::BuildScene(*this, *json, "scenes/" + name + ".json");
  for (GameObject* root : roots) SceneBuilder::FinishBuild(*root);
  for (GameObject* root : roots)
    if (!root->IsReleased() && root->activeInHierarchy()) CreateAndEnable(*root);
  for (auto& s : systems_) s->SceneLoaded(name);
  auto components = components_;
  for (auto& c : components)
    if (c->created_ && !c->removed_) c->OnSceneLoaded(name);
  onSceneLoaded.Invoke(name);
  return true;
}

}  // namespace engine

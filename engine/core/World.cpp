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
  previous_current_ = g_current;
  g_current = this;
  for (auto& factory : SystemFactories())
    if (auto system = factory(*this)) AddSystemImpl(std::move(system));
}

World::~World() {
  World* keep = g_current;
  g_current = this;
  // Every component gets its removal steps, so no static registry keeps a pointer into us.
  for (auto& r : routines_)
    if (r.handle && !r.running) {
      r.handle.destroy();
      r.handle = {};
    }
  routines_.clear();
  std::vector<GameObject*> roots;
  for (auto& o : objects_)
    if (!o->parent_ && !o->IsReleased()) roots.push_back(o.get());
  for (GameObject* root : roots) {
    DisableTree(*root);
  }
  for (GameObject* root : roots) RemoveObjectNow(*root);
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  systems_.clear();
  components_.clear();
  update_order_.clear();
  graveyard_.clear();
  objects_.clear();
  resources_.clear();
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

void World::MakeCurrent() { g_current = this; }

void World::AddSystemImpl(std::unique_ptr<WorldSystem> system) {
  systems_.push_back(std::move(system));
  std::stable_sort(systems_.begin(), systems_.end(),
                   [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
}

// ---------------------------------------------------------------- objects

GameObject* World::NewObject(const std::string& name, GameObject* parent) {
  auto object = std::make_shared<GameObject>(*this, name);
  object->creation_index_ = next_creation_index_++;
  objects_.push_back(object);
  GameObject* raw = object.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(raw);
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
  components_.push_back(c);
  update_order_dirty_ = true;
}

void World::RunCreation(Component& c) {
  if (c.created_ || c.removed_) return;
  c.created_ = true;
  c.OnCreate();
}

void World::EnableComponent(Component& c) {
  if (c.live_enabled_ || c.removed_ || !c.created_) return;
  c.live_enabled_ = true;
  c.OnEnable();
  QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.live_enabled_) return;
  c.live_enabled_ = false;
  c.OnDisable();
}

void World::QueueStart(Component& c) {
  if (c.started_ || c.start_queued_) return;
  c.start_queued_ = true;
  start_queue_.push_back(&c);
}

void World::CreateAndEnable(GameObject& object) {
  if (object.IsReleased() || !object.activeInHierarchy()) return;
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
  GameObject* root = SceneBuilder::BuildTemplate(*this, tmpl.name, parent);
  if (!root) return nullptr;
  SceneBuilder::FinishBuild(*root);
  if (root->activeInHierarchy()) CreateAndEnable(*root);
  return root;
}

GameObject* World::Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
  GameObject* root = SceneBuilder::BuildTemplate(*this, tmpl.name, parent);
  if (!root) return nullptr;
  root->transform().SetPosition(position);
  root->transform().SetRotation(rotation);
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

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->IsReleased()) return;
  if (delay > 0) {
    delayed_destroys_.push_back({object->weak_from_this(), object, true, time_.time + delay});
    return;
  }
  if (object->destroy_marked_) return;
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
  if (!object || object->IsReleased()) return;
  MarkDestroyed(*object);
  RemoveObjectNow(*object);
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  object->root()->keep_across_loads_ = true;
}

void World::RemoveComponentNow(Component& c) {
  if (c.removed_) return;
  DisableComponent(c);
  StopRoutinesOf(c);
  for (auto& s : systems_) s->ComponentRemoved(c);
  if (c.created_) c.OnRemove();
  c.removed_ = true;
  c.MarkReleased();
  update_order_dirty_ = true;
}

void World::RemoveObjectNow(GameObject& object) {
  if (object.IsReleased()) return;
  // Disable steps for the whole tree first, then removal steps, then the handles go empty.
  DisableTree(object);
  std::vector<GameObject*> tree;
  std::vector<GameObject*> stack{&object};
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    tree.push_back(o);
    for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
  }
  for (GameObject* o : tree) {
    o->destroy_marked_ = true;
    auto components = o->components_;
    for (auto& c : components) RemoveComponentNow(*c);
  }
  if (object.parent_) {
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
  }
  for (GameObject* o : tree) {
    o->MarkReleased();
    graveyard_.push_back(o->shared_from_this());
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

void World::Compact() {
  std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->IsReleased(); });
  std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->IsReleased(); });
  std::erase_if(start_queue_, [](Component* c) { return c->IsReleased(); });
  if (update_order_dirty_) SortUpdateOrder();
  graveyard_.clear();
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

void World::SortUpdateOrder() {
  update_order_.clear();
  update_order_.reserve(components_.size());
  for (auto& c : components_)
    if (!c->removed_) update_order_.push_back(c.get());
  std::stable_sort(update_order_.begin(), update_order_.end(), [](const Component* a, const Component* b) {
    int oa = a->ExecutionOrder(), ob = b->ExecutionOrder();
    if (oa != ob) return oa < ob;
    return a->creation_index_ < b->creation_index_;
  });
  update_order_dirty_ = false;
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
    if (update_order_dirty_) SortUpdateOrder();
    auto order = update_order_;
    for (Component* c : order)
      if (c->started_ && c->isActiveAndEnabled()) c->OnFixedUpdate();
    for (auto& s : systems_) s->FixedStep(time_.fixed_delta_time);
    time_.in_fixed_step = false;
  }
  if (fixed_accumulator_ > time_.fixed_delta_time) fixed_accumulator_ = 0;  // a hitch: drop what we cannot catch up

  // 3. updates
  if (update_order_dirty_) SortUpdateOrder();
  {
    auto order = update_order_;
    for (Component* c : order)
      if (c->started_ && c->isActiveAndEnabled()) c->OnUpdate();
  }

  // 4. routines
  RunRoutines();

  // 5. late step and rendering
  if (update_order_dirty_) SortUpdateOrder();
  {
    auto order = update_order_;
    for (Component* c : order)
      if (c->started_ && c->isActiveAndEnabled()) c->OnLateUpdate();
  }
  for (auto& s : systems_) s->Render();

  // 6. end of frame
  ProcessDestroys();
  Compact();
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

void World::LoadScene(const std::string& name) { requested_scene_ = name; }

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  op->scene_ = name;
  async_loads_.push_back(op);
  return op;
}

bool World::LoadSceneNow(const std::string& name) {
  if (!Content::SceneExists(name)) {
    Log::Error("Scene \"" + name + "\" does not exist");
    return false;
  }
  if (in_frame_) {
    Log::Warning("Scene \"" + name + "\" will load at the end of this frame");
    requested_scene_ = name;
    return true;
  }
  DoLoadScene(name);
  return true;
}

void World::ProcessSceneRequests() {
  std::string target;
  for (auto& op : async_loads_) {
    if (op->done_) continue;
    // Loading takes a couple of frames so that a loading screen has something to show.
    op->frames_ += 1;
    op->progress_ = std::min(0.9f, 0.45f * op->frames_);
    if (op->progress_ >= 0.9f && op->allowSceneActivation) target = op->scene_;
  }
  if (!requested_scene_.empty()) target = requested_scene_;
  requested_scene_.clear();
  if (target.empty()) return;
  if (!Content::SceneExists(target)) {
    Log::Error("Scene \"" + target + "\" does not exist");
  } else {
    DoLoadScene(target);
  }
  for (auto& op : async_loads_)
    if (op->scene_ == target && op->progress_ >= 0.9f) {
      op->progress_ = 1;
      op->done_ = true;
    }
  std::erase_if(async_loads_, [](const auto& op) { return op->done_; });
}

void World::DoLoadScene(const std::string& name) {
  auto json = Content::ReadScene(name);
  if (!json) {
    Log::Error("Scene \"" + name + "\" could not be read");
    return;
  }
  for (auto& s : systems_) s->SceneUnloading(active_scene_);
  ProcessDestroys();
  std::vector<GameObject*> old_roots;
  for (auto& o : objects_)
    if (!o->parent_ && !o->IsReleased() && !o->keep_across_loads_) old_roots.push_back(o.get());
  for (GameObject* root : old_roots) {
    MarkDestroyed(*root);
    RemoveObjectNow(*root);
  }
  Compact();
  async_loads_.erase(std::remove_if(async_loads_.begin(), async_loads_.end(),
                                    [&](const auto& op) { return op->scene_ != name && op->done_; }),
                     async_loads_.end());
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
}

}  // namespace engine

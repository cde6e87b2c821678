// The world's objects: creation, templates, destruction and the removal walks.
#include "engine/core/World.h"

#include <algorithm>

#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"

namespace engine {
namespace {
// Removal steps that keep making new roots are cut off here rather than looping for ever.
constexpr int kMaxRemovalPasses = 16;
}  // namespace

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
    // The link is set in both directions before ParentChanged, so the transform sees the new
    // parent.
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
  // Objects and components draw on one counter, so indices give a single creation order, which
  // RefreshOrder uses to break ties.
  c->creation_index_ = next_creation_index_++;
  ++findable_version_;
  components_.push_back(c);
  if (c->frame_steps_) order_added_.push_back(c.get());
}

void World::RunCreation(Component& c) {
  if (c.created_ || c.removing_ || c.removed_ || (c.owner_ && c.owner_->removing_)) return;
  EngineWalk walk(*this);
  // Set before the hook, so a nested call during OnCreate returns at the guard and the hook runs
  // at most once.
  c.created_ = true;
  c.OnCreate();
}

void World::EnableComponent(Component& c) {
  // live_enabled_ records that OnEnable has run without a matching OnDisable, while enabled_ is
  // the component's own setting. Requiring created_ keeps OnEnable from coming before OnCreate.
  if (c.live_enabled_ || c.removing_ || c.removed_ || !c.created_ || (c.owner_ && c.owner_->removing_)) return;
  EngineWalk walk(*this);
  c.live_enabled_ = true;
  c.OnEnable();
  // Queued even if OnEnable has switched the component off again; Step checks its state when it
  // takes the queue.
  QueueStart(c);
}

void World::DisableComponent(Component& c) {
  if (!c.live_enabled_) return;
  EngineWalk walk(*this);
  // Cleared before the hook so that a disable triggered from inside OnDisable does not call it a
  // second time.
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
    // A component whose own switch is off still gets its creation step, but not OnEnable or a
    // place in the start queue.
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
    // Routines stop along with the disable steps, even for a component that was already disabled.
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
  // Hooks run only once the whole tree is built and finished, so a creation step can look up any
  // part of it. Under an inactive parent no hook runs here.
  if (root->activeInHierarchy()) CreateAndEnable(*root);
  return root;
}

GameObject* World::Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent) {
  EngineWalk walk(*this);
  GameObject* root = SceneBuilder::BuildTemplate(*this, tmpl.name, parent);
  if (!root) return nullptr;
  // The placement comes before FinishBuild and the hooks, so creation steps already see the final
  // position and rotation.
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
  // The rotation is left as the template built it.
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
  // An object marked only through its parent loses the mark once it hangs under an unmarked one,
  // while one destroyed in its own right keeps it. The parent is settled before its children
  // because they read its mark.
  object.destroy_marked_ = object.destroy_self_ || (object.parent_ && object.parent_->destroy_marked_);
  for (GameObject* child : object.children_) RefreshDestroyMarks(*child);
}

void World::Destroy(GameObject* object, float delay) {
  if (!object || object->IsReleased()) return;
  if (delay > 0) {
    // Nothing is marked until the delay is over. The due time is in scaled game time: a delay of 2
    // asked for at time 10 falls due at 12, and does not come closer while the time scale is 0.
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
  // The mark doubles as the guard against a second place in the queue.
  if (component->destroy_marked_) return;
  component->destroy_marked_ = true;
  component_destroy_queue_.push_back(component);
}

void World::DestroyImmediate(GameObject* object) {
  if (!object || object->IsReleased() || object->removing_) return;
  EngineWalk walk(*this);
  // The object may also be waiting in destroy_queue_; when its turn comes there, RemoveObjectNow
  // finds it released and returns.
  object->destroy_self_ = true;
  MarkDestroyed(*object);
  RemoveObjectNow(*object);
}

void World::KeepAcrossLoads(GameObject* object) {
  if (!object) return;
  // The flag goes on the root because RemoveRoots looks only at roots, so the whole tree around
  // the object is kept.
  object->root()->keep_across_loads_ = true;
}

void World::RemoveComponentNow(Component& c) {
  if (c.removing_ || c.removed_) return;
  EngineWalk walk(*this);
  // Raised before any hook runs, so that OnDisable or OnRemove cannot bring the component back
  // through EnableComponent and a nested removal returns at once.
  c.removing_ = true;
  DisableComponent(c);
  StopRoutinesOf(c);
  for (auto& s : systems_) s->ComponentRemoved(c);
  // OnRemove pairs with OnCreate: a component that never had its creation step gets no removal
  // step.
  if (c.created_) c.OnRemove();
  c.removed_ = true;
  if (c.owner_) c.owner_->found_.clear();
  c.MarkReleased();
  // Only flags are raised here. The order lists are purged later, by RefreshOrder, so a removal in
  // the middle of a frame step does not change the list being walked.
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
    // Pushed in reverse because the stack hands back the last one first: for children A and B, B
    // goes in before A, so A and all below it come out before B.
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
    // A copy, since a removal step may add components to the object and so change the list under
    // the loop.
    auto components = o->components_;
    for (auto& c : components) RemoveComponentNow(*c);
  }
  // A second look takes what the removal steps added; it runs no game code, so it is the last.
  const std::vector<GameObject*> tree = TreeOf(object);
  for (GameObject* o : tree) {
    o->removing_ = true;
    o->destroy_marked_ = true;
    auto components = o->components_;
    // Components already dealt with return at the guard. Those added during removal were refused
    // their creation step by the removing_ flag, so OnRemove is not called for them.
    for (auto& c : components) RemoveComponentNow(*c);
  }
  if (object.parent_) {
    // Only the root is unhooked from outside; links within the tree stay, as all of it goes
    // together.
    std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.transform_.ParentChanged();
  }
  for (GameObject* o : tree) {
    // Released only after every step in the tree has run, so a removal step can still reach its
    // neighbours. The graveyard then keeps the memory for raw pointers still in use, until Compact
    // clears it.
    o->MarkReleased();
    graveyard_.push_back(o->shared_from_this());
  }
  released_since_compact_ = true;
}

void World::RemoveRoots(bool keep_kept, bool disable_all_first) {
  for (int pass = 0;; ++pass) {
    // Weak pointers, because the steps of one root may remove another before its turn.
    std::vector<std::weak_ptr<Referable>> roots;
    for (auto& o : objects_)
      if (!o->parent_ && !o->IsReleased() && !(keep_kept && o->keep_across_loads_)) roots.push_back(o);
    if (roots.empty()) return;
    // Passes 0 to 15 remove what they find; the next only counts and reports what is left.
    if (pass == kMaxRemovalPasses) {
      Log::Error("Removal steps kept making new objects; " + std::to_string(roots.size()) + " left unremoved");
      return;
    }
    // On this path every root is disabled before the first is removed, so no removal step runs
    // while another of these trees is still enabled.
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
    // The list is moved out and rebuilt, and entries not yet due go back into the emptied member.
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
          // Handed to the graveyard before it leaves the owner's list, so raw pointers to the
          // component hold until Compact frees it.
          graveyard_.push_back(*it);
          list.erase(it);
        }
      }
    }
    auto objects = std::move(destroy_queue_);
    destroy_queue_.clear();
    // If a parent and its child were both queued, removing the parent releases the child too, and
    // the child's own turn does nothing.
    for (GameObject* o : objects) RemoveObjectNow(*o);
  }
}

void World::Compact(bool free_memory) {
  if (released_since_compact_) {
    std::erase_if(components_, [](const std::shared_ptr<Component>& c) { return c->IsReleased(); });
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return o->IsReleased(); });
    // These are raw pointers, so they have to go before the graveyard is cleared below.
    std::erase_if(start_queue_, [](Component* c) { return c->IsReleased(); });
    released_since_compact_ = false;
  }
  // This must also come before the clear, since RefreshOrder reads removed_ through the raw
  // pointers it is about to drop.
  if (OrderDirty()) RefreshOrder();
  if (free_memory && !graveyard_.empty()) {
    // The test reads each object, so it too has to run while the graveyard still holds them.
    std::erase_if(moved_, [](const GameObject* o) { return o->IsReleased(); });
    graveyard_.clear();
  }
}

}  // namespace engine

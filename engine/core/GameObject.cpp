/*
 * Carries out changes to a scene object's place in the hierarchy, its activity and its components.
 * SetActive and SetParent read activeInHierarchy before and after the change and start lifecycle
 * steps only when the answer differs, so these follow the effective state and not the flag. Both
 * ways of adding a component end in Attach, which registers it before its steps run. Parent and
 * child links are plain pointers and must change together on both sides.
 */
#include "engine/core/GameObject.h"

#include "engine/core/EngineWalk.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::StampType(Reflected& object, const TypeInfo* info) {
  TypeRegistry::Stamp(object, info);
}

void GameObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    Log::Warning("Layer " + std::to_string(layer) + " out of range on \"" + name_ + "\"");
    return;
  }
  layer_ = layer;
}

void GameObject::SetStatic(bool s) {
  if (s == static_) return;
  static_ = s;
  transform_.Changed();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->active_self_) return false;
  return !building_;
}

void GameObject::SetActive(bool active) {
  if (active == active_self_) return;
  EngineWalk walk(world_);
  const bool was = activeInHierarchy();
  active_self_ = active;
  const bool now = activeInHierarchy();
  // Under an inactive parent both answers are false: the flag is stored but no steps run.
  if (was == now || IsReleased()) return;
  if (now) world_.CreateAndEnable(*this);
  else world_.DisableTree(*this);
}

void GameObject::SetParent(GameObject* parent, bool keep_world) {
  if (parent == parent_ || parent == this) return;
  // A cycle would leave the walks up parent_ in activeInHierarchy, root and Path without an end.
  if (parent && parent->IsChildOf(this)) {
    Log::Warning("\"" + name_ + "\" cannot become a child of its own descendant");
    return;
  }
  // The removal walk of a tree releases what it collected; nothing may leave or join it meanwhile.
  if (removing_ || IsReleased()) {
    Log::Error("\"" + name_ + "\" is being removed and cannot change parent");
    return;
  }
  if (parent && (parent->removing_ || parent->IsReleased())) {
    Log::Error("\"" + name_ + "\" cannot move under \"" + parent->name_ + "\", which is being removed");
    return;
  }
  EngineWalk walk(world_);
  // The world pose is read while the old parent still applies; after the switch the same local
  // values could give another one.
  const glm::vec3 pos = transform_.position();
  const glm::quat rot = transform_.rotation();
  const glm::vec3 scale = transform_.lossyScale();
  const bool was = activeInHierarchy();
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  transform_.ParentChanged();
  world_.RefreshDestroyMarks(*this);
  if (keep_world) {
    transform_.SetPosition(pos);
    transform_.SetRotation(rot);
    glm::vec3 ps = parent_ ? parent_->transform_.lossyScale() : glm::vec3(1);
    // World scale 6 under a parent scale of 2 gives local scale 3. An axis where the parent's
    // scale is 0 cannot be divided and takes the world scale as it is.
    transform_.SetLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                                       ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  // Asked after the pose is restored, so that creation and enable steps find the object in its
  // final place.
  const bool now = activeInHierarchy();
  if (was != now) {
    if (now) world_.CreateAndEnable(*this);
    else world_.DisableTree(*this);
  }
}

GameObject* GameObject::GetChild(int index) const {
  return index >= 0 && index < childCount() ? children_[index] : nullptr;
}

int GameObject::GetSiblingIndex() const {
  if (parent_) {
    const auto& siblings = parent_->children_;
    for (size_t i = 0; i < siblings.size(); ++i)
      if (siblings[i] == this) return static_cast<int>(i);
    return 0;
  }
  // A root has no sibling list; its index is its rank among the unreleased parentless objects, in
  // the World's order.
  int index = 0;
  for (const auto& o : world_.objects()) {
    if (o.get() == this) return index;
    if (!o->parent_ && !o->IsReleased()) ++index;
  }
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  std::erase(siblings, this);
  // Counted without this object, which is already out: moving A to 1 in A, B, C gives B, A, C. Too
  // large an index puts it last.
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
}

GameObject* GameObject::FindChild(const std::string& path) const {
  const GameObject* current = this;
  size_t start = 0;
  while (current && start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (!part.empty() && part != ".") {
      const GameObject* next = nullptr;
      // The first live match is final: if two children are named A and only the second has a B,
      // "A/B" finds nothing.
      for (GameObject* c : current->children_)
        if (c->name_ == part && !c->IsReleased()) {
          next = c;
          break;
        }
      current = next;
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return const_cast<GameObject*>(current);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_)
    if (o == ancestor) return true;
  return false;
}

std::string GameObject::Path() const { return parent_ ? parent_->Path() + "/" + name_ : name_; }

Component* GameObject::AddComponent(const std::string& type_name) {
  auto made = TypeRegistry::Create(type_name);
  auto component = std::dynamic_pointer_cast<Component>(made);
  if (!component) {
    Log::Warning("Unknown component type \"" + type_name + "\" on \"" + name_ + "\"");
    return nullptr;
  }
  Component* raw = component.get();
  Attach(std::move(component));
  return raw;
}

void GameObject::Attach(std::shared_ptr<Component> component) {
  EngineWalk walk(world_);
  component->owner_ = this;
  components_.push_back(component);
  // Remembered misses must go too, or a kind looked up earlier would go on answering nullptr.
  found_.clear();
  world_.RegisterComponent(component);
  // On an object already gone it is gone too; on one being removed, the removal walk takes it.
  if (IsReleased()) {
    world_.RemoveComponentNow(*component);
    return;
  }
  if (!building_ && !removing_ && activeInHierarchy()) {
    world_.RunCreation(*component);
    // The creation steps may have disabled or removed the component, so both flags are read after
    // them.
    if (component->enabled_ && !component->removed_) world_.EnableComponent(*component);
  }
}

}  // namespace engine

#pragma once
// A scene object: name, tag, layer, activity, a place in the hierarchy, a transform and an ordered
// list of components. Objects are owned by the World; hold them through Ref<GameObject>.
#include <algorithm>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

class GameObject : public Referable {
 public:
  GameObject(World& world, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject() override;

  World& world() const { return world_; }
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  // 0..31; see Layers.h for names.
  int layer() const { return layer_; }
  void SetLayer(int layer);
  // Static objects are part of the baked world (navigation, static colliders). A change lists the
  // object as moved (World::TakeMoved), since physics keeps static colliders apart.
  bool isStatic() const { return static_; }
  void SetStatic(bool s);

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const;
  // Activating runs creation and enable steps of newly active components; deactivating runs
  // disable steps and ends the routines of this object and its children.
  void SetActive(bool active);

  // True from the Destroy call on (of this object or of a parent); the object stays usable until
  // the end of the frame. Taken out from under a destroyed parent, an object that was not
  // destroyed itself lives on; made or placed under one, it goes with it.
  bool IsDestroyed() const { return destroy_marked_; }

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  GameObject* parent() const { return parent_; }
  // Keeps the world position, rotation and scale unless `keep_world` is false. Refused (with an
  // error) once the removal steps of this object or of the new parent have begun.
  void SetParent(GameObject* parent, bool keep_world = true);
  const std::vector<GameObject*>& children() const { return children_; }
  int childCount() const { return static_cast<int>(children_.size()); }
  GameObject* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  GameObject* FindChild(const std::string& path) const;  // "A/B" below this object
  GameObject* root();
  bool IsChildOf(const GameObject* ancestor) const;
  // "Root/Child/Grandchild".
  std::string Path() const;

  // Adds a component; its creation (and enable) steps run at once when the object is active.
  // Added while the object's removal steps run, it gets no steps and goes with the object.
  template <class T>
  T* AddComponent() {
    auto c = std::make_shared<T>();
    if (const TypeInfo* info = TypeRegistry::Of<T>()) StampType(*c, info);
    Component::StampMade(*c);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  // By registered type name; nullptr for an unknown name.
  Component* AddComponent(const std::string& type_name);

  // The first live component that is a T. Answers are kept per kind until a component is added
  // or removed here: the game asks the same few kinds of the same objects every frame, and a
  // cast that misses costs a walk of the component's class tree.
  template <class T>
  T* GetComponent() const {
    const std::type_info* kind = &typeid(T);
    for (const FoundComponent& known : found_)
      if (known.kind == kind) return static_cast<T*>(known.component);
    T* found = nullptr;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          break;
        }
    found_.push_back({kind, const_cast<void*>(static_cast<const void*>(found))});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  // Self first, then children depth-first in sibling order.
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const {
    if (!include_inactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (GameObject* child : children_)
      if (T* t = child->GetComponentInChildren<T>(include_inactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<T*> out;
    CollectInChildren(out, include_inactive);
    return out;
  }
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

 private:
  friend class World;
  friend class Component;
  friend class SceneBuilder;
  void Attach(std::shared_ptr<Component> component);
  static void StampType(Reflected& object, const TypeInfo* info);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
      if (!c->removed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (GameObject* child : children_) child->CollectInChildren(out, include_inactive);
  }

  // What every frame reads (activeInHierarchy) comes first, to share a cache line.
  World& world_;
  GameObject* parent_ = nullptr;
  int layer_ = 0;
  bool static_ = false;
  bool active_self_ = true;
  bool ever_active_ = false;  // creation steps have run for the components present then
  bool destroy_marked_ = false;  // destroyed itself or under a destroyed parent
  bool destroy_self_ = false;    // Destroy was called on this object
  bool removing_ = false;        // its removal steps have begun: nothing new gets steps here
  bool keep_across_loads_ = false;
  bool building_ = false;  // being filled from content; no lifecycle steps yet
  std::string name_;
  std::string tag_ = "Untagged";
  uint64_t creation_index_ = 0;
  Transform transform_;
  // GetComponent's answers, cast to their kind; misses too.
  struct FoundComponent {
    const std::type_info* kind;
    void* component;
  };
  mutable std::vector<FoundComponent> found_;
  std::vector<GameObject*> children_;
  std::vector<std::shared_ptr<Component>> components_;
};

template <class T>
T* Component::GetComponent() const {
  return owner_ ? owner_->GetComponent<T>() : nullptr;
}

template <class T>
T* RefTargetOn(GameObject* object) {
  if constexpr (std::is_same_v<T, GameObject>) return object;
  else return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace engine

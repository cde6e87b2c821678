#pragma once
// The base of every behaviour attached to a scene object. The engine calls the hooks below in
// the order written down in docs/ARCHITECTURE.md ("Object lifecycle"); in short:
//   OnCreate       once, when the object first becomes active in the hierarchy (even if this
//                  component is disabled)
//   OnEnable       after creation, each time the component is enabled and its object active
//   OnSceneLoaded  after the creation and enable steps of a newly loaded scene
//   OnFirstFrame   once, at the start of the frame after creation, before the first update,
//                  only while enabled
//   OnUpdate / OnLateUpdate / OnFixedUpdate   each frame / after every update / each fixed step
//   OnDisable      when disabled, deactivated or destroyed
//   OnRemove       when the component (or its object) is destroyed, after OnDisable
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

class Component : public Reflected {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  const std::string& name() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, object active in the hierarchy, created and not destroyed.
  bool isActiveAndEnabled() const;
  bool created() const { return created_; }
  // Creation counter across the whole run: the stable tie-break of the update order.
  uint64_t creation_index() const { return creation_index_; }

  // Lower runs earlier in every per-frame step; controllers run first.
  virtual int ExecutionOrder() const { return 0; }

  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnSceneLoaded(const std::string& scene) {}
  virtual void OnFirstFrame() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnFixedUpdate() {}
  virtual void OnRemove() {}

  // Physics callbacks, raised by the physics system after a fixed step.
  virtual void OnTriggerEnter(Collider& other) {}
  virtual void OnTriggerExit(Collider& other) {}
  virtual void OnCollisionEnter(const Collision& collision) {}

  // Runs the routine at once up to its first wait; refused (with a warning) while the object is
  // inactive. Returns 0 when refused or when the routine finished at once.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Sibling look-ups (the owner's components).
  template <class T>
  T* GetComponent() const;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("enabled", &Component::enabled_);
  }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;  // the owner outlives its components
  bool enabled_ = true;
  bool created_ = false;
  bool live_enabled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool start_queued_ = false;
  bool removed_ = false;
  bool destroy_marked_ = false;
  uint64_t creation_index_ = 0;
};

}  // namespace engine

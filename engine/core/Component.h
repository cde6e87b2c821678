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
#include <type_traits>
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
  uint64_t creationIndex() const { return creation_index_; }

  // Lower runs earlier in every per-frame step; controllers run first. Read once, when the
  // component first takes its place in the frame's order.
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

  // Which of the per-frame steps (fixed, update, late) a type has, so that the frame only visits
  // components with something to do. Found from the exact type when it is made (AddComponent and
  // the type registry); a component made any other way is visited for all three.
  enum FrameStep : uint8_t { kFixedStep = 1, kUpdateStep = 2, kLateStep = 4, kAllFrameSteps = 7 };
  template <class T>
  static constexpr uint8_t FrameStepsOf();
  template <class T>
  static void StampMade(T& made) {
    static_cast<Component&>(made).frame_steps_ = FrameStepsOf<T>();
  }
  uint8_t frameSteps() const { return frame_steps_; }

 private:
  friend class GameObject;
  friend class World;
  GameObject* owner_ = nullptr;  // the owner outlives its components
  bool enabled_ = true;
  bool created_ = false;
  bool live_enabled_ = false;  // OnEnable ran and OnDisable has not
  bool started_ = false;
  bool start_queued_ = false;
  bool removing_ = false;  // its disable and removal steps have begun
  bool removed_ = false;
  bool destroy_marked_ = false;
  uint8_t frame_steps_ = kAllFrameSteps;
  int order_key_ = 0;  // ExecutionOrder() as it was when the component joined the frame's order
  uint64_t creation_index_ = 0;
};

namespace detail {
// True unless `&T::Hook` is exactly the base's do-nothing step. A hook the type declares
// private or overloads cannot be inspected and counts as present.
#define ENGINE_FRAME_STEP_TRAIT(Trait, Hook)                                                        \
  template <class T, class = void>                                                                 \
  struct Trait : std::true_type {};                                                                \
  template <class T>                                                                               \
  struct Trait<T, std::void_t<decltype(&T::Hook)>>                                                 \
      : std::bool_constant<!std::is_same_v<decltype(&T::Hook), void (Component::*)()>> {};
ENGINE_FRAME_STEP_TRAIT(HasFixedUpdate, OnFixedUpdate)
ENGINE_FRAME_STEP_TRAIT(HasUpdate, OnUpdate)
ENGINE_FRAME_STEP_TRAIT(HasLateUpdate, OnLateUpdate)
#undef ENGINE_FRAME_STEP_TRAIT
}  // namespace detail

template <class T>
constexpr uint8_t Component::FrameStepsOf() {
  return (detail::HasFixedUpdate<T>::value ? kFixedStep : 0) | (detail::HasUpdate<T>::value ? kUpdateStep : 0) |
         (detail::HasLateUpdate<T>::value ? kLateStep : 0);
}

}  // namespace engine

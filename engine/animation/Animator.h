#pragma once
// Plays an AnimatorController on its object: holds the parameters, moves between states,
// drives the clips' transform motion and sends their events to the object's components by
// method name. It updates after the components' own updates of the frame (a high execution
// order), so parameters set in an update take effect the same frame. Speed 0 freezes it;
// disabled, it does nothing. Setting a parameter the controller does not have logs one warning
// per name and changes nothing.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {

class Animator : public Component {
 public:
  std::shared_ptr<AnimatorController> controller;
  float speed = 1.0f;
  bool apply_motion = true;  // false: states, parameters and events only

  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  void SetBool(const std::string& name, bool value);
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;
  bool GetBool(const std::string& name) const;  // triggers read as set or not
  bool HasParameter(const std::string& name) const;

  // Jumps to a state at once (no cross-fade), at a fraction of its clip.
  void Play(const std::string& state, float normalized_time);
  void Play(const std::string& state) { Play(state, 0); }
  // "" before the controller has a state.
  const std::string& currentState() const;
  bool IsInState(const std::string& state) const { return currentState() == state; }
  // Played length of the current state, in clip lengths (1.5: one and a half times through).
  float normalizedTime() const;
  bool IsInTransition() const {
    EnsureBound();
    return transitioning_;
  }
  const std::string& nextState() const;

  // Moves time on by `dt` seconds (before speed): the frame update calls it with the frame time.
  void Advance(float dt);

  int ExecutionOrder() const override { return 10000; }
  void OnCreate() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Component::Describe(t);
    t.Field("controller", &Animator::controller);
    t.Field("speed", &Animator::speed);
    t.Field("apply_motion", &Animator::apply_motion);
    t.Method("SetTrigger", &Animator::SetTrigger);
    t.Method("ResetTrigger", &Animator::ResetTrigger);
    t.template Method<Animator, const std::string&>("Play", &Animator::Play);
  }

 private:
  struct Param {
    std::string name;
    AnimatorParameterType type;
    float f = 0;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    const AnimatorState* state = nullptr;
    float time = 0;      // seconds into the clip, not wrapped
    bool fresh = false;  // events at the entry time still fire
  };
  struct Target {
    std::string path;
    AnimatedProperty property;
    Ref<GameObject> object;
    glm::vec3 offset{0.0f};  // additive offset applied now (Euler degrees for rotations)
    bool additive = true;
  };

  Param* Find(const std::string& name, AnimatorParameterType type, bool any_type = false);
  const Param* Find(const std::string& name) const;
  void Bind();
  // Getters bind a controller set after creation too.
  void EnsureBound() const { const_cast<Animator*>(this)->Bind(); }
  bool Holds(const AnimatorTransition& t) const;
  bool TryTransitions();
  void Enter(Playing& p, const std::string& state, float normalized);
  float StateSpeed(const AnimatorState& s) const;
  // Advances one playing state and fires its events; false when an event changed the animator.
  bool Step(Playing& p, float dt);
  void FireEvents(const AnimationClip& clip, float from, float to);
  void ApplyMotion();

  const AnimatorController* bound_ = nullptr;
  std::vector<Param> params_;
  Playing current_, next_;
  bool transitioning_ = false;
  float fade_elapsed_ = 0, fade_duration_ = 0;
  uint64_t generation_ = 0;  // bumped by every jump, so events can tell
  std::vector<Target> targets_;
  std::set<std::string> warned_;
};

}  // namespace engine

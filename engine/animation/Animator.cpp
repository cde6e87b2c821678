/*
 * Plays an AnimatorController's states on an object: parameters drive transitions, states advance
 * their clips, and clips send events and move transforms. Advance is the frame's path: bind the
 * controller, try transitions, step the current state (and the next one during a fade), then apply
 * motion. Event handlers may switch the state or remove the object in mid-step, so `generation_`
 * and a Ref to the animator are checked after handlers run. Additive motion remembers the offset
 * it last applied, so that it can be taken out again.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

ENGINE_REGISTER_TYPE(AnimationClip, "AnimationClip");
ENGINE_REGISTER_TYPE(AnimatorController, "AnimatorController");
ENGINE_REGISTER_TYPE(Animator, "Animator");

namespace {
constexpr const char* kAnyState = "Any";
// currentState and nextState return references, so "no state" needs a string that outlives the
// call.
const std::string kNone;

glm::quat Euler(const glm::vec3& degrees) { return QuatFromEuler(degrees); }

glm::vec3 Neutral(AnimatedProperty p) { return p == AnimatedProperty::Scale ? glm::vec3(1) : glm::vec3(0); }

// The first match wins, so a second curve for the same path and property in one clip has no
// effect. A null clip has no curves.
const AnimationCurve* CurveOf(const AnimationClip* clip, const std::string& path, AnimatedProperty p) {
  if (!clip) return nullptr;
  for (const auto& c : clip->curves)
    if (c.path == path && c.property == p) return &c;
  return nullptr;
}

float ClipTime(const AnimationClip& clip, float t) {
  if (clip.length <= 0) return 0;
  if (clip.loop) {
    // fmod keeps the sign of `t`, so negative time is shifted up by one length: with length 2, 5
    // gives 1 and -0.5 gives 1.5.
    float w = std::fmod(t, clip.length);
    return w < 0 ? w + clip.length : w;
  }
  return std::clamp(t, 0.0f, clip.length);
}
}  // namespace

// ---------------------------------------------------------------- content

glm::vec3 AnimationCurve::Sample(float time) const {
  if (keys.empty()) return Neutral(property);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    const AnimationKey& a = keys[i - 1];
    const AnimationKey& b = keys[i];
    if (time > b.time) continue;
    float span = b.time - a.time;
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    // Smoothstep, flat at both keys. For keys 0 at 0 s and 40 at 0.5 s, time 0.125 gives f = 0.25,
    // eased to 0.15625, so the value is 6.25 instead of 10.
    if (smooth) f = f * f * (3 - 2 * f);
    return glm::mix(a.value, b.value, f);
  }
  return keys.back().value;
}

// The result points into `states`, and Playing holds on to it, so the list must not be changed
// while an animator is playing it.
const AnimatorState* AnimatorController::FindState(const std::string& name) const {
  for (const auto& s : states)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(const std::string& name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

// ---------------------------------------------------------------- parameters

void Animator::Bind() {
  // Cheap when nothing changed, so it can be called at the head of other methods. A different
  // controller resets parameters and states; `targets_` is kept, so ApplyMotion can still take out
  // offsets left by the old one.
  if (bound_ == controller.get()) return;
  bound_ = controller.get();
  params_.clear();
  current_ = next_ = Playing{};
  transitioning_ = false;
  if (!bound_) return;
  for (const auto& p : bound_->parameters)
    params_.push_back({p.name, p.type, p.default_float, p.default_int, p.default_bool});
  if (!bound_->states.empty()) {
    const std::string& first = bound_->default_state.empty() ? bound_->states.front().name : bound_->default_state;
    // A default state name that matches nothing falls back to the first state.
    Enter(current_, bound_->FindState(first) ? first : bound_->states.front().name, 0);
  }
}

// A parameter of another type counts as missing unless `any_type` is set. `warned_` limits the
// warning to once per name, since setters are often called every frame.
Animator::Param* Animator::Find(const std::string& name, AnimatorParameterType type, bool any_type) {
  Bind();
  for (Param& p : params_)
    if (p.name == name && (any_type || p.type == type)) return &p;
  if (warned_.insert(name).second)
    Log::Warning("Animator on \"" + gameObject().name() + "\": no parameter \"" + name + "\"");
  return nullptr;
}

const Animator::Param* Animator::Find(const std::string& name) const {
  EnsureBound();
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetFloat(const std::string& name, float v) {
  if (Param* p = Find(name, AnimatorParameterType::Float)) p->f = v;
}
void Animator::SetInteger(const std::string& name, int v) {
  if (Param* p = Find(name, AnimatorParameterType::Int)) p->i = v;
}
void Animator::SetBool(const std::string& name, bool v) {
  if (Param* p = Find(name, AnimatorParameterType::Bool)) p->b = v;
}
void Animator::SetTrigger(const std::string& name) {
  // A trigger is a stored bool that stays set until a transition using it is taken or ResetTrigger
  // clears it.
  if (Param* p = Find(name, AnimatorParameterType::Trigger)) p->b = true;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = Find(name, AnimatorParameterType::Trigger)) p->b = false;
}
float Animator::GetFloat(const std::string& name) const {
  const Param* p = Find(name);
  return p ? p->f : 0.0f;
}
int Animator::GetInteger(const std::string& name) const {
  const Param* p = Find(name);
  return p ? p->i : 0;
}
bool Animator::GetBool(const std::string& name) const {
  const Param* p = Find(name);
  return p && p->b;
}
bool Animator::HasParameter(const std::string& name) const { return Find(name) != nullptr; }

// ---------------------------------------------------------------- states

void Animator::Enter(Playing& p, const std::string& state, float normalized) {
  p.state = bound_ ? bound_->FindState(state) : nullptr;
  const float length = p.state && p.state->clip ? p.state->clip->length : 0.0f;
  p.time = std::max(0.0f, normalized) * length;
  p.fresh = true;
  ++generation_;
}

void Animator::Play(const std::string& state, float normalized_time) {
  Bind();
  if (!bound_ || !bound_->FindState(state)) {
    Log::Warning("Animator on \"" + gameObject().name() + "\": no state \"" + state + "\"");
    return;
  }
  // A direct play is a hard cut: a fade in progress is dropped along with its incoming state. An
  // unknown name has already returned above, leaving playback as it was.
  transitioning_ = false;
  next_ = Playing{};
  Enter(current_, state, normalized_time);
}

const std::string& Animator::currentState() const {
  EnsureBound();
  return current_.state ? current_.state->name : kNone; }
const std::string& Animator::nextState() const { return transitioning_ && next_.state ? next_.state->name : kNone; }

float Animator::normalizedTime() const {
  EnsureBound();
  if (!current_.state || !current_.state->clip || current_.state->clip->length <= 0) return 0;
  // Not wrapped for looping clips: 5 s into a 2 s clip gives 2.5. Exit times are compared with
  // this running count, so one that has been reached stays reached on later laps.
  return current_.time / current_.state->clip->length;
}

// A speed parameter that does not exist leaves the state's own speed unscaled.
float Animator::StateSpeed(const AnimatorState& s) const {
  float f = s.speed;
  if (!s.speed_parameter.empty())
    if (const Param* p = Find(s.speed_parameter)) f *= p->f;
  return f;
}

bool Animator::Holds(const AnimatorTransition& t) const {
  // All conditions must hold, and one naming a missing parameter fails the transition. A
  // transition with neither conditions nor an exit time always holds.
  for (const auto& c : t.conditions) {
    const Param* p = Find(c.parameter);
    if (!p) return false;
    const float v = p->type == AnimatorParameterType::Int ? float(p->i) : p->f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = p->b; break;
      case ConditionMode::IfNot: ok = !p->b; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      // For an Int parameter the threshold is cut to a whole number, so 2.7 compares as 2.
      case ConditionMode::Equals: ok = p->type == AnimatorParameterType::Int ? p->i == int(c.threshold) : v == c.threshold; break;
      case ConditionMode::NotEqual: ok = p->type == AnimatorParameterType::Int ? p->i != int(c.threshold) : v != c.threshold; break;
    }
    if (!ok) return false;
  }
  if (t.has_exit_time && normalizedTime() < t.exit_time) return false;
  return true;
}

bool Animator::TryTransitions() {
  if (!current_.state) return false;
  const AnimatorTransition* taken = nullptr;
  // The first pass looks only at transitions from "Any", the second only at those from the current
  // state. Any-state transitions therefore win, and within a pass the list order decides.
  for (int pass = 0; pass < 2 && !taken; ++pass)
    for (const auto& t : bound_->transitions) {
      const bool from_any = t.from == kAnyState;
      if (pass == 0 ? !from_any : (from_any || t.from != current_.state->name)) continue;
      if (!bound_->FindState(t.to)) continue;
      if (from_any && t.to == current_.state->name) {
        // Only a trigger may restart the state from anywhere; otherwise it would restart each frame.
        bool has_trigger = false;
        for (const auto& c : t.conditions)
          if (const Param* p = Find(c.parameter)) has_trigger |= p->type == AnimatorParameterType::Trigger;
        if (!has_trigger) continue;
      }
      if (Holds(t)) {
        taken = &t;
        break;
      }
    }
  if (!taken) return false;
  // Only the triggers of the transition taken are used up; others stay set and may start a later
  // one.
  for (const auto& c : taken->conditions)
    for (Param& p : params_)
      if (p.name == c.parameter && p.type == AnimatorParameterType::Trigger) p.b = false;
  // With a duration the old state keeps playing while `next_` fades in; with none the switch is
  // immediate.
  if (taken->duration > 0) {
    transitioning_ = true;
    fade_elapsed_ = 0;
    fade_duration_ = taken->duration;
    Enter(next_, taken->to, 0);
  } else {
    transitioning_ = false;
    Enter(current_, taken->to, 0);
  }
  return true;
}

void Animator::FireEvents(const AnimationClip& clip, float from, float to) {
  // The span is open at `from` and closed at `to`, so an event on a frame boundary is not sent
  // twice. Time that stands still or runs backwards sends nothing.
  if (clip.events.empty() || !(to > from)) return;
  const uint64_t generation = generation_;
  // A handler may destroy this animator; the Ref turns null then, and is tested before members are
  // used again.
  Ref<Animator> self(this);
  auto fire = [&](const AnimationEvent& e) {
    // The argument carries the string, the float and the int together, and the method called takes
    // the one its parameter needs.
    MethodArgument arg = MethodArgument::String(e.string);
    arg.f = e.number;
    arg.i = e.integer;
    bool received = false;
    for (const auto& c : gameObject().components()) {
      if (!c || c->IsReleased() || !c->typeInfo()) continue;
      if (const MethodInfo* m = c->typeInfo()->FindMethod(e.function)) {
        m->call(c.get(), arg);
        received = true;
        if (!self || !isActiveAndEnabled()) return;
      }
    }
    if (!received && warned_.insert("event:" + e.function).second)
      Log::Warning("Animation event \"" + e.function + "\" has no receiver on \"" + gameObject().name() + "\"");
  };
  const float length = clip.length;
  if (!clip.loop || length <= 0) {
    for (const auto& e : clip.events) {
      // An event placed after the clip's length is never sent, even though the state's time runs
      // on past the end.
      if (e.time > from && e.time <= to && e.time <= std::max(length, 0.0f)) fire(e);
      if (!self || !isActiveAndEnabled() || generation != generation_) return;
    }
    return;
  }
  // A looping clip may pass its end several times in one long frame; a few laps are enough.
  const long first = long(std::floor(from / length)), last = std::min(long(std::floor(to / length)), first + 16);
  // Each lap shifts the event times by one length. For length 1 and an event at 0.5, a step from
  // 0.4 to 2.6 covers laps 0 to 2 and sends it at 0.5, 1.5 and 2.5.
  for (long lap = first; lap <= last; ++lap)
    for (const auto& e : clip.events) {
      const float at = float(lap) * length + e.time;
      if (at > from && at <= to) fire(e);
      // Once a handler has switched the state, the remaining events belong to a clip that is no
      // longer the one playing.
      if (!self || !isActiveAndEnabled() || generation != generation_) return;
    }
}

bool Animator::Step(Playing& p, float dt) {
  if (!p.state) return true;
  // The first step after entering starts a hair early; otherwise an event exactly at the start
  // time would fall outside the open end of the span.
  const float from = p.fresh ? p.time - 1e-5f : p.time;
  p.fresh = false;
  p.time += dt * StateSpeed(*p.state);
  if (p.state->clip) {
    const uint64_t generation = generation_;
    FireEvents(*p.state->clip, from, p.time);
    // False tells Advance that a handler entered another state, so `p` may have been overwritten
    // and the rest of the frame is dropped.
    return generation == generation_;
  }
  return true;
}

void Animator::Advance(float dt) {
  Bind();
  if (!bound_ || !current_.state) return;
  // A fade runs to its end before another transition is considered; only Play or a new controller
  // cuts it short.
  if (!transitioning_) TryTransitions();
  // The animator's speed scales the fade as well, while a state's own speed affects only its clip
  // time.
  const float step = dt * speed;
  Ref<Animator> self(this);
  if (!Step(current_, step) || !self) return;
  if (transitioning_) {
    if (!Step(next_, step) || !self) return;
    fade_elapsed_ += step;
    if (fade_elapsed_ >= fade_duration_) {
      // The incoming state keeps the time it gathered during the fade, so its clip goes on without
      // a jump.
      current_ = next_;
      next_ = Playing{};
      transitioning_ = false;
    }
  }
  if (apply_motion) ApplyMotion();
}

void Animator::ApplyMotion() {
  const AnimationClip* a = current_.state && current_.state->clip ? current_.state->clip.get() : nullptr;
  const AnimationClip* b = transitioning_ && next_.state && next_.state->clip ? next_.state->clip.get() : nullptr;
  // The weight of the incoming state: 0.1 s into a 0.4 s fade gives 0.25. Outside a fade it is 0.
  const float w = transitioning_ && fade_duration_ > 0 ? std::clamp(fade_elapsed_ / fade_duration_, 0.0f, 1.0f) : 0.0f;
  // Every curve of the playing clips gets a target; targets no longer animated ease to neutral.
  for (const AnimationClip* clip : {a, b}) {
    if (!clip) continue;
    for (const auto& c : clip->curves) {
      bool known = false;
      for (const Target& t : targets_) known |= t.path == c.path && t.property == c.property;
      // Starts with a neutral offset because nothing has been applied yet. The first clip to bring
      // in a path and property decides whether that target is additive.
      if (!known) targets_.push_back({c.path, c.property, {}, Neutral(c.property), clip->additive});
    }
  }
  for (Target& t : targets_) {
    GameObject* o = t.object.get();
    if (!o) {
      o = t.path.empty() ? &gameObject() : gameObject().FindChild(t.path);
      // The found object is remembered; a path with no object is looked up again on each call, so
      // a child added later is picked up.
      t.object.Reset(o);
      if (!o) continue;
    }
    const AnimationCurve* ca = CurveOf(a, t.path, t.property);
    const AnimationCurve* cb = CurveOf(b, t.path, t.property);
    Transform& tr = o->transform();
    if (!t.additive) {
      // A replacing target that has lost its curves keeps the last value written.
      if (!ca && !cb) continue;
      // When only one side of a fade has the curve, the other side stands for the object's present
      // local value.
      auto value = [&](const AnimationCurve* c, const AnimationClip* clip, float time) -> glm::vec3 {
        if (c) return c->Sample(ClipTime(*clip, time));
        return t.property == AnimatedProperty::Position ? tr.localPosition()
               : t.property == AnimatedProperty::Scale  ? tr.localScale()
                                                        : tr.localEulerAngles();
      };
      glm::vec3 va = value(ca, a, current_.time), vb = b ? value(cb, b, next_.time) : va;
      if (t.property == AnimatedProperty::Rotation) tr.SetLocalRotation(glm::slerp(Euler(va), Euler(vb), w));
      else if (t.property == AnimatedProperty::Position) tr.SetLocalPosition(glm::mix(va, vb, w));
      else tr.SetLocalScale(glm::mix(va, vb, w));
      continue;
    }
    // A side without the curve counts as no offset, so a fade into such a state eases the motion
    // out.
    const glm::vec3 oa = ca ? ca->Sample(ClipTime(*a, current_.time)) : Neutral(t.property);
    const glm::vec3 ob = cb ? cb->Sample(ClipTime(*b, next_.time)) : Neutral(t.property);
    const glm::vec3 offset = b ? glm::mix(oa, ob, w) : oa;
    // Take the old offset out and put the new one in, so that other code may move the object too.
    switch (t.property) {
      // With local x at 5, an old offset of 2 and a new one of 3, the result is 6: the base of 3
      // is kept, including any move made by other code.
      case AnimatedProperty::Position: tr.SetLocalPosition(tr.localPosition() + offset - t.offset); break;
      case AnimatedProperty::Rotation:
        // The offset was multiplied on the right, so its inverse must go there too, before the new
        // one. Normalizing stops rounding errors from building up over many frames.
        tr.SetLocalRotation(glm::normalize(tr.localRotation() * glm::inverse(Euler(t.offset)) * Euler(offset)));
        break;
      case AnimatedProperty::Scale: {
        glm::vec3 base = tr.localScale();
        for (int i = 0; i < 3; ++i) base[i] = t.offset[i] != 0 ? base[i] / t.offset[i] : base[i];
        tr.SetLocalScale(base * offset);
        break;
      }
    }
    t.offset = offset;
  }
  // An additive target is dropped only once its offset is neutral; dropping it sooner would leave
  // the last offset on the object for good.
  std::erase_if(targets_, [&](const Target& t) {
    return t.additive && !CurveOf(a, t.path, t.property) && !CurveOf(b, t.path, t.property) &&
           t.offset == Neutral(t.property);
  });
}

// Binding at creation puts the default state and parameter values in place before the first
// update.
void Animator::OnCreate() { Bind(); }

void Animator::OnUpdate() { Advance(Time::deltaTime()); }

}  // namespace engine

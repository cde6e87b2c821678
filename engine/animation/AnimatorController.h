#pragma once
// The states an animator moves between: parameters, states with their clips, and transitions
// with conditions. A content asset: assets/animators/<name>.json, "@type": "AnimatorController".
//   { "@type": "AnimatorController",
//     "parameters": [ { "name": "move", "type": "Bool" }, { "name": "attack", "type": "Trigger" } ],
//     "default_state": "idle",
//     "states": [ { "name": "idle", "clip": "animations/bob" },
//                 { "name": "walk", "clip": "animations/walk", "speed": 1.5 },
//                 { "name": "attack", "clip": "animations/swing" } ],
//     "transitions": [
//       { "from": "idle", "to": "walk", "conditions": [ { "parameter": "move", "mode": "If" } ] },
//       { "from": "walk", "to": "idle", "conditions": [ { "parameter": "move", "mode": "IfNot" } ], "duration": 0.2 },
//       { "from": "Any", "to": "attack", "conditions": [ { "parameter": "attack", "mode": "If" } ] },
//       { "from": "attack", "to": "idle", "has_exit_time": true, "exit_time": 1 } ] }
// Transitions are tried each update, those from "Any" first, then the current state's, in the
// order written; the first whose conditions all hold (and, with has_exit_time, whose state has
// played `exit_time` of its clip, in clip lengths) is taken. A trigger stays set until a
// transition that tests it is taken (or it is reset).
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/content/Asset.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float default_float = 0;
  int default_int = 0;
  bool default_bool = false;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("name", &AnimatorParameter::name);
    t.Field("type", &AnimatorParameter::type);
    t.Field("default_float", &AnimatorParameter::default_float);
    t.Field("default_int", &AnimatorParameter::default_int);
    t.Field("default_bool", &AnimatorParameter::default_bool);
  }
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("parameter", &AnimatorCondition::parameter);
    t.Field("mode", &AnimatorCondition::mode);
    t.Field("threshold", &AnimatorCondition::threshold);
  }
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // none: the state holds still
  float speed = 1;
  std::string speed_parameter;  // a float parameter that multiplies the speed; "" for none
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("name", &AnimatorState::name);
    t.Field("clip", &AnimatorState::clip);
    t.Field("speed", &AnimatorState::speed);
    t.Field("speed_parameter", &AnimatorState::speed_parameter);
  }
};

struct AnimatorTransition {
  std::string from;  // a state's name, or "Any"
  std::string to;
  std::vector<AnimatorCondition> conditions;
  bool has_exit_time = false;
  float exit_time = 1;  // in lengths of the source clip
  float duration = 0;   // seconds of cross-fade
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("from", &AnimatorTransition::from);
    t.Field("to", &AnimatorTransition::to);
    t.Field("conditions", &AnimatorTransition::conditions);
    t.Field("has_exit_time", &AnimatorTransition::has_exit_time);
    t.Field("exit_time", &AnimatorTransition::exit_time);
    t.Field("duration", &AnimatorTransition::duration);
  }
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::string default_state;  // "" the first state

  const AnimatorState* FindState(const std::string& name) const;
  const AnimatorParameter* FindParameter(const std::string& name) const;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Asset::Describe(t);
    t.Field("parameters", &AnimatorController::parameters);
    t.Field("states", &AnimatorController::states);
    t.Field("transitions", &AnimatorController::transitions);
    t.Field("default_state", &AnimatorController::default_state);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatorParameterType> {
  static constexpr std::pair<const char*, engine::AnimatorParameterType> values[] = {
      {"Float", engine::AnimatorParameterType::Float},
      {"Int", engine::AnimatorParameterType::Int},
      {"Bool", engine::AnimatorParameterType::Bool},
      {"Trigger", engine::AnimatorParameterType::Trigger},
  };
};
template <>
struct engine::EnumNames<engine::ConditionMode> {
  static constexpr std::pair<const char*, engine::ConditionMode> values[] = {
      {"If", engine::ConditionMode::If},         {"IfNot", engine::ConditionMode::IfNot},
      {"Greater", engine::ConditionMode::Greater}, {"Less", engine::ConditionMode::Less},
      {"Equals", engine::ConditionMode::Equals}, {"NotEqual", engine::ConditionMode::NotEqual},
  };
};

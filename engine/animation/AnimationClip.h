#pragma once
// A clip of simple transform motion for primitive models (a swing, a bob) and the events it
// sends. A content asset: assets/animations/<name>.json, "@type": "AnimationClip".
//   { "@type": "AnimationClip", "length": 1, "loop": true,
//     "curves": [ { "path": "Arm", "property": "rotation", "smooth": true,
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.5, "value": [40, 0, 0] },
//                             { "time": 1, "value": [0, 0, 0] } ] } ],
//     "events": [ { "time": 0.5, "function": "TriggerEvent", "string": "hit" } ] }
// A curve moves the object at `path` below the animator's object ("" is that object itself).
// With `additive` (the default) values are offsets from wherever the object is: positions add,
// rotations (Euler degrees) turn on top, scales multiply; otherwise they replace the local
// values. Between keys values go straight, or eased with `smooth`.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/content/Asset.h"

namespace engine {

enum class AnimatedProperty { Position, Rotation, Scale };

struct AnimationKey {
  float time = 0;
  glm::vec3 value{0.0f};
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("time", &AnimationKey::time);
    t.Field("value", &AnimationKey::value);
  }
};

struct AnimationCurve {
  std::string path;
  AnimatedProperty property = AnimatedProperty::Position;
  bool smooth = false;
  std::vector<AnimationKey> keys;  // by time

  // The value at `time` (clamped to the first and last key); the neutral value without keys.
  glm::vec3 Sample(float time) const;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("path", &AnimationCurve::path);
    t.Field("property", &AnimationCurve::property);
    t.Field("smooth", &AnimationCurve::smooth);
    t.Field("keys", &AnimationCurve::keys);
  }
};

// At `time` the clip calls the method `function` on every component of the animator's object
// that has one by that name (as authored bindings do), with one argument: `string` for a
// string parameter, `float` for a number, `int` for a whole number.
struct AnimationEvent {
  float time = 0;
  std::string function;
  std::string string;
  float number = 0;
  int integer = 0;
  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    t.Field("time", &AnimationEvent::time);
    t.Field("function", &AnimationEvent::function);
    t.Field("string", &AnimationEvent::string);
    t.Field("float", &AnimationEvent::number);
    t.Field("int", &AnimationEvent::integer);
  }
};

class AnimationClip : public Asset {
 public:
  float length = 1.0f;  // seconds
  bool loop = false;
  bool additive = true;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  template <class T>
  static void Describe(TypeBuilder<T>& t) {
    Asset::Describe(t);
    t.Field("length", &AnimationClip::length);
    t.Field("loop", &AnimationClip::loop);
    t.Field("additive", &AnimationClip::additive);
    t.Field("curves", &AnimationClip::curves);
    t.Field("events", &AnimationClip::events);
  }
};

}  // namespace engine

template <>
struct engine::EnumNames<engine::AnimatedProperty> {
  static constexpr std::pair<const char*, engine::AnimatedProperty> values[] = {
      {"position", engine::AnimatedProperty::Position},
      {"rotation", engine::AnimatedProperty::Rotation},
      {"scale", engine::AnimatedProperty::Scale},
  };
};

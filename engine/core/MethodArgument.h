#pragma once
// The argument of a method called by name: an authored binding's fixed argument, or the value
// an event passes on (a slider's float, a toggle's bool).
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/core/Ref.h"

namespace engine {

class GameObject;

struct MethodArgument {
  enum class Kind { None, Int, Float, Bool, String, Object };
  Kind kind = Kind::None;
  int64_t i = 0;
  double f = 0;
  bool b = false;
  std::string s;
  Ref<GameObject> object;

  static MethodArgument Int(int64_t v) { MethodArgument a; a.kind = Kind::Int; a.i = v; a.f = double(v); return a; }
  static MethodArgument Float(double v) { MethodArgument a; a.kind = Kind::Float; a.f = v; a.i = int64_t(v); return a; }
  static MethodArgument Bool(bool v) { MethodArgument a; a.kind = Kind::Bool; a.b = v; a.i = v; return a; }
  static MethodArgument String(std::string v) { MethodArgument a; a.kind = Kind::String; a.s = std::move(v); return a; }

  template <class T>
  static MethodArgument From(const T& v) {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) return Bool(v);
    else if constexpr (std::is_integral_v<D> || std::is_enum_v<D>) return Int(static_cast<int64_t>(v));
    else if constexpr (std::is_floating_point_v<D>) return Float(v);
    else if constexpr (std::is_convertible_v<D, std::string>) return String(std::string(v));
    else return MethodArgument{};
  }

  // The value as a parameter of type T (numbers convert; a missing value is T's default).
  template <class T>
  T As() const {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool>) return kind == Kind::Bool ? b : i != 0;
    else if constexpr (std::is_enum_v<D>) return static_cast<D>(i);
    else if constexpr (std::is_integral_v<D>) return kind == Kind::Float ? static_cast<D>(f) : static_cast<D>(i);
    else if constexpr (std::is_floating_point_v<D>) return kind == Kind::Int || kind == Kind::Bool ? static_cast<D>(i) : static_cast<D>(f);
    else if constexpr (std::is_same_v<D, std::string>) return s;
    else if constexpr (std::is_same_v<D, Ref<GameObject>>) return object;
    else return D{};
  }
};

}  // namespace engine

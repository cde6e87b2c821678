/*
 * Maps field types to JSON at compile time: the FieldCodec specialization for a type supplies
 * Read, which fills the field in place, and Write, which returns a Json value. Containers and
 * records pass their parts on to further codecs, and elements get a longer location string p, so a
 * problem names its spot. A value of the wrong JSON kind is reported through ctx and leaves the
 * field as it was. References to scene objects are only queued with ctx.Defer, holding raw field
 * addresses, so fields must not move in memory until those steps have run.
 */
#pragma once
// How one field type is read from and written to content JSON. Included by Reflection.h.
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Color.h"
#include "engine/core/TemplateRef.h"

namespace engine {

// Defined with the scene model: the component of type T on an object (Ref<T> fields).
template <class T>
T* RefTargetOn(GameObject* object);
// Defined with the content database: a content asset by its path under content/assets.
std::shared_ptr<Reflected> LoadAssetForField(const std::string& path, LoadContext& ctx, const std::string& pointer);
// Defined with the content database: the path of a loaded asset ("" for an inline one).
std::string AssetPathOf(const Reflected* asset);
// Euler angles in degrees <-> rotation, in the engine's convention (see Transform.h).
glm::quat QuatFromEuler(const glm::vec3& degrees);
glm::vec3 EulerFromQuat(const glm::quat& q);

std::string JsonTypeName(const Json& value);

// Enable lets a specialization cover a family of types through enable_if. The conditions must not
// overlap: a type that fits two equally specialized ones is ambiguous and does not compile.
template <class T, class Enable = void>
struct FieldCodec {
  // The condition depends on T, so it fails only when a field of an unsupported type uses this
  // template; a plain false could be rejected as soon as the header is included.
  static_assert(sizeof(T) == 0, "no FieldCodec for this field type");
};

template <>
struct FieldCodec<bool> {
  static void Read(bool& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_boolean()) out = v.get<bool>();
    else ctx.Problem(p, "expected a bool, got " + JsonTypeName(v));
  }
  static Json Write(bool v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(T& out, const Json& v, LoadContext& ctx, const std::string& p) {
    const double d = v.is_number_float() ? v.get<double>() : 0.0;
    if (v.is_number_integer()) {
      // Compared as uint64_t so that the full range of a 64-bit type fits. A negative number drops
      // to the signed path below and fails its lower bound of 0, so -1 for a uint8_t is out of
      // range.
      if constexpr (std::is_unsigned_v<T>) {
        if (v.is_number_unsigned()) {
          auto u = v.get<uint64_t>();
          if (u <= std::numeric_limits<T>::max()) { out = static_cast<T>(u); return; }
          ctx.Problem(p, "integer out of range");
          return;
        }
      }
      auto i = v.get<int64_t>();
      // A value above the int64_t maximum no longer fits in i, so the unsigned value is tested
      // before i is compared.
      if (v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max())) {
        ctx.Problem(p, "integer out of range");
        return;
      }
      // The upper bound is compared as uint64_t only when i is not negative, since a negative i
      // would turn into a huge number. For int8_t, 200 passes -128 but fails 200 <= 127, while -5
      // passes through i < 0.
      if (i >= int64_t(std::numeric_limits<T>::min()) &&
          (i < 0 || uint64_t(i) <= uint64_t(std::numeric_limits<T>::max()))) {
        out = static_cast<T>(i);
        return;
      }
      ctx.Problem(p, "integer out of range");
    } else if (v.is_number_float() && std::floor(d) == d &&
               d >= double(std::numeric_limits<T>::min()) && d <= double(std::numeric_limits<T>::max())) {
      // Whole floats count as integers: 3.0 gives 3, while 3.5 differs from its floor and is
      // reported.
      out = static_cast<T>(d);
    } else {
      ctx.Problem(p, "expected an integer, got " + JsonTypeName(v));
    }
  }
  static Json Write(T v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(T& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_number()) out = static_cast<T>(v.get<double>());
    else ctx.Problem(p, "expected a number, got " + JsonTypeName(v));
  }
  // JSON has no NaN or infinity, so they go out as null; reading that null back reports a problem
  // and keeps the field's value.
  static Json Write(T v) { return std::isfinite(v) ? Json(v) : Json(nullptr); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(std::string& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_string()) out = v.get<std::string>();
    else ctx.Problem(p, "expected a string, got " + JsonTypeName(v));
  }
  static Json Write(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(E& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_number_integer()) {
      // A number is cast without a look-up among the names, so this also serves enumerations that
      // have none.
      out = static_cast<E>(v.get<int64_t>());
      return;
    }
    if constexpr (NamedEnum<E>) {
      if (v.is_string()) {
        const std::string name = v.get<std::string>();
        for (const auto& [n, value] : EnumNames<E>::values)
          if (name == n) {
            out = value;
            return;
          }
        ctx.Problem(p, "unknown value \"" + name + "\"");
        return;
      }
    }
    ctx.Problem(p, "expected an enumeration value, got " + JsonTypeName(v));
  }
  static Json Write(E v) {
    if constexpr (NamedEnum<E>) {
      // The first name listed for a value wins. A value without a name goes out as its number,
      // which Read accepts.
      for (const auto& [n, value] : EnumNames<E>::values)
        if (value == v) return n;
    }
    return static_cast<int64_t>(v);
  }
};

namespace detail {
template <int N>
bool ReadFloats(float* out, const Json& v, LoadContext& ctx, const std::string& p) {
  if (!v.is_array() || v.size() != size_t(N)) {
    ctx.Problem(p, "expected an array of " + std::to_string(N) + " numbers");
    return false;
  }
  // Collected aside so that a bad element leaves no half-written value: [1, "x", 3] keeps all
  // three old components.
  float tmp[N];
  for (int i = 0; i < N; ++i) {
    if (!v[i].is_number()) {
      ctx.Problem(p, "expected an array of " + std::to_string(N) + " numbers");
      return false;
    }
    tmp[i] = v[i].get<float>();
  }
  for (int i = 0; i < N; ++i) out[i] = tmp[i];
  return true;
}
}  // namespace detail

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(V& out, const Json& v, LoadContext& ctx, const std::string& p) {
    detail::ReadFloats<N>(&out[0], v, ctx, p);
  }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};

// Rotations are written as Euler angles in degrees; four numbers are read as x, y, z, w.
template <>
struct FieldCodec<glm::quat> {
  static void Read(glm::quat& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_array() && v.size() == 4) {
      float q[4];
      // glm's constructor takes w first, while the array has it last: [0, 0, 0, 1] becomes quat(1,
      // 0, 0, 0), no rotation.
      if (detail::ReadFloats<4>(q, v, ctx, p)) out = glm::quat(q[3], q[0], q[1], q[2]);
      return;
    }
    glm::vec3 e;
    if (detail::ReadFloats<3>(&e[0], v, ctx, p)) out = QuatFromEuler(e);
  }
  // A rotation read from four numbers is therefore written back as three angles.
  static Json Write(const glm::quat& q) { return FieldCodec<glm::vec3>::Write(EulerFromQuat(q)); }
};

template <>
struct FieldCodec<Color> {
  static void Read(Color& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_string()) {
      if (auto c = Color::FromHex(v.get<std::string>())) out = *c;
      else ctx.Problem(p, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return;
    }
    if (v.is_array() && v.size() == 3) {
      float c[3];
      if (detail::ReadFloats<3>(c, v, ctx, p)) out = {c[0], c[1], c[2], 1};
      return;
    }
    // Whatever is neither a string nor a three-element array ends here, so a wrong kind or length
    // is reported as needing four numbers.
    float c[4];
    if (detail::ReadFloats<4>(c, v, ctx, p)) out = {c[0], c[1], c[2], c[3]};
  }
  // Written as floats because hex would clamp to 0..1 and round to steps of 1/255.
  static Json Write(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
};

template <>
struct FieldCodec<TemplateRef> {
  static void Read(TemplateRef& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_string()) out.name = v.get<std::string>();
    else if (v.is_null()) out.name.clear();
    else ctx.Problem(p, "expected a template name, got " + JsonTypeName(v));
  }
  // An empty name goes out as null, which Read turns back into an empty name.
  static Json Write(const TemplateRef& t) { return t.name.empty() ? Json(nullptr) : Json(t.name); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(std::vector<T>& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (!v.is_array()) {
      ctx.Problem(p, "expected an array, got " + JsonTypeName(v));
      return;
    }
    out.clear();
    // The full size is set before any element is read: references and callback lists inside
    // elements queue their addresses, and growing the vector later would move them. Elements start
    // fresh, so an unreadable one keeps its default: [1, "x", 3] gives {1, 0, 3} for int.
    out.resize(v.size());
    for (size_t i = 0; i < v.size(); ++i) FieldCodec<T>::Read(out[i], v[i], ctx, p + "/" + std::to_string(i));
  }
  static Json Write(const std::vector<T>& list) {
    Json a = Json::array();
    for (const auto& e : list) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

template <class T>
struct FieldCodec<std::map<std::string, T>> {
  static void Read(std::map<std::string, T>& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (!v.is_object()) {
      ctx.Problem(p, "expected an object, got " + JsonTypeName(v));
      return;
    }
    out.clear();
    // out[key] makes the entry first, so a key with an unreadable value is still present, with a
    // default. Entries of a std::map do not move on insertion, so addresses queued by their codecs
    // hold.
    for (auto it = v.begin(); it != v.end(); ++it) FieldCodec<T>::Read(out[it.key()], it.value(), ctx, p + "/" + it.key());
  }
  static Json Write(const std::map<std::string, T>& map) {
    Json o = Json::object();
    for (const auto& [k, e] : map) o[k] = FieldCodec<T>::Write(e);
    return o;
  }
};

// Object references: a path from the top of the same file ("Root/Child"; in a template "." is
// its root). Resolved after the whole file is built.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(Ref<T>& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_null()) {
      out.Reset();
      return;
    }
    if (!v.is_string()) {
      ctx.Problem(p, "expected an object path, got " + JsonTypeName(v));
      return;
    }
    std::string path = v.get<std::string>();
    Ref<T>* target = &out;
    // The object may come later in the file, so the look-up waits. Both the field and ctx must
    // outlive this step. Until it runs, or if the look-up fails, the field keeps its earlier
    // value.
    ctx.Defer([target, path, p, &ctx]() {
      GameObject* object = ctx.ResolveObject(path);
      if (!object) {
        ctx.Problem(p, "no object at \"" + path + "\"");
        return;
      }
      T* found = RefTargetOn<T>(object);
      if (!found) ctx.Problem(p, "object \"" + path + "\" has no component of the field's type");
      target->Reset(found);
    });
  }
  static Json Write(const Ref<T>& r) { return nullptr; }
};

// Shared objects: a string is the path of a content asset ("items/wood"); an object is an inline
// record, created by its "@type" when it names one, else as T.
template <class T>
struct FieldCodec<std::shared_ptr<T>> {
  static void Read(std::shared_ptr<T>& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (v.is_null()) {
      out.reset();
      return;
    }
    if constexpr (std::is_base_of_v<Reflected, T>) {
      if (v.is_string()) {
        auto asset = LoadAssetForField(v.get<std::string>(), ctx, p);
        if (!asset) return;
        // An asset of another type casts to null, is reported, and leaves the field's previous
        // object in place.
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) ctx.Problem(p, "asset \"" + v.get<std::string>() + "\" is not of the field's type");
        else out = typed;
        return;
      }
      if (v.is_object()) {
        std::shared_ptr<Reflected> made;
        if (v.contains("@type") && v["@type"].is_string()) {
          made = TypeRegistry::Create(v["@type"].get<std::string>());
          if (!made) {
            ctx.Problem(p, "unknown type \"" + v["@type"].get<std::string>() + "\"");
            return;
          }
        } else if (const TypeInfo* info = TypeRegistry::Of<T>(); info && info->create) {
          made = info->create();
        }
        // The cast is null when the named type is not a T, and also when there is no "@type" and T
        // is unregistered or has no create function.
        auto typed = std::dynamic_pointer_cast<T>(made);
        if (!typed) {
          ctx.Problem(p, "inline record is not of the field's type");
          return;
        }
        // Uses the field list of the object actually made, so a derived type named by "@type" gets
        // its own fields read too. The record is new: nothing carries over from the object the
        // field held before.
        ReadFields(typed.get(), typed->typeInfo()->fields, v, ctx, p);
        out = typed;
        return;
      }
      ctx.Problem(p, "expected an asset path or an inline record, got " + JsonTypeName(v));
    } else {
      if (!v.is_object()) {
        ctx.Problem(p, "expected an inline record, got " + JsonTypeName(v));
        return;
      }
      auto made = std::make_shared<T>();
      // The new record replaces the old one even if some of its content is reported as a problem.
      FieldCodec<T>::Read(*made, v, ctx, p);
      out = made;
    }
  }
  static Json Write(const std::shared_ptr<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_base_of_v<Reflected, T>) {
      // An asset with a path is written as that path; only one without is written out as an inline
      // record.
      std::string path = AssetPathOf(v.get());
      if (!path.empty()) return path;
      Json o = Json::object();
      if (v->typeInfo()) {
        o["@type"] = v->TypeName();
        for (auto& [k, e] : WriteFields(v.get(), v->typeInfo()->fields).items()) o[k] = e;
      }
      return o;
    } else {
      return FieldCodec<T>::Write(*v);
    }
  }
};

// Authored bindings of a callback list:
//   [{"target": "Path", "component": "Type", "method": "Name", "argument": 3}]
template <class... Args>
struct FieldCodec<CallbackList<Args...>> {
  static void Read(CallbackList<Args...>& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (!v.is_array()) {
      ctx.Problem(p, "expected an array of bindings, got " + JsonTypeName(v));
      return;
    }
    // Drops only the authored bindings; handlers added in code stay.
    out.ClearBindings();
    for (size_t i = 0; i < v.size(); ++i) {
      const Json& b = v[i];
      const std::string bp = p + "/" + std::to_string(i);
      if (!b.is_object() || !b.contains("method") || !b["method"].is_string()) {
        ctx.Problem(bp, "a binding needs a \"method\"");
        continue;
      }
      AuthoredBinding binding;
      binding.method = b["method"].get<std::string>();
      if (b.contains("component") && b["component"].is_string()) binding.component = b["component"].get<std::string>();
      if (b.contains("argument")) {
        const Json& a = b["argument"];
        // Integers are tested before numbers in general, since is_number is true for both: 3
        // becomes Int and 3.0 Float. Null, an array or an object leaves the argument at its
        // default.
        if (a.is_boolean()) binding.argument = MethodArgument::Bool(a.get<bool>());
        else if (a.is_number_integer()) binding.argument = MethodArgument::Int(a.get<int64_t>());
        else if (a.is_number()) binding.argument = MethodArgument::Float(a.get<double>());
        else if (a.is_string()) binding.argument = MethodArgument::String(a.get<std::string>());
      }
      out.AddBinding(std::move(binding));
      std::string path = b.contains("target") && b["target"].is_string() ? b["target"].get<std::string>() : ".";
      // Taken from the list and not from i, because skipped entries add nothing: if entry 0 has no
      // method, entry 1 gets index 0. The queued step keeps an index since a binding's address can
      // change as more are added.
      size_t index = out.bindings().size() - 1;
      CallbackList<Args...>* list = &out;
      ctx.Defer([list, index, path, bp, &ctx]() {
        GameObject* object = ctx.ResolveObject(path);
        if (!object) ctx.Problem(bp, "no object at \"" + path + "\"");
        // When nothing is found the target becomes null, but the binding keeps its place, so later
        // indices stay right.
        list->SetBindingTarget(index, object);
      });
    }
  }
  static Json Write(const CallbackList<Args...>&) { return Json::array(); }
};

// Nested plain records that describe themselves.
template <class T>
struct FieldCodec<T, std::enable_if_t<Describable<T> && !std::is_base_of_v<Reflected, T>>> {
  static void Read(T& out, const Json& v, LoadContext& ctx, const std::string& p) {
    if (!v.is_object()) {
      ctx.Problem(p, "expected an object, got " + JsonTypeName(v));
      return;
    }
    // Fills the existing record, unlike the shared_ptr codec, which makes a new one.
    ReadFields(&out, FieldsOf<T>(), v, ctx, p);
  }
  static Json Write(const T& v) { return WriteFields(&v, FieldsOf<T>()); }
};

}  // namespace engine

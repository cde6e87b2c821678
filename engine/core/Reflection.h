#pragma once
// Field and method tables by name, so content files can fill components, assets and plain
// records, authored bindings can call methods, and records can be written as JSON.
//
// A type describes itself with a static member template, in its header, so that types derived
// from it can call it with their own builder:
//   template <class T> static void Describe(engine::TypeBuilder<T>& t) {
//     Base::Describe(t);                  // inherited fields first
//     t.Field("speed", &MyType::speed);
//     t.Method("Pause", &MyType::Pause);  // void() or void(one argument)
//   }
// and is registered once, in its .cpp, with ENGINE_REGISTER_TYPE(MyType, "MyType").
// Plain records (no registration) only need Describe to be read and written as JSON.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/MethodArgument.h"
#include "engine/core/Ref.h"

namespace engine {

using Json = nlohmann::ordered_json;

class GameObject;
class Component;
struct TypeInfo;
struct FieldReference;  // FieldRefs.h

// Anything created by name from content: components, content assets, polymorphic records.
class Reflected : public Referable {
 public:
  const TypeInfo* typeInfo() const { return type_info_; }
  // The registered name ("" for an unregistered type).
  const std::string& TypeName() const;

 private:
  friend struct TypeRegistry;
  const TypeInfo* type_info_ = nullptr;
};

// What a content file is being read into, for messages and for second-pass references.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  const std::string& file() const { return file_; }

  // Logs "<file> at <pointer>: <message>" as a warning and counts it.
  void Problem(const std::string& pointer, const std::string& message);
  int problems() const { return problems_; }

  // Object references are resolved once the whole tree exists.
  using ObjectResolver = std::function<GameObject*(const std::string& path)>;
  void SetObjectResolver(ObjectResolver resolver) { resolver_ = std::move(resolver); }
  void Defer(std::function<void()> step) { deferred_.push_back(std::move(step)); }
  GameObject* ResolveObject(const std::string& path) { return resolver_ ? resolver_(path) : nullptr; }
  // Runs every deferred step (they may defer more).
  void RunDeferred();

 private:
  std::string file_;
  int problems_ = 0;
  ObjectResolver resolver_;
  std::vector<std::function<void()>> deferred_;
};

struct FieldInfo {
  std::string name;
  std::function<void(void* object, const Json& value, LoadContext& ctx, const std::string& pointer)> read;
  std::function<Json(const void* object)> write;
  // Puts the field back to its type's default (breaks reference cycles between assets).
  std::function<void(void* object)> reset;
  // Reports what the field's JSON refers to (templates, assets, objects...), by the field's type.
  std::function<void(const Json& value, const std::string& pointer,
                     const std::function<void(const FieldReference&)>& visit)>
      refs;
};

struct MethodInfo {
  std::string name;
  std::function<void(void* object, const MethodArgument& argument)> call;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Reflected>()> create;  // empty for abstract types
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;

  const FieldInfo* FindField(const std::string& field) const;
  const MethodInfo* FindMethod(const std::string& method) const;
};

// Reads every member of `value` into the fields; unknown members and mismatches are problems.
// Keys starting with '@' and the names in `skip` are left to the caller.
void ReadFields(void* object, const std::vector<FieldInfo>& fields, const Json& value, LoadContext& ctx,
                const std::string& pointer, const std::vector<std::string>& skip = {});
Json WriteFields(const void* object, const std::vector<FieldInfo>& fields);

// Enumerations are read and written by name; a type lists its names with
//   template <> struct engine::EnumNames<MyEnum> { static constexpr std::pair<const char*, MyEnum> values[] = {...}; };
// Numbers are accepted too.
template <class E>
struct EnumNames;

template <class T>
class TypeBuilder;

template <class T>
concept Describable = requires(TypeBuilder<T>& b) { T::Describe(b); };

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires { EnumNames<E>::values; };

// Plain or reflected, the field table of a describable type, built once.
template <class T>
const std::vector<FieldInfo>& FieldsOf();

struct TypeRegistry {
  template <class T>
  static bool Register(const std::string& name);

  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Of() {
    return Find(std::type_index(typeid(T)));
  }
  // Creates a registered type by name; nullptr for an unknown or abstract type.
  static std::shared_ptr<Reflected> Create(const std::string& name);
  static std::vector<const TypeInfo*> All();
  // Records the type of an object made in code (AddComponent<T>).
  static void Stamp(Reflected& object, const TypeInfo* info) { object.type_info_ = info; }

 private:
  static TypeInfo& Insert(const std::string& name, std::type_index type);
};

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define ENGINE_REGISTER_TYPE(Type, Name) \
  static const bool ENGINE_CONCAT(engine_type_registered_, __LINE__) = ::engine::TypeRegistry::Register<Type>(Name)

}  // namespace engine

#include "engine/core/FieldCodec.h"
#include "engine/core/FieldRefs.h"

namespace engine {

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(std::vector<FieldInfo>& fields, std::vector<MethodInfo>* methods = nullptr)
      : fields_(fields), methods_(methods) {}

  template <class M, class C>
  TypeBuilder& Field(const char* name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "field of another type");
    M T::*m = member;
    FieldInfo f;
    f.name = name;
    f.read = [m](void* object, const Json& value, LoadContext& ctx, const std::string& pointer) {
      FieldCodec<M>::Read(static_cast<T*>(object)->*m, value, ctx, pointer);
    };
    f.write = [m](const void* object) { return FieldCodec<M>::Write(static_cast<const T*>(object)->*m); };
    f.reset = [m](void* object) {
      if constexpr (std::is_default_constructible_v<M> && std::is_move_assignable_v<M>) static_cast<T*>(object)->*m = M{};
    };
    f.refs = [](const Json& value, const std::string& pointer, const ReferenceVisitor& visit) {
      FieldRefs<M>::Visit(value, pointer, visit);
    };
    // A derived type may re-describe a base field; the later description wins.
    std::erase_if(fields_, [&](const FieldInfo& e) { return e.name == f.name; });
    fields_.push_back(std::move(f));
    return *this;
  }

  template <class C>
  TypeBuilder& Method(const char* name, void (C::*method)()) {
    static_assert(std::is_base_of_v<C, T>);
    if (methods_)
      methods_->push_back({name, [method](void* o, const MethodArgument&) { (static_cast<T*>(o)->*method)(); }});
    return *this;
  }
  template <class C, class A>
  TypeBuilder& Method(const char* name, void (C::*method)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    if (methods_)
      methods_->push_back({name, [method](void* o, const MethodArgument& a) {
                             (static_cast<T*>(o)->*method)(a.template As<std::decay_t<A>>());
                           }});
    return *this;
  }

 private:
  std::vector<FieldInfo>& fields_;
  std::vector<MethodInfo>* methods_;
};

template <class T>
const std::vector<FieldInfo>& FieldsOf() {
  if constexpr (std::is_base_of_v<Reflected, T>) {
    if (const TypeInfo* info = TypeRegistry::Of<T>()) return info->fields;
  }
  static const std::vector<FieldInfo> fields = [] {
    std::vector<FieldInfo> f;
    if constexpr (Describable<T>) {
      TypeBuilder<T> b(f);
      T::Describe(b);
    }
    return f;
  }();
  return fields;
}

template <class T>
bool TypeRegistry::Register(const std::string& name) {
  TypeInfo& info = Insert(name, std::type_index(typeid(T)));
  info.fields.clear();
  info.methods.clear();
  if constexpr (Describable<T>) {
    TypeBuilder<T> b(info.fields, &info.methods);
    T::Describe(b);
  }
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    const TypeInfo* stamp = &info;
    info.create = [stamp]() -> std::shared_ptr<Reflected> {
      auto object = std::make_shared<T>();
      Stamp(*object, stamp);
      // A base that wants to know the exact type it was made as (components: their frame steps).
      if constexpr (requires(T& made) { T::template StampMade<T>(made); }) T::template StampMade<T>(*object);
      return object;
    };
  }
  return true;
}

// Plain records as JSON, members in declaration order.
template <class T>
Json ToJson(const T& record) {
  return FieldCodec<T>::Write(record);
}
// Fills `record` from `value`; false when anything was off (each problem is logged).
template <class T>
bool FromJson(T& record, const Json& value, const std::string& what = "record") {
  LoadContext ctx(what);
  FieldCodec<T>::Read(record, value, ctx, "");
  ctx.RunDeferred();
  return ctx.problems() == 0;
}

}  // namespace engine

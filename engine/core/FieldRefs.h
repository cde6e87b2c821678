#pragma once
// What a field's content JSON refers to outside itself, found from the field's type rather than
// its name: template names, asset paths, object paths, and any kind a field type adds (sounds).
// Nested records, arrays, maps and inline polymorphic records are walked through. Included by
// Reflection.h; a field type outside engine/core that names something specialises FieldRefs next
// to its FieldCodec.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct FieldReference {
  std::string kind;     // "template", "asset", "object", "sound", ...
  std::string target;   // the name or path as written
  std::string pointer;  // where it is written (JSON pointer)
};
using ReferenceVisitor = std::function<void(const FieldReference&)>;

// Every reference in `value` read as an object of these fields (keys starting with '@' and
// unknown keys are not references).
void VisitReferences(const std::vector<FieldInfo>& fields, const Json& value, const std::string& pointer,
                     const ReferenceVisitor& visit);
// The same for a record of a registered type by name ("ItemData"); nothing for an unknown one.
void VisitReferences(const std::string& type_name, const Json& value, const std::string& pointer,
                     const ReferenceVisitor& visit);

// Field types that hold no reference.
template <class T, class Enable = void>
struct FieldRefs {
  static void Visit(const Json&, const std::string&, const ReferenceVisitor&) {}
};

namespace detail {
inline void VisitName(const char* kind, const Json& v, const std::string& p, const ReferenceVisitor& visit) {
  if (v.is_string() && !v.get<std::string>().empty()) visit({kind, v.get<std::string>(), p});
}
}  // namespace detail

template <>
struct FieldRefs<TemplateRef> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    detail::VisitName("template", v, p, visit);
  }
};

template <class T>
struct FieldRefs<Ref<T>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    detail::VisitName("object", v, p, visit);
  }
};

template <class T>
struct FieldRefs<std::vector<T>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    if (!v.is_array()) return;
    for (size_t i = 0; i < v.size(); ++i) FieldRefs<T>::Visit(v[i], p + "/" + std::to_string(i), visit);
  }
};

template <class T>
struct FieldRefs<std::map<std::string, T>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    if (!v.is_object()) return;
    for (auto it = v.begin(); it != v.end(); ++it) FieldRefs<T>::Visit(it.value(), p + "/" + it.key(), visit);
  }
};

// A string is an asset path; an object is an inline record of its "@type", else of T.
template <class T>
struct FieldRefs<std::shared_ptr<T>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    if constexpr (std::is_base_of_v<Reflected, T>) {
      if (v.is_string()) {
        detail::VisitName("asset", v, p, visit);
      } else if (v.is_object()) {
        if (v.contains("@type") && v["@type"].is_string()) VisitReferences(v["@type"].get<std::string>(), v, p, visit);
        else if (const TypeInfo* info = TypeRegistry::Of<T>()) VisitReferences(info->fields, v, p, visit);
      }
    } else {
      FieldRefs<T>::Visit(v, p, visit);
    }
  }
};

// The target object of each authored binding (none written: the list's own object).
template <class... Args>
struct FieldRefs<CallbackList<Args...>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    if (!v.is_array()) return;
    for (size_t i = 0; i < v.size(); ++i)
      if (v[i].is_object() && v[i].contains("target"))
        detail::VisitName("object", v[i]["target"], p + "/" + std::to_string(i) + "/target", visit);
  }
};

template <class T>
struct FieldRefs<T, std::enable_if_t<Describable<T> && !std::is_base_of_v<Reflected, T>>> {
  static void Visit(const Json& v, const std::string& p, const ReferenceVisitor& visit) {
    VisitReferences(FieldsOf<T>(), v, p, visit);
  }
};

}  // namespace engine

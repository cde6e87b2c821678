/*
 * Turns the world state into a JSON tree by mutual recursion: RecordJson visits a record's fields,
 * each field goes to the ToJson overload for its type, and the overloads for nested records call
 * RecordJson again. Objects keep insertion order, so the output follows the order in which the
 * fields are visited.
 */
#include "colony/state/SaveDataJson.h"

#include <cmath>
#include <cstdlib>

#include "colony/state/SaveDataFields.h"
#include "engine/core/Format.h"

namespace Quarrow {
namespace {

using Json = nlohmann::ordered_json;

Json ToJson(int v) { return v; }
Json ToJson(bool v) { return v; }
Json ToJson(const std::string& v) { return v; }
// The shortest text that reads back as the same float, so 23.99 shows as 23.99.
Json ToJson(float v) {
  // JSON has no number for NaN or infinity and the library would print null, so these become
  // strings.
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  // Widening the float directly would show 23.989999771118164; parsing its short text gives the
  // double nearest to 23.99.
  return std::strtod(engine::FloatToText(v).c_str(), nullptr);
}
Json ToJson(const DateTime& v) {
  const char* kind = v.kind == DateTimeKind::Utc ? "Utc" : v.kind == DateTimeKind::Local ? "Local" : "Unspecified";
  return Json{{"text", v.ToIsoString()}, {"kind", kind}, {"ticks", v.ticks}};
}
std::string KeyText(const std::string& k) { return k; }
std::string KeyText(AttributeType k) { return AttributeTypeName(k); }

// Declared ahead because RecordJson and the ToJson overloads call each other.
template <class R>
Json RecordJson(const R& r);

template <class T>
Json ToJson(const std::shared_ptr<T>& v) {
  return v ? RecordJson(*v) : Json(nullptr);
}
Json ToJson(const Vector3Data& v) { return RecordJson(v); }
Json ToJson(const QuaternionData& v) { return RecordJson(v); }
Json ToJson(const std::vector<SaveCharacterOrder>& v) {
  Json list = Json::array();
  for (const SaveCharacterOrder& o : v) list.push_back(RecordJson(o));
  return list;
}
template <class K, class V>
Json ToJson(const Dictionary<K, V>& d) {
  Json obj = Json::object();
  for (const auto& [k, v] : d) obj[KeyText(k)] = ToJson(v);
  return obj;
}

template <class R>
Json RecordJson(const R& r) {
  Json obj = Json::object();
  auto add = [&](const char* name, const auto& field) { obj[name] = ToJson(field); };
  SaveFields::Record<R>::Visit(add, r);
  return obj;
}

}  // namespace

std::string AttributeTypeName(AttributeType type) {
  switch (type) {
    case AttributeType::None: return "None";
    case AttributeType::Health: return "Health";
    case AttributeType::Energy: return "Energy";
    case AttributeType::Happiness: return "Happiness";
    case AttributeType::Hunger: return "Hunger";
    case AttributeType::Thirst: return "Thirst";
    case AttributeType::Heat: return "Heat";
  }
  // A value outside the cases above, say 42, becomes "42", so dictionary keys made from it stay
  // distinct.
  return std::to_string(static_cast<int32_t>(type));
}

nlohmann::ordered_json SaveDataToJson(const SaveData& data) { return RecordJson(data); }

}  // namespace Quarrow

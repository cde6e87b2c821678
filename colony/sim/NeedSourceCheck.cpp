/*
 * Gathers the attributes that something in the content raises, then reports each draining need
 * that is not among them. Items, actions and needs come from registries that must already be
 * loaded, while templates are read from disk during the call. Only the existence of a source
 * counts, not whether its amount outweighs the drain.
 */
#include "colony/sim/NeedSourceCheck.h"

#include <filesystem>
#include <optional>
#include <set>

#include "colony/content/ActionBasic.h"
#include "colony/behaviour/ActionSleep.h"
#include "colony/content/AttributeData.h"
#include "colony/content/ItemData.h"
#include "colony/content/ItemUseData.h"
#include "engine/content/Content.h"

namespace Quarrow {
namespace {

// The attribute named by a content value ("Heat", or its number), or None.
AttributeType AttributeNamed(const engine::Json& value) {
  // A number is cast as it stands, so 10 gives Heat and an unlisted number gives a value equal to
  // no named attribute. Names must match exactly, including case.
  if (value.is_number_integer()) return static_cast<AttributeType>(value.get<int>());
  if (!value.is_string()) return AttributeType::None;
  for (const auto& [name, type] : engine::EnumNames<AttributeType>::values)
    if (value.get<std::string>() == name) return type;
  return AttributeType::None;
}

// Needs given by the Hearth components of every template (nested objects included).
void AddHearthSources(const engine::Json& json, std::set<AttributeType>& given) {
  if (json.is_object()) {
    // A Hearth without a rate defaults to 0 and is no source; one with a positive rate but no
    // attribute counts as Heat.
    if (json.value("@type", std::string()) == "Hearth" && json.value("value_per_hour", 0.0) > 0)
      given.insert(json.contains("attribute") ? AttributeNamed(json["attribute"]) : AttributeType::Heat);
    // The walk goes on into a Hearth's own values too, so one nested inside another is found.
    // Plain values end the recursion.
    for (const auto& item : json.items()) AddHearthSources(item.value(), given);
  } else if (json.is_array()) {
    for (const auto& element : json) AddHearthSources(element, given);
  }
}

std::set<AttributeType> GivenNeeds() {
  std::set<AttributeType> given;
  for (const std::shared_ptr<ItemData>& item : ItemData::GetAll()) {
    const auto* use = dynamic_cast<const ItemUseData*>(item.get());
    if (!use) continue;
    // The use value is asked for each named attribute, and only a gain counts: an item that lowers
    // Thirst is no source of it.
    for (const auto& [name, type] : engine::EnumNames<AttributeType>::values)
      if (use->GetUseValue(type) > 0) given.insert(type);
  }
  for (const std::shared_ptr<ActionBasic>& action : ActionBasic::GetAll()) {
    // The cast gives null for other kinds of action and for an empty pointer, so both are skipped.
    const auto* sleep = dynamic_cast<const ActionSleep*>(action.get());
    if (!sleep) continue;
    if (sleep->health_increase > 0) given.insert(AttributeType::Health);
    if (sleep->energy_increase > 0) given.insert(AttributeType::Energy);
  }
  std::error_code error;
  const std::filesystem::path root = std::filesystem::path(engine::Content::Root()) / "templates";
  // If the folder can't be opened, the loop is never entered and the sources found so far stand.
  for (auto it = std::filesystem::directory_iterator(root, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    if (it->path().extension() != ".json") continue;
    std::string unread;  // a template that does not read is the main check's problem, not this one's
    std::optional<engine::Json> json = engine::Content::ReadJson("templates/" + it->path().filename().string(), unread);
    if (json) AddHearthSources(*json, given);
  }
  return given;
}

}  // namespace

std::vector<std::string> CheckNeedSources() {
  std::vector<std::string> problems;
  const std::set<AttributeType> given = GivenNeeds();
  for (const std::shared_ptr<AttributeData>& need : AttributeData::GetAll()) {
    // The negated comparison also passes over a NaN rate. A need at -2 per hour is reported only
    // if its type is missing from the set.
    if (!need || !(need->value_per_hour < 0) || given.count(need->type)) continue;
    problems.push_back("assets/" + need->assetPath() + ".json: " + need->title +
                       " drains and nothing in the content gives it back (no consumable, sleep or Hearth)");
  }
  return problems;
}

}  // namespace Quarrow

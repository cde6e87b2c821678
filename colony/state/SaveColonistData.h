#pragma once
// A colonist's own state (scene and position are in its character record under the same id).
#include <string>
#include <vector>

#include "colony/state/AttributeValues.h"
#include "colony/state/Dictionary.h"
#include "colony/state/SaveCharacterOrder.h"
#include "colony/state/Vector3Data.h"

namespace Quarrow {

struct SaveColonistData {
  std::string id;  // colonist kind
  std::string scene;
  bool spawned = false;
  std::string skin;
  std::string name;  // display name
  std::string work;  // work to restart on load; nothing sets it
  Vector3Data tpos;  // movement target at the time of the save
  float growth = 0;  // game hours towards growing into the next kind
  AttributeValues attributes;                  // needs and health
  Dictionary<std::string, float> xps;          // experience by level id
  Dictionary<std::string, int> disabled_actions;  // 1 switched off, 0 switched on again
  std::vector<SaveCharacterOrder> orders;      // the current order, then the queued ones

  bool HasAttribute(AttributeType type) const { return Attributes::Has(attributes, type); }
  float GetAttributeValue(AttributeType type) const { return Attributes::Get(attributes, type); }
  void SetAttributeValue(AttributeType type, float value) { Attributes::Set(attributes, type, value); }
  void SetAttributeValue(AttributeType type, float value, float max) { Attributes::Set(attributes, type, value, max); }
  void AddAttributeValue(AttributeType type, float value) { Attributes::Add(attributes, type, value); }
  void AddAttributeValue(AttributeType type, float value, float max) { Attributes::Add(attributes, type, value, max); }

  bool HasXP(const std::string& id) const { return xps.Contains(id); }
  float GetXP(const std::string& id) const { return xps.GetOr(id, 0.0f); }
  // Rounded down to a whole number, clamped to int; NaN reads 0.
  int GetXPI(const std::string& id) const;
  void SetXP(const std::string& id, float value) { xps.Set(id, value); }
  // Only an entry that is present grows.
  void AddXP(const std::string& id, float value);

  void SetActionEnabled(const std::string& action, bool enabled) { disabled_actions.Set(action, enabled ? 0 : 1); }
  bool IsActionEnabled(const std::string& action) const { return disabled_actions.GetOr(action, 0) == 0; }

  bool operator==(const SaveColonistData&) const = default;
};

}  // namespace Quarrow

#pragma once
// The colony-wide attributes: values of the same kind as a colonist's needs that belong to the
// colony as a whole. They live in the world state's `attributes` and change by their authored
// rate per game hour of the colony's clock. One per colony scene.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/AttributeData.h"
#include "colony/state/AttributeType.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Inventory;

class ColonyManager : public engine::Component {
 public:
  std::vector<std::shared_ptr<AttributeData>> attributes;  // the colony-wide attributes

  static engine::PerWorld<engine::Ref<ColonyManager>> instance;
  static ColonyManager* Get();

  // Only for an attribute it has; clamped to 0 … GetAttributeMax.
  void AddAttribute(AttributeType type, float value);
  void SetAttribute(AttributeType type, float value);
  // The world state holds it and it is authored.
  bool HasAttribute(AttributeType type) const;
  std::shared_ptr<AttributeData> GetAttribute(AttributeType type) const;  // the authored one, or none
  float GetAttributeMax(AttributeType type) const;                        // 100 when not authored
  float GetAttributeValue(AttributeType type) const;                      // 0 when absent
  bool IsLow(AttributeType type) const;       // at or below the authored threshold
  bool IsDepleted(AttributeType type) const;  // at or below 0
  bool IsAnyDepleted() const;
  // The low texts of the low attributes, in authored order, joined by ", ".
  std::string GetStatusText() const;
  // The colony's global inventory, or none.
  Inventory* GetInventory() const;

  void OnCreate() override;
  void OnRemove() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("attributes", &ColonyManager::attributes);
  }
};

}  // namespace Quarrow

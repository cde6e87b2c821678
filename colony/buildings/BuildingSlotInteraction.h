#pragma once
// The clickable marker of a free building slot: clicking its collider opens the build
// information of the slot's kind.
#include <memory>

#include "colony/content/ConstructionData.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace Quarrow {

class BuildingSlotInteraction : public engine::Component, public engine::ui::PointerClickHandler {
 public:
  std::shared_ptr<ConstructionData> buildingType;

  void Initialize(const std::shared_ptr<ConstructionData>& type) { buildingType = type; }
  void OnPointerClick(const engine::ui::PointerEventData& e) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("buildingType", &BuildingSlotInteraction::buildingType);
  }
};

}  // namespace Quarrow

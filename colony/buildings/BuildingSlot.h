#pragma once
// One authored place for a building: the only kind it takes, where that building stands and
// where its marker shows while the place is free and the kind allowed.
#include <memory>

#include <glm/glm.hpp>

#include "colony/content/ConstructionData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Reflection.h"
#include "engine/core/TemplateRef.h"

namespace Quarrow {

struct BuildingSlot {
  std::shared_ptr<ConstructionData> buildingType;
  glm::vec3 position{0.0f};      // where the building stands; the origin is a place like any other
  glm::vec3 slotPosition{0.0f};  // where the marker shows
  engine::TemplateRef slotTemplate;
  // Run-time: the live marker, and whether a building stands (or is going up) here.
  engine::Ref<engine::GameObject> instantiatedSlot;
  bool isOccupied = false;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("buildingType", &BuildingSlot::buildingType);
    t.Field("position", &BuildingSlot::position);
    t.Field("slotPosition", &BuildingSlot::slotPosition);
    t.Field("slotTemplate", &BuildingSlot::slotTemplate);
  }
};

}  // namespace Quarrow

#pragma once
// The colony scene's building slots: which places are free, their markers, and placing a new
// building on the next free place of a kind. Buildings are never placed freely.
//
// A place is one position. A building holds the place it stands on whatever kind it has become
// (an upgrade keeps the place of the kind it came from), and when it goes, every slot at that
// position is free again; while a place is taken no slot there shows a marker or takes a second
// building, whatever kind the slot is for.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "colony/buildings/BuildingSlot.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Construction;
class ConstructionData;

class BuildingManager : public engine::Component {
 public:
  std::vector<BuildingSlot> buildingSlots;  // authored; code never adds or removes slots

  // The first manager created; a later one removes its own object.
  static engine::PerWorld<engine::Ref<BuildingManager>> instance;
  // The instance, found in the scene and kept when unset; none outside a colony scene.
  static BuildingManager* Get();

  // For every slot in order: a marker exactly while it is available (a kind is set, the kind's
  // requirements and build limit allow one more, and its place is free).
  void UpdateSlotAvailability();
  // The first slot of that kind whose place is free, taken at once; none when there is no such
  // slot. Markers are left as they are.
  std::optional<glm::vec3> GetNextAvailablePosition(const ConstructionData* building_data);
  // A slot of that kind has a free place (nothing is taken).
  bool HasFreeSlot(const ConstructionData* building_data) const;
  // Frees the place at `position` (every slot there); markers are left as they are.
  void ReleasePosition(const glm::vec3& position);
  // Taking: the slot of that kind at `position`, else any slot there (a building upgraded into
  // another kind). Freeing: the whole place. Markers are updated either way.
  void SetSlotOccupied(const ConstructionData* buildingType, const glm::vec3& position, bool isOccupied);
  // Whether the place of the slot SetSlotOccupied would take is taken; false with no slot there.
  bool IsSlotOccupied(const ConstructionData* buildingType, const glm::vec3& position) const;
  // A slot SetSlotOccupied would take is there.
  bool HasSlotAt(const ConstructionData* buildingType, const glm::vec3& position) const {
    return SlotAt(buildingType, position) >= 0;
  }

  // What the build information's button does: when the kind's requirements are met and the
  // global inventory holds its cost, a new unpaid site on the next free slot of the kind.
  // Nothing is placed without a free slot ("No available position for this building type." is
  // logged) or when the site cannot be made (the slot is freed again).
  Construction* PlaceBuilding(const std::shared_ptr<ConstructionData>& type);
  // The same by kind id, for content: a scene binds it to a start hook to begin with a site.
  // An unknown kind logs a warning.
  void PlaceBuildingOfKind(const std::string& kind);

  // Positions count as one place when their squared distance is below 1e-10.
  static bool SamePosition(const glm::vec3& a, const glm::vec3& b);

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("buildingSlots", &BuildingManager::buildingSlots);
    t.Method("PlaceBuildingOfKind", &BuildingManager::PlaceBuildingOfKind);
  }

 private:
  // The slot a building of `type` at `position` holds: of its kind first, else any there; -1.
  int SlotAt(const ConstructionData* type, const glm::vec3& position) const;
  bool PlaceTaken(const glm::vec3& position) const;
  bool IsAvailable(const BuildingSlot& slot) const;
};

}  // namespace Quarrow

/*
 * Keeps a world's building slots: which are taken, which show a marker and where the next building
 * of a kind goes. Several slots can share one position, so occupancy is judged by place: one
 * occupied slot blocks all the others there. `PlaceBuilding` reserves a slot, creates the site on
 * it and gives the place back if that fails. Markers change only when `UpdateSlotAvailability`
 * runs, which `SetSlotOccupied` does after each change.
 */
#include "colony/buildings/BuildingManager.h"

#include "colony/buildings/BuildingSlotInteraction.h"
#include "colony/buildings/Construction.h"
#include "colony/content/ItemData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/world/Inventory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(BuildingManager, "BuildingManager");

engine::PerWorld<engine::Ref<BuildingManager>> BuildingManager::instance;

QUARROW_COLONY_KIND(BuildingManager) {
  // The markers at scene start, where the build panel's refresh re-evaluates the slots; the
  // buildings re-created next take theirs away again.
  ColonyKinds::AddDefault(
      ColonyKinds::Step("slot markers", StartPhase::FirstFrame, StartOrder::kBuildPanel, [](StartContext&) {
        if (BuildingManager* manager = BuildingManager::Get()) manager->UpdateSlotAvailability();
      }));
}

// Searches the current world when no instance is recorded, as before the manager's `OnCreate`.
// Null without a world or a manager in it.
BuildingManager* BuildingManager::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull())
      instance.Reset(world->FindObjectOfType<BuildingManager>());
  return instance.get();
}

void BuildingManager::OnCreate() {
  BuildingManager* first = instance.get();
  // The first manager of a world stays; a later one destroys its whole game object and never
  // becomes the instance.
  if (first && first != this && &first->gameObject().world() == &gameObject().world()) {
    gameObject().world().Destroy(&gameObject());
    return;
  }
  instance.Reset(this);
}

void BuildingManager::OnRemove() {
  // The check matters when a duplicate is removed: it must not clear the manager that stayed.
  if (instance.get() == this) instance.Reset(nullptr);
}

// Positions match when less than 0.00001 units apart, which absorbs rounding but not a real
// offset.
bool BuildingManager::SamePosition(const glm::vec3& a, const glm::vec3& b) {
  const glm::vec3 d = a - b;
  return glm::dot(d, d) < 1e-10f;
}

// Prefers the slot of the given type and otherwise falls back to the first slot at the position,
// or -1. With slot 0 for type A and slot 1 for type B on one spot, B gives 1, while a third type
// or null gives 0.
int BuildingManager::SlotAt(const ConstructionData* type, const glm::vec3& position) const {
  int any = -1;
  for (size_t i = 0; i < buildingSlots.size(); ++i) {
    const BuildingSlot& slot = buildingSlots[i];
    if (!SamePosition(slot.position, position)) continue;
    if (type && slot.buildingType.get() == type) return static_cast<int>(i);
    if (any < 0) any = static_cast<int>(i);
  }
  return any;
}

bool BuildingManager::PlaceTaken(const glm::vec3& position) const {
  for (const BuildingSlot& slot : buildingSlots)
    if (slot.isOccupied && SamePosition(slot.position, position)) return true;
  return false;
}

// A slot without a building type is never available.
bool BuildingManager::IsAvailable(const BuildingSlot& slot) const {
  return slot.buildingType && slot.buildingType->HasRequirements() && !PlaceTaken(slot.position);
}

// Works in both directions and can be repeated: a slot that already has its marker gets no second
// one, and a slot no longer available loses it.
void BuildingManager::UpdateSlotAvailability() {
  engine::World& world = gameObject().world();
  for (BuildingSlot& slot : buildingSlots) {
    const bool available = IsAvailable(slot);
    engine::GameObject* marker = slot.instantiatedSlot.get();
    if (available && !marker && !slot.slotTemplate.empty()) {
      marker = world.Instantiate(slot.slotTemplate, slot.slotPosition, glm::quat(1, 0, 0, 0));
      // The slot stays without a marker, and the next call tries again.
      if (!marker) continue;
      BuildingSlotInteraction* interaction = marker->GetComponent<BuildingSlotInteraction>();
      if (!interaction) interaction = marker->AddComponent<BuildingSlotInteraction>();
      // Tells the marker which building it stands for, whether the interaction came with the
      // template or was just added.
      interaction->Initialize(slot.buildingType);
      slot.instantiatedSlot.Reset(marker);
    } else if (!available && marker) {
      world.Destroy(marker);
      // Cleared so that a new marker can be made once the slot is available again.
      slot.instantiatedSlot.Reset();
    }
  }
}

// More than a query: the slot returned is marked occupied at once, so two calls do not give the
// same place. The caller must release it if nothing gets built. `HasFreeSlot` asks the same
// without reserving.
std::optional<glm::vec3> BuildingManager::GetNextAvailablePosition(const ConstructionData* building_data) {
  if (!building_data) return std::nullopt;
  for (BuildingSlot& slot : buildingSlots) {
    if (slot.buildingType.get() != building_data || PlaceTaken(slot.position)) continue;
    slot.isOccupied = true;
    return slot.position;
  }
  return std::nullopt;
}

bool BuildingManager::HasFreeSlot(const ConstructionData* building_data) const {
  if (!building_data) return false;
  for (const BuildingSlot& slot : buildingSlots)
    if (slot.buildingType.get() == building_data && !PlaceTaken(slot.position)) return true;
  return false;
}

void BuildingManager::ReleasePosition(const glm::vec3& position) {
  for (BuildingSlot& slot : buildingSlots)
    if (SamePosition(slot.position, position)) slot.isOccupied = false;
}

void BuildingManager::SetSlotOccupied(const ConstructionData* buildingType, const glm::vec3& position,
                                      bool isOccupied) {
  if (isOccupied) {
    // Only one slot is marked, which is enough because `PlaceTaken` looks at every slot on the
    // spot.
    if (const int i = SlotAt(buildingType, position); i >= 0) buildingSlots[static_cast<size_t>(i)].isOccupied = true;
  } else {
    // One building stands on a place: when it goes, the place is free for every slot there.
    ReleasePosition(position);
  }
  UpdateSlotAvailability();
}

// True for a slot of type B as well when a building of type A stands on its place; false where no
// slot lies.
bool BuildingManager::IsSlotOccupied(const ConstructionData* buildingType, const glm::vec3& position) const {
  const int i = SlotAt(buildingType, position);
  return i >= 0 && PlaceTaken(buildingSlots[static_cast<size_t>(i)].position);
}

Construction* BuildingManager::PlaceBuilding(const std::shared_ptr<ConstructionData>& type) {
  const Inventory* global = Inventory::GetGlobal();
  // Requirements and cost are checked before a position is asked for, so a refusal here leaves no
  // slot reserved.
  if (!type || !type->HasRequirements() || !global || !global->HasCraftCost(type.get(), 1)) return nullptr;
  const std::optional<glm::vec3> position = GetNextAvailablePosition(type.get());
  if (!position) {
    engine::Log::Info("No available position for this building type.");
    return nullptr;
  }
  Construction* site = Construction::Create(type, *position);
  if (!site) {
    // Undoes the reservation made by `GetNextAvailablePosition` and refreshes the markers.
    SetSlotOccupied(type.get(), *position, false);
    return nullptr;
  }
  site->StartConstruct();
  return site;
}

// Only an unknown kind is warned about here; the result of `PlaceBuilding` is dropped, so the
// caller does not learn of a refusal.
void BuildingManager::PlaceBuildingOfKind(const std::string& kind) {
  std::shared_ptr<ConstructionData> type = ConstructionData::Get(kind);
  if (!type) {
    engine::Log::Warning("BuildingManager: no building kind \"" + kind + "\" to place");
    return;
  }
  PlaceBuilding(type);
}

}  // namespace Quarrow

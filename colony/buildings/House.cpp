/*
 * Tracks live houses and computes two colony numbers, housing capacity and head count. A house
 * joins the list at creation and caches its Selectable and Construction there; the capacity sum
 * later asks each listed house whether it is finished. The head count does not use the list: it
 * scans the world's CharacterLinks.
 */
#include "colony/buildings/House.h"

#include <algorithm>

#include "colony/buildings/Construction.h"
#include "colony/progression/TechManager.h"
#include "colony/world/CharacterLink.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(House, "House");

engine::PerWorld<std::vector<House*>> House::house_list;

void House::OnCreate() {
  house_list.push_back(this);
  select_.Reset(GetComponent<Selectable>());
  construct_.Reset(GetComponent<Construction>());
}

void House::OnRemove() { std::erase(house_list.value(), this); }

bool House::IsCompleted() const {
  const Construction* building = construct_.get();
  return !building || building->IsCompleted();
}

// Completed houses of 4 and 2, one of 3 still under construction and a bonus of 1 give 4 + 2 + 1 =
// 7.
int House::CountMaxPopulation() {
  int total = 0;
  for (const House* house : house_list)
    if (house->IsCompleted()) total += house->population;
  if (const TechManager* tech = TechManager::Get())
    total += tech->GetTechBonusInt(BonusType::ColonySize, nullptr, nullptr, nullptr);
  return total;
}

int House::CountPopulation() {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return 0;
  int count = 0;
  for (const CharacterLink* link : world->FindObjectsOfType<CharacterLink>())
    if (link->IsColonist()) ++count;
  return count;
}

Selectable* House::GetSelectable() const { return select_.get(); }
Construction* House::GetConstruction() const { return construct_.get(); }

}  // namespace Quarrow

// The game's statics (managers' instances, live-object lists, the id dictionary, the selection
// and load hooks) belong to the world that is current: a new world starts with none of them,
// even while an older one still runs, and the older one finds its own again.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Headquarter.h"
#include "colony/buildings/Storage.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistManager.h"
#include "colony/combat/Destructible.h"
#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/input/TheCamera.h"
#include "colony/input/TheControls.h"
#include "colony/ui/TheUI.h"
#include "colony/ui/UISlot.h"
#include "colony/world/CSObject.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "newbunker_test_support.h"

namespace Quarrow::Testing {
namespace {

// A static and the way to count it. The count is a function and not a number, so the same entry
// gives a different answer once another world becomes current.
struct Held {
  const char* name;
  std::function<size_t()> count;  // how many the current world holds
};

// What a running colony fills, each counted in the current world.
std::vector<Held> Statics() {
  // Lists and tables give their size, while an instance gives 1 when set and 0 when null, so one
  // comparison with zero serves all. An entry added here is checked by both tests, but it must be
  // something the opened colony really fills, or the first test fails.
  return {
      {"CSObject::obj_list", [] { return CSObject::obj_list.size(); }},
      {"Selectable::select_list", [] { return Selectable::select_list.size(); }},
      {"Interactable::interact_list", [] { return Interactable::interact_list.size(); }},
      {"Inventory::inventory_list", [] { return Inventory::inventory_list.size(); }},
      {"Character::character_list", [] { return Character::character_list.size(); }},
      {"Colonist::colonist_list", [] { return Colonist::colonist_list.size(); }},
      {"Destructible::destruct_list", [] { return Destructible::destruct_list.size(); }},
      {"Construction::building_list", [] { return Construction::building_list.size(); }},
      {"Gatherable::resource_list", [] { return Gatherable::resource_list.size(); }},
      {"Storage::storage_list", [] { return Storage::storage_list.size(); }},
      {"Headquarter::headquarters", [] { return Headquarter::headquarters.size(); }},
      {"UISlot::slot_list", [] { return UISlot::slot_list.size(); }},
      {"UniqueID::dict_id", [] { return UniqueID::dict_id.size(); }},
      {"Selectable::onSelectAny", [] { return Selectable::onSelectAny->size(); }},
      {"TheGame::instance", [] { return size_t{TheGame::instance.get() != nullptr}; }},
      {"TheData::instance", [] { return size_t{TheData::instance.get() != nullptr}; }},
      {"ColonistManager::instance", [] { return size_t{ColonistManager::instance.get() != nullptr}; }},
      {"BuildingManager::instance", [] { return size_t{BuildingManager::instance.get() != nullptr}; }},
      {"TheControls::instance", [] { return size_t{TheControls::instance.get() != nullptr}; }},
      {"TheCamera::instance", [] { return size_t{TheCamera::instance.get() != nullptr}; }},
      {"TheUI::instance", [] { return size_t{TheUI::instance.get() != nullptr}; }},
  };
}

// Adds nothing to its base; it only gives these tests a suite name of their own.
class CleanSlate : public NewBunkerTest {};

TEST_F(CleanSlate, ANewWorldHoldsNothingOfAnotherAndTheOtherKeepsItsOwn) {
  Open();
  Run(1);
  std::vector<size_t> held;
  // Each count must be above zero here, or finding zero in the other world would prove nothing.
  for (const Held& h : Statics()) {
    held.push_back(h.count());
    EXPECT_GT(held.back(), 0u) << h.name << " is filled by a running colony";
  }
  {
    // Becomes current on construction while the first world is still alive. The closing brace
    // destroys it and makes the first one current again, so the block marks the exact span of the
    // switch.
    engine::World other;  // current while it lives
    for (const Held& h : Statics()) EXPECT_EQ(h.count(), 0u) << h.name << " seen from a new world";
  }
  std::vector<Held> statics = Statics();
  // The list is rebuilt in the same order, so index i names the same static as in held. Exact
  // counts can be compared because the first world was not stepped in between.
  for (size_t i = 0; i < statics.size(); ++i)
    EXPECT_EQ(statics[i].count(), held[i]) << statics[i].name << " back in the first world";
}

TEST_F(CleanSlate, AColonyHourAfterAnotherWorldWasDestroyedStartsFromNothing) {
  Open();
  Run(1);
  // Taken before the world goes away, as the measure for the second colony.
  const size_t colonists = Colonist::colonist_list.size();
  world.reset();
  {
    // Unlike in the first test no older world is alive now, so anything counted here would have
    // outlived its owner.
    engine::World next;
    for (const Held& h : Statics()) EXPECT_EQ(h.count(), 0u) << h.name << " left by the destroyed world";
  }
  // The state is loaded apart from the world and does not go with it, so it is dropped before the
  // second colony opens.
  SaveData::Unload();
  Clean();
  Open();
  Run(1);
  // Colonists left over from the first colony would push this number up.
  EXPECT_EQ(Colonist::colonist_list.size(), colonists);
  // An equal count could still hide a stale entry, so each listed colonist is also checked for
  // being released.
  for (Colonist* c : Colonist::colonist_list) EXPECT_FALSE(c->IsReleased());
}

}  // namespace
}  // namespace Quarrow::Testing

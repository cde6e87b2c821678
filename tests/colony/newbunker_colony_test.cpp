// The colony left to itself: three survivors in "NewBunker" for two game days gather into the
// global stock, eat from it, and build what a script placed; saved and loaded, the same survivors
// carry on with the same needs, and a day later nothing is there twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/Construction.h"
#include "colony/characters/Colonist.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/content/ItemData.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveColonistData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "newbunker_test_support.h"

namespace Quarrow::Testing {
namespace {

class NewBunkerColony : public NewBunkerTest {
 protected:
  static std::map<std::string, engine::Json> Survivors() {
    std::map<std::string, engine::Json> out;
    for (Colonist* c : Colonist::colonist_list) {
      std::shared_ptr<SaveColonistData> record = SaveData::Get()->colonists.GetOr(c->UID(), nullptr);
      engine::Json needs = engine::Json::object();
      if (record)
        for (const auto& [type, value] : record->attributes) needs[AttributeTypeName(type)] = value;
      EXPECT_FALSE(out.count(c->UID())) << "twice: " << c->UID();
      out[c->UID()] = needs;
    }
    return out;
  }
  static int Meals() { return Stock("food") + Stock("canned_food") + Stock("food_soup"); }
  static Construction* Building(const std::string& id) {
    for (Construction* c : Construction::GetAll())
      if (c->data && c->data->id == id) return c;
    return nullptr;
  }
};

TEST_F(NewBunkerColony, TwoDaysGatherEatAndBuildThenASaveCarriesOn) {
  Open();
  ASSERT_EQ(Colonist::colonist_list.size(), 3u);
  const int wood = Stock("wood"), rock = Stock("rock"), water = Stock("water");
  Construction* site = BuildingManager::Get()->PlaceBuilding(ConstructionData::Get("storage"));
  ASSERT_TRUE(site);
  const std::string site_uid = site->GetComponent<UniqueID>()->uid;
  const int storage_wood = ConstructionData::Get("storage")->GetItemCost(ItemData::Get("wood").get());

  // Ten times the normal speed keeps the frames few; movement is scaled alike.
  ASSERT_TRUE(Run(48, 10).reached);
  EXPECT_GT(Stock("wood"), wood - storage_wood) << "wood gathered beyond what the storage took";
  EXPECT_GT(Stock("rock"), rock);
  EXPECT_GT(Stock("water"), water);
  Construction* storage = nullptr;
  for (Construction* c : Construction::GetAll())
    if (c->GetComponent<UniqueID>()->uid == site_uid) storage = c;
  ASSERT_TRUE(storage);
  EXPECT_EQ(storage->data->id, "storage");
  EXPECT_TRUE(storage->IsCompleted()) << "the site placed at the start was built";

  // Everyone ate while there was food, and nobody starved.
  const std::map<std::string, engine::Json> survivors = Survivors();
  ASSERT_EQ(survivors.size(), 3u);
  EXPECT_GT(Meals(), 0);
  for (const auto& [uid, needs] : survivors) {
    EXPECT_GT(needs["Hunger"].get<double>(), 0.01) << uid;
    EXPECT_GT(needs["Health"].get<double>(), 0) << uid;
  }
  EXPECT_LT(Stock("food_soup") + Stock("canned_food"), 4 + 12) << "meals came from the stock";

  const engine::Json state = State();
  SaveAndReload();
  // The same survivors with the same needs (the reloaded scene's first frame aside).
  const std::map<std::string, engine::Json> loaded = Survivors();
  ASSERT_EQ(loaded.size(), survivors.size());
  for (const auto& [uid, needs] : survivors) {
    ASSERT_TRUE(loaded.count(uid)) << uid;
    for (auto it = needs.begin(); it != needs.end(); ++it)
      EXPECT_NEAR(loaded.at(uid).value(it.key(), -1.0), it->get<double>(), 0.05) << uid << " " << it.key();
  }
  const engine::Json after = State();
  for (const char* key : {"buildings", "inventories", "spawned_objects", "unique_ints", "removed_ids", "items"})
    EXPECT_EQ(after[key], state[key]) << key;

  // One day more: every building once, every survivor once (or gone for good, as the dead go).
  Run(24, 10);
  EXPECT_EQ(SaveData::Get()->buildings.size(), state["buildings"].size());
  std::set<std::string> buildings;
  for (Construction* c : Construction::GetAll())
    EXPECT_TRUE(buildings.insert(c->GetComponent<UniqueID>()->uid).second);
  const std::map<std::string, engine::Json> later = Survivors();
  for (const auto& [uid, needs] : survivors)
    EXPECT_TRUE(later.count(uid) || SaveData::Get()->removed_ids.GetOr(uid, 0) > 0)
        << uid << " neither here nor dead";
  EXPECT_LE(later.size(), 3u);
}

// Names come from the looks: the scene's survivors wear three different ones, and colonists made
// later take the names nobody wears while any are left, also those a death or a new name gave back.
TEST_F(NewBunkerColony, LivingColonistsWearDifferentNamesWhileTheirLookHasAnyLeft) {
  Open();
  std::set<std::string> names;
  for (Colonist* c : Colonist::GetAll()) {
    ASSERT_TRUE(c->skin) << c->gameObject().name();
    const std::vector<std::string>& pool = c->skin->names;
    EXPECT_NE(std::find(pool.begin(), pool.end(), c->GetName()), pool.end()) << c->GetName();
    names.insert(c->GetName());
  }
  EXPECT_EQ(names.size(), 3u) << "three survivors, three names";

  const std::shared_ptr<ColonistData> adult = ColonistData::Get("adult");
  const std::shared_ptr<ColonistSkinData> look = ColonistSkinData::Get("adult_a");
  ASSERT_TRUE(adult && look);
  auto make = [&] {
    Colonist* c = Colonist::Create(adult, look, {2, 0, 2}, glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(c);
    return c;
  };
  auto worn = [] {
    std::multiset<std::string> out;
    for (Colonist* c : Colonist::GetAll())
      if (!c->IsDead()) out.insert(c->GetName());
    return out;
  };
  std::vector<Colonist*> made;
  // One of the look's names is worn by a survivor of the scene already.
  for (size_t i = 1; i < look->names.size(); ++i) made.push_back(make());
  for (const std::string& name : look->names) EXPECT_EQ(worn().count(name), 1u) << name;

  const std::string renamed_from = made[3]->GetName();
  made[3]->Rename("Someone");
  const std::string given_back = made[5]->GetName();
  made[5]->Kill();
  std::set<std::string> next = {make()->GetName(), make()->GetName()};
  EXPECT_EQ(next, (std::set<std::string>{given_back, renamed_from}));
  EXPECT_NE(given_back, renamed_from);

  // Every name worn: one of them again.
  const std::string extra = make()->GetName();
  EXPECT_NE(std::find(look->names.begin(), look->names.end(), extra), look->names.end()) << extra;
}

}  // namespace
}  // namespace Quarrow::Testing

/*
 * Checks how the definition registries are filled, ordered and searched. Most tests write small
 * JSON assets into a private folder, load them, and then compare asset paths, because ids and
 * titles are repeated on purpose. One asset becomes one shared object, which shows up in the
 * registry of its own kind and in the wider ones that include that kind. The assets must be
 * written before the load, and since the registries are static, TempContent empties them when a
 * test ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "colony/content/ItemEquipData.h"
#include "colony/content/ItemProjData.h"
#include "colony/content/ItemUseData.h"
#include "colony/content/SpawnGroupData.h"
#include "content_test_support.h"
#include "engine/core/Log.h"

using namespace Quarrow;
using test_support::TempContent;

namespace {

// Keeps the registry's own order, so comparing the result with a list checks both what is in it
// and where it stands.
template <class T>
std::vector<std::string> Paths(const Registry<T>& list) {
  std::vector<std::string> out;
  for (const auto& d : list) out.push_back(d->assetPath());
  return out;
}

// Pastes the values in without escaping, so an id or title must not contain a quote or a
// backslash. The type is free, and building and group assets are made with it too.
std::string Item(const std::string& type, const std::string& id, const std::string& title, int sort_order) {
  return "{ \"@type\": \"" + type + "\", \"id\": \"" + id + "\", \"title\": \"" + title +
         "\", \"sort_order\": " + std::to_string(sort_order) + " }";
}

}  // namespace

// Sort order first; equal sort orders by title as a reader expects (case and accents do not
// push a title past its letter); equal in both keeps the load (path) order.
TEST(ContentRegistry, SortedBySortOrderThenCultureAwareTitleThenLoadOrder) {
  TempContent content;
  content.Asset("items/a_fig", Item("ItemData", "fig", "fig", 1));
  // The literal is split because a hex escape takes in every hex digit that follows, and the c of
  // "clair" is one.
  content.Asset("items/b_eclair", Item("ItemData", "eclair", "\xC3\xA9" "clair", 1));  // "éclair"
  content.Asset("items/c_banana", Item("ItemData", "banana", "Banana", 1));
  content.Asset("items/d_apple", Item("ItemData", "apple", "apple", 1));
  content.Asset("items/e_zeta", Item("ItemData", "zeta", "Zeta", 0));
  content.Asset("items/f_twin_one", Item("ItemData", "twin1", "Twin", 2));
  content.Asset("items/g_twin_two", Item("ItemData", "twin2", "Twin", 2));
  // The title would come first by alphabet, but sort order 3 outranks it and puts the item last.
  content.Asset("items/h_late", Item("ItemData", "late", "Aardvark", 3));
  ItemData::Load();

  // The four titles with sort order 1 have file names running against the alphabet, so load order
  // cannot pass for a sort. Plain byte order would fail as well: it gives Banana, apple, fig,
  // éclair, with capitals first and the accented letter last.
  const std::vector<std::string> expected = {"items/e_zeta",    "items/d_apple",      "items/c_banana",
                                             "items/b_eclair",  "items/a_fig",        "items/f_twin_one",
                                             "items/g_twin_two", "items/h_late"};
  EXPECT_EQ(Paths(ItemData::GetAll()), expected);
}

TEST(ContentRegistry, SortedKindsShareTheOrderButGroupsAndSpawnsKeepLoadOrder) {
  TempContent content;
  content.Asset("buildings/a_wall", Item("ConstructionData", "wall", "Wall", 5));
  content.Asset("buildings/b_hut", Item("ConstructionData", "hut", "Hut", 1));
  content.Asset("items/rope", Item("ItemData", "rope", "Rope", 3));
  // Sort orders 9 and 0 run against the path order, so the two lists must disagree about these
  // groups. CraftData sorts everything by 0, 1, 3, 5, 9 and puts c_second first, while
  // CraftGroupData keeps b_first ahead.
  content.Asset("craft_groups/b_first", Item("CraftGroupData", "g1", "Zed", 9));
  content.Asset("craft_groups/c_second", Item("CraftGroupData", "g2", "Alpha", 0));
  content.Asset("spawns/b_rock", R"({ "@type": "SpawnData", "id": "rock", "title": "Rock" })");
  // The group loads before the spawnable it refers to, so the reference has to bring in an asset
  // whose turn has not come yet.
  content.Asset("spawns/a_wild", R"({ "@type": "SpawnGroupData", "id": "wild", "title": "Wild", "values": ["spawns/b_rock"] })");
  test_support::LoadAllRegistries();

  EXPECT_EQ(Paths(ConstructionData::GetAll()), (std::vector<std::string>{"buildings/b_hut", "buildings/a_wall"}));
  // Every crafting definition of every kind, in one sorted list.
  EXPECT_EQ(Paths(CraftData::GetAll()),
            (std::vector<std::string>{"craft_groups/c_second", "buildings/b_hut", "items/rope", "buildings/a_wall",
                                      "craft_groups/b_first"}));
  EXPECT_EQ(Paths(CraftGroupData::GetAll()),
            (std::vector<std::string>{"craft_groups/b_first", "craft_groups/c_second"}));
  // Groups of spawnables are spawnables too.
  EXPECT_EQ(Paths(SpawnData::GetAll()), (std::vector<std::string>{"spawns/a_wild", "spawns/b_rock"}));
}

TEST(ContentRegistry, GetReturnsTheFirstMatchInRegistryOrder) {
  TempContent content;
  // This copy is first by path but last by sort order, which shows that the search follows the
  // sorted registry and not the files.
  content.Asset("items/a_late_copy", Item("ItemData", "wood", "Wood", 9));
  content.Asset("items/b_early_copy", Item("ItemData", "wood", "Wood", 1));
  // Sort order 0 puts this item ahead of both copies, so a search that ignored case would return
  // it for "wood".
  content.Asset("items/c_other", Item("ItemData", "Wood", "Other", 0));
  content.Asset("spawns/a", R"({ "@type": "SpawnData", "id": "dup", "title": "First" })");
  content.Asset("spawns/b", R"({ "@type": "SpawnData", "id": "dup", "title": "Second" })");
  test_support::LoadAllRegistries();

  ASSERT_NE(ItemData::Get("wood"), nullptr);
  EXPECT_EQ(ItemData::Get("wood")->assetPath(), "items/b_early_copy");
  EXPECT_EQ(CraftData::Get("wood")->assetPath(), "items/b_early_copy");
  // Exact and case-sensitive.
  EXPECT_EQ(ItemData::Get("Wood")->assetPath(), "items/c_other");
  EXPECT_EQ(ItemData::Get("woo"), nullptr);
  EXPECT_EQ(ItemData::Get(""), nullptr);
  // Spawnables are not sorted, so here the first match is the one with the earlier path.
  EXPECT_EQ(SpawnData::Get("dup")->title, "First");
}

TEST(ContentRegistry, KindLookUpsSkipDefinitionsOfOtherKinds) {
  TempContent content;
  // All three share one id; in registry order the plain item comes first.
  content.Asset("items/a_plain", Item("ItemData", "spear", "Spear", 0));
  content.Asset("items/b_use", Item("ItemUseData", "spear", "Spear", 1));
  content.Asset("items/c_equip", Item("ItemEquipData", "spear", "Spear", 2));
  content.Asset("items/d_ammo", Item("ItemProjData", "spear", "Spear", 3));
  content.Asset("items/e_only_plain", Item("ItemData", "stick", "Stick", 0));
  // Loading the item registry alone is enough for the look-ups by narrower kind, which have no
  // load of their own here.
  ItemData::Load();

  EXPECT_EQ(ItemData::Get("spear")->Type(), ItemType::Default);
  ASSERT_NE(ItemUseData::Get("spear"), nullptr);
  // The search has to go on past a matching id of the wrong kind; stopping at the first "spear"
  // would find the plain item and fail.
  EXPECT_EQ(ItemUseData::Get("spear")->assetPath(), "items/b_use");
  ASSERT_NE(ItemEquipData::Get("spear"), nullptr);
  EXPECT_EQ(ItemEquipData::Get("spear")->assetPath(), "items/c_equip");
  // Ammunition is equipment, so an equipment look-up accepts it, not the other way round.
  ASSERT_NE(ItemProjData::Get("spear"), nullptr);
  EXPECT_EQ(ItemProjData::Get("spear")->assetPath(), "items/d_ammo");

  // The id exists, but only as a plain item, so each narrower look-up gives null and not an object
  // of the wrong kind.
  EXPECT_EQ(ItemEquipData::Get("stick"), nullptr);
  EXPECT_EQ(ItemUseData::Get("stick"), nullptr);
  EXPECT_EQ(ItemProjData::Get("stick"), nullptr);
}

TEST(ContentRegistry, ItemKindsReportTheirType) {
  EXPECT_EQ(ItemData().Type(), ItemType::Default);
  EXPECT_EQ(ItemEquipData().Type(), ItemType::Equipment);
  EXPECT_EQ(ItemUseData().Type(), ItemType::Consumable);
  EXPECT_EQ(ItemProjData().Type(), ItemType::Projectile);
  // The number itself is pinned, so renumbering the enum fails here even if all the names still
  // agree.
  EXPECT_EQ(static_cast<int>(ItemType::Projectile), 30);
}

TEST(ContentRegistry, LoadEmptiesTheRegistryAndHonoursTheFolder) {
  TempContent content;
  content.Asset("set_a/items/one", Item("ItemData", "one", "One", 0));
  content.Asset("set_b/items/two", Item("ItemData", "two", "Two", 0));
  ItemData::Load();
  EXPECT_EQ(ItemData::GetAll().size(), 2u);
  // A second load replaces the contents and does not add to them: "one" is gone although its asset
  // is still on disk.
  ItemData::Load("set_b");
  EXPECT_EQ(Paths(ItemData::GetAll()), (std::vector<std::string>{"set_b/items/two"}));
  EXPECT_EQ(ItemData::Get("one"), nullptr);
  // A folder that does not exist still empties the registry, so nothing from the previous load
  // stays behind.
  ItemData::Load("no_such_folder");
  EXPECT_TRUE(ItemData::GetAll().empty());
}

TEST(ContentRegistry, ReferencesShareOneDefinitionAcrossRegistries) {
  TempContent content;
  content.Asset("groups/res", R"({ "@type": "GroupData", "id": "res" })");
  content.Asset("items/wood", R"({ "@type": "ItemData", "id": "wood", "groups": ["groups/res"] })");
  content.Asset("buildings/hut", R"({ "@type": "ConstructionData", "id": "hut",
      "craft_items": [{ "item": "items/wood", "quantity": 2 }],
      "craft_items_groups": [{ "group": "groups/res", "quantity": 1 }] })");
  test_support::LoadAllRegistries();

  auto wood = ItemData::Get("wood");
  auto hut = ConstructionData::Get("hut");
  ASSERT_TRUE(wood && hut);
  // Compares pointers, not ids: the building's cost and both registries must lead to the very same
  // object.
  EXPECT_EQ(hut->craft_items[0].item, wood);
  EXPECT_EQ(CraftData::Get("wood"), wood);
  EXPECT_TRUE(wood->HasGroup(hut->craft_items_groups[0].group));
  // A group with the same id made elsewhere is another group.
  auto lookalike = std::make_shared<GroupData>();
  // Membership goes by object identity, so an equal id is not enough. Code that needs a group has
  // to use the loaded one and not build its own.
  lookalike->id = "res";
  EXPECT_FALSE(wood->HasGroup(lookalike));
}

/*
 * Drives TheData as a scene does, as a component on an object in a World, with no direct call to a
 * load function. A private folder holds small assets of several kinds under one subfolder, and one
 * item outside it that must stay out. The object is switched on only after its folder is set, and
 * the definitions are then looked up by id or type.
 */
#include <gtest/gtest.h>

#include "colony/core/TheData.h"
#include "content_test_support.h"
#include "engine/core/World.h"

using namespace Quarrow;

// The colony's content registry fills every definition registry when the scene starts, from its
// load folder.
TEST(TheDataLoadsContent, EveryRegistryFromTheLoadFolder) {
  test_support::TempContent content;
  content.Asset("other/items/ignored", R"({ "@type": "ItemData", "id": "ignored" })");
  content.Asset("pack/items/wood", R"({ "@type": "ItemData", "id": "wood" })");
  content.Asset("pack/buildings/hut", R"({ "@type": "ConstructionData", "id": "hut" })");
  content.Asset("pack/spawns/rock", R"({ "@type": "SpawnData", "id": "rock" })");
  // References are full paths from the asset root, so they repeat the "pack" part even though that
  // is the load folder.
  content.Asset("pack/craft_groups/folk", R"({ "@type": "CraftGroupData", "id": "folk", "values": ["pack/colonists/adult"] })");
  content.Asset("pack/colonists/adult", R"({ "@type": "ColonistData", "id": "adult", "skins": ["pack/skins/a"] })");
  content.Asset("pack/skins/a", R"({ "@type": "ColonistSkinData", "id": "a" })");
  content.Asset("pack/attributes/hunger", R"({ "@type": "AttributeData", "type": "Hunger" })");
  content.Asset("pack/npcs/trader", R"({ "@type": "NPCData", "id": "trader" })");
  content.Asset("pack/levels/gathering", R"({ "@type": "LevelData", "id": "gathering" })");
  // Starts from empty registries, so whatever is found below was put there by the component.
  test_support::ClearRegistries();

  engine::World world;
  engine::GameObject* holder = world.CreateObject("TheData");
  // Kept inactive so that start-up waits for load_folder; otherwise the component could load
  // before the folder was named.
  holder->SetActive(false);
  holder->AddComponent<TheData>()->load_folder = "pack";
  // Switching the object on is what loads: the world is not stepped before the checks.
  holder->SetActive(true);

  EXPECT_NE(ItemData::Get("wood"), nullptr);
  EXPECT_EQ(ItemData::Get("ignored"), nullptr);
  EXPECT_NE(ConstructionData::Get("hut"), nullptr);
  // The spawnable, skin, attribute and level do not count as crafting definitions, and the ignored
  // item would make it six.
  EXPECT_EQ(CraftData::GetAll().size(), 5u);  // item, building, group, colonist, NPC
  EXPECT_NE(SpawnData::Get("rock"), nullptr);
  EXPECT_NE(CraftGroupData::Get("folk"), nullptr);
  EXPECT_NE(ColonistData::Get("adult"), nullptr);
  EXPECT_NE(ColonistSkinData::Get("a"), nullptr);
  EXPECT_NE(AttributeData::Get(AttributeType::Hunger), nullptr);
  EXPECT_NE(NPCData::Get("trader"), nullptr);
  EXPECT_NE(LevelData::GetLevelData("gathering"), nullptr);
}

/*
 * Loads the assets that the engine's content root provides, writing none of its own, and checks
 * that they are complete enough for the colony. One test loads them under a log capture, so that a
 * bad asset is reported by its own message. The others start from a fixture with filled registries
 * and look for each kind of definition and for links between particular ones. The registries and
 * the asset cache are shared by the whole process, so both are emptied after each test.
 */
#include <gtest/gtest.h>

#include "colony/content/ItemEquipData.h"
#include "colony/content/ItemProjData.h"
#include "colony/content/ItemUseData.h"
#include "colony/content/LootData.h"
#include "colony/content/SpawnGroupData.h"
#include "content_test_support.h"
#include "engine/core/Log.h"

using namespace Quarrow;

namespace {

struct PackagedContent : ::testing::Test {
  void SetUp() override {
    // Cleared before loading, so that no asset cached by an earlier test is used in place of the
    // one on disk.
    engine::Content::ClearCache();
    test_support::LoadAllRegistries();
  }
  void TearDown() override {
    test_support::ClearRegistries();
    engine::Content::ClearCache();
  }
};

}  // namespace

// A plain test and not the fixture, whose set-up would load everything before the log capture
// exists.
TEST(PackagedContentLoad, LoadsWithoutAWarning) {
  engine::Content::ClearCache();
  engine::LogCapture log;
  test_support::LoadAllRegistries();
  // Any captured line fails the test with its text, whatever its level, so the cause can be read
  // from the test output.
  for (const engine::LogLine& line : log.lines()) ADD_FAILURE() << line.text;
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  // Every asset file loads as something.
  for (const std::string& path : engine::Content::AssetPaths(""))
    EXPECT_NE(engine::Content::LoadAsset(path), nullptr) << path;
  // Counted again because the loop also loads assets that no registry may have asked for.
  EXPECT_EQ(log.Count(engine::LogLevel::Warning) + log.Count(engine::LogLevel::Error), 0);
  test_support::ClearRegistries();
  engine::Content::ClearCache();
}

TEST_F(PackagedContent, HoldsEveryKind) {
  // The argument is a null pointer used only to carry the type; it is not dereferenced. The cast
  // also accepts classes derived from that type.
  auto has_asset_of = [](auto* kind) {
    using T = std::remove_pointer_t<decltype(kind)>;
    for (const std::string& path : engine::Content::AssetPaths(""))
      if (std::dynamic_pointer_cast<T>(engine::Content::LoadAsset(path))) return true;
    return false;
  };
  EXPECT_TRUE(has_asset_of(static_cast<GroupData*>(nullptr)));
  EXPECT_TRUE(has_asset_of(static_cast<LootData*>(nullptr)));
  EXPECT_TRUE(has_asset_of(static_cast<SpawnGroupData*>(nullptr)));
  EXPECT_TRUE(has_asset_of(static_cast<ItemProjData*>(nullptr)));

  EXPECT_FALSE(SpawnData::GetAll().empty());
  EXPECT_FALSE(CraftData::GetAll().empty());
  EXPECT_FALSE(ItemData::GetAll().empty());
  EXPECT_FALSE(ColonistData::GetAll().empty());
  EXPECT_FALSE(ColonistSkinData::GetAll().empty());
  EXPECT_FALSE(CraftGroupData::GetAll().empty());
  EXPECT_FALSE(AttributeData::GetAll().empty());
  EXPECT_FALSE(ConstructionData::GetAll().empty());
  EXPECT_FALSE(NPCData::GetAll().empty());
  EXPECT_FALSE(LevelData::GetAll().empty());

  // Each flag stays set once one item of its type is seen, so a single example of each is enough.
  bool equip = false, use = false, proj = false, plain = false;
  for (const auto& item : ItemData::GetAll()) {
    plain |= item->Type() == ItemType::Default;
    equip |= item->Type() == ItemType::Equipment;
    use |= item->Type() == ItemType::Consumable;
    proj |= item->Type() == ItemType::Projectile;
  }
  EXPECT_TRUE(plain && equip && use && proj);
}

TEST_F(PackagedContent, TheColonyBasicsAreThere) {
  // Every need a colonist drains has a definition.
  for (AttributeType t : {AttributeType::Health, AttributeType::Energy, AttributeType::Hunger,
                          AttributeType::Thirst, AttributeType::Happiness})
    EXPECT_NE(AttributeData::Get(t), nullptr) << static_cast<int>(t);

  auto wood = ItemData::Get("wood");
  auto storage = ConstructionData::Get("storage");
  ASSERT_TRUE(wood && storage);
  EXPECT_GT(storage->GetItemCost(wood.get()), 0);
  // One object per asset, whichever registry it is reached from.
  EXPECT_EQ(CraftData::Get("storage"), storage);
  auto house = ConstructionData::Get("house");
  ASSERT_TRUE(house);
  // Stops the test here when the list is empty, as the next line reads its first element.
  ASSERT_FALSE(house->craft_requirements.empty());
  EXPECT_EQ(house->craft_requirements[0], storage);
  auto rifle = ItemEquipData::Get("rifle");
  ASSERT_TRUE(rifle);
  EXPECT_TRUE(rifle->IsRanged());
  auto round = ItemProjData::Get("rifle_round");
  ASSERT_TRUE(round);
  // Rifle and round are tied only by a group: the round fits because it belongs to the group the
  // rifle names.
  EXPECT_TRUE(round->HasGroup(rifle->projectile_group));
}

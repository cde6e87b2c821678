// Non-player characters: made from their definition with their records, re-created from them at
// the next scene start, with the orders and move target a save held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings_production_test_support.h"
#include "colony/characters/NPC.h"
#include "colony/world/CSObject.h"

namespace Quarrow::Testing {
namespace {

class NPCTest : public ProductionTest {};

TEST_F(NPCTest, AnNPCIsMadeFromItsDefinitionWithItsRecords) {
  auto merchant = NPCData::Get("merchant");
  ASSERT_TRUE(merchant);
  engine::GameObject* made = CSObject::Create(merchant, {3, 0, 4});
  ASSERT_TRUE(made);
  NPC* npc = made->GetComponent<NPC>();
  ASSERT_TRUE(npc);
  EXPECT_EQ(npc->data, merchant);
  const std::string uid = npc->UID()->uid;
  EXPECT_GE(uid.size(), 11u);
  EXPECT_EQ(NPC::Get(merchant.get()), npc);
  EXPECT_EQ(NPC::GetAllGroup(nullptr).size(), 1u);
  EXPECT_EQ(NPC::GetAllGroup(ItemData::Get("gem")->groups.at(0).get()).size(), 1u) << "its definition's group";
  auto* save = SaveData::Get();
  std::shared_ptr<SaveNPCData> record = save->GetNPC(uid);
  EXPECT_EQ(record->id, "merchant");
  EXPECT_EQ(record->scene, "BuildTest");
  EXPECT_TRUE(record->spawned);
  std::shared_ptr<SaveCharacterData> character = save->GetCharacter(uid);
  EXPECT_EQ(character->scene, "BuildTest");
  EXPECT_EQ(character->pos, Vector3Data(3, 0, 4));
  EXPECT_FALSE(character->spawned) << "the NPC record re-creates it, not the character record";
}

TEST_F(NPCTest, SavedRecordsComeBackWithTheirPlaceOrdersAndTarget) {
  NPC* walker = NPC::Create(NPCData::Get("merchant"), {3, 0, 4}, glm::quat(1, 0, 0, 0));
  ASSERT_TRUE(walker);
  const std::string uid = walker->UID()->uid;
  walker->transform().SetPosition({5, 0, 4});  // it walked on
  // What a walking character leaves in its record: where it was going, and its orders.
  std::shared_ptr<SaveNPCData> record = walker->SData();
  record->tpos = Vector3Data(9, 0, 4);
  record->orders = {SaveCharacterOrder{"shop", "Shop_1", Vector3Data(9, 0, 4), false},
                    SaveCharacterOrder{"idle", "", Vector3Data(0, 0, 0), true}};
  const SaveNPCData expected = *record;
  // One of another scene and one whose definition is gone are not made again.
  NPC* elsewhere = NPC::Create(NPCData::Get("merchant"), {0, 0, 0});
  ASSERT_TRUE(elsewhere);
  const std::string elsewhere_uid = elsewhere->UID()->uid;
  elsewhere->SData()->scene = "OtherScene";
  NPC* stale = NPC::Create(NPCData::Get("merchant"), {1, 0, 1});
  ASSERT_TRUE(stale);
  stale->SData()->id = "gone";

  SaveAndReload();
  ASSERT_EQ(NPC::GetAll().size(), 1u);
  NPC* back = NPC::GetAll()[0];
  EXPECT_EQ(back->UID()->uid, uid);
  EXPECT_EQ(back->data, NPCData::Get("merchant"));
  EXPECT_EQ(back->transform().position(), glm::vec3(5, 0, 4)) << "where it stood at the save";
  EXPECT_EQ(back->gameObject().parent(), world->Find("SaveFileSpawns"));
  EXPECT_EQ(*back->SData(), expected) << "orders and move target kept";
  EXPECT_TRUE(SaveData::Get()->HasNPC(elsewhere_uid)) << "the other scene's record stays";

  // Saved and read again, nothing drifts.
  SaveAndReload();
  ASSERT_EQ(NPC::GetAll().size(), 1u);
  EXPECT_EQ(*NPC::GetAll()[0]->SData(), expected);
}

}  // namespace
}  // namespace Quarrow::Testing

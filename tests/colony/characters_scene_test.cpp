// Characters across a save: re-created from their records, put back at their places, and a
// non-player character that was walking walks on.
#include <gtest/gtest.h>

#include <string>

#include "colony/characters/Character.h"
#include "colony/characters/NPC.h"
#include "colony/state/SaveData.h"
#include "colony_scene_test_support.h"
#include "engine/core/Transform.h"
#include "support/temp_content.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Writes a small colony scene and a world state with hand-made character records, then checks what
// loading makes of the two together. SetUp only prepares the content folder and the records; each
// test calls Open itself, so the records are in place before the scene's characters load. One test
// compares positions right after opening, the other sends an NPC walking, saves and reloads in
// mid-walk, and finds it again by its unique id.
class CharacterSceneTest : public ColonySceneTest {
 protected:
  CharacterSceneTest() : ColonySceneTest("CharScene", 1.0f / 30, 1.0f / 30) {}
  void SetUp() override {
    SaveFolderTest::SetUp();
    WriteWorldContent(content);
    auto asset = [&](const std::string& path, const std::string& json) {
      content.Write("assets/" + path + ".json", json);
    };
    asset("colonists/walker", R"({ "@type": "ColonistData", "id": "walker", "title": "Walker", "template": "Walker" })");
    asset("npcs/peddler", R"({ "@type": "NPCData", "id": "peddler", "title": "Peddler", "template": "Peddler" })");
    content.Write("templates/Walker.json", R"({ "name": "Walker", "components": [
        { "@type": "Selectable" }, { "@type": "UniqueID" }, { "@type": "Character" } ] })");
    content.Write("templates/Peddler.json", R"({ "name": "Peddler", "components": [
        { "@type": "Selectable" }, { "@type": "UniqueID" }, { "@type": "Character" }, { "@type": "NPC" } ] })");
    // The ground is 1 thick and centred at y -0.5, so its top lies at y 0, the height at which the
    // characters are placed. It reaches past x = 30, where the walking test sends its peddler.
    content.Write("scenes/CharScene.json", R"({ "scene": "CharScene", "objects": [)" + ColonyControllers() + R"(,
        { "name": "Ground", "layer": 9, "static": true, "position": [0, -0.5, 0],
          "components": [ { "@type": "BoxCollider", "size": [80, 1, 80] } ] },
        { "template": "Walker", "name": "Placed", "position": [1, 0, 1],
          "components": [ { "@type": "UniqueID", "uid": "placed_1" } ] },
        { "template": "Walker", "name": "Nameless", "position": [2, 0, 2] } ] })");
    SaveData* w = SaveData::NewGame("characters");
    w->play_time = 5;  // a game under way
    // Differs from the (1, 0, 1) the scene gives this character, so the position after loading
    // tells which of the two won.
    w->GetCharacter("placed_1")->pos = Vector3Data(5, 0, 5);
    // A record under the empty key, as an older build wrote it for id-less characters.
    w->characters.Set("", std::make_shared<SaveCharacterData>());
    // Far from Nameless at (2, 0, 2), so applying this record to a character without an id would
    // show at once.
    w->characters.Find("")->get()->pos = Vector3Data(50, 0, 50);
    auto spawned = w->GetCharacter("spawned_1");
    spawned->id = "walker";
    spawned->scene = "CharScene";
    spawned->spawned = true;
    spawned->pos = Vector3Data(7, 0, 7);
    // Set up like spawned_1 except for its scene and position, so the scene name is what must keep
    // it out.
    auto elsewhere = w->GetCharacter("elsewhere_1");
    elsewhere->id = "walker";
    elsewhere->scene = "OtherScene";
    elsewhere->spawned = true;
  }

  void Frames(int n) { world->RunFrames(n, 1.0f / 30); }

  testing_support::TempContent content;
};

TEST_F(CharacterSceneTest, CharactersComeBackAtTheirRecordedPlaces) {
  Open();
  Character* placed = Character::Get("placed_1");
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->transform().position(), glm::vec3(5, 0, 5)) << "placed by the author, restored from its record";
  EXPECT_TRUE(placed->IsIdle());
  Character* spawned = Character::Get("spawned_1");
  ASSERT_TRUE(spawned) << "re-created from its colonist definition";
  EXPECT_EQ(spawned->transform().position(), glm::vec3(7, 0, 7));
  EXPECT_EQ(spawned->gameObject().parent(), world->Find("SaveFileSpawns"));
  EXPECT_EQ(Character::Get("elsewhere_1"), nullptr) << "of another scene";
  engine::GameObject* nameless = world->Find("Nameless");
  ASSERT_TRUE(nameless);
  EXPECT_EQ(nameless->transform().position(), glm::vec3(2, 0, 2)) << "the empty key's record moves nobody";
  EXPECT_EQ(Character::Get(""), nullptr);
}

TEST_F(CharacterSceneTest, AnNPCSavedWhileWalkingWalksOnAfterALoad) {
  Open();
  NPC* peddler = NPC::Create(NPCData::Get("peddler"), {0, 0, 0});
  ASSERT_TRUE(peddler);
  // The same kind as the walker but given no move: it shows that walking on comes from the saved
  // state, not from loading an NPC.
  NPC* idler = NPC::Create(NPCData::Get("peddler"), {0, 0, 10});
  ASSERT_TRUE(idler);
  // Copied as strings because the characters are looked up anew by id after the reload.
  const std::string walking_uid = peddler->UID()->uid, idle_uid = idler->UID()->uid;
  Frames(1);
  peddler->GetComponent<Character>()->MoveTo({30, 0, 0});
  Frames(15);  // half a second on the way
  const float x_at_save = peddler->transform().position().x;
  // Together these bounds prove the save falls in mid-walk: clearly started, not yet arrived at
  // 30.
  ASSERT_GT(x_at_save, 1.0f);
  ASSERT_LT(x_at_save, 29.0f);

  SaveAndReload();
  Character* walker = Character::Get(walking_uid);
  ASSERT_TRUE(walker);
  EXPECT_NEAR(walker->transform().position().x, x_at_save, 0.5f);
  EXPECT_TRUE(walker->IsMoving()) << "it walks on";
  // 120 frames are 4 seconds, enough for the rest of the way, which was under 29 units at the
  // save.
  Frames(120);
  EXPECT_NEAR(walker->transform().position().x, 30, 0.2f);
  EXPECT_TRUE(walker->IsIdle());

  Character* idle = Character::Get(idle_uid);
  ASSERT_TRUE(idle);
  EXPECT_TRUE(idle->IsIdle()) << "one saved standing stays where it stood";
  EXPECT_EQ(idle->transform().position(), glm::vec3(0, 0, 10));
}

}  // namespace
}  // namespace Quarrow::Testing

/*
 * Checks how the id component, the registry of ids and the current world state work together. An
 * object made here gets its id before it is switched on, and by then it can be looked up in the
 * static registry, which holds one object per id. Values set through the component go to the world
 * state under the id, an underscore and a tag, so they need both an id and a loaded state. Checks
 * that depend on a first frame or a delayed removal step the world by hand. Later tests cover the
 * making of run-time ids and typed access to single values.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "colony/core/SubValue.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

using engine::GameObject;
using engine::World;
using Quarrow::SaveData;
using Quarrow::UniqueID;

namespace {

// A world with a fresh world state; both go away with the fixture.
class UniqueIDTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveData::NewGame("uid_test"); }
  // Runs before the fixture's members are destroyed, so the objects in the world go away with no
  // world state loaded.
  void TearDown() override { SaveData::Unload(); }

  // Registration is done when this returns, but no frame has run yet: a test that needs the hidden
  // mark applied or the empty-id warning must call Step itself. The world owns the object, so the
  // pointer is good only until that object is destroyed.
  UniqueID* Make(const std::string& name, const std::string& uid) {
    GameObject* o = world.CreateObject(name);
    o->SetActive(false);  // filled before its creation step, as a scene file would
    auto* id = o->AddComponent<UniqueID>();
    id->uid = uid;
    o->SetActive(true);
    return id;
  }

  World world;
};

}  // namespace

TEST_F(UniqueIDTest, SubIdsAreMadeOnceAndCached) {
  UniqueID* id = Make("Tree", "Ab3");
  EXPECT_EQ(id->GetSubUID("hp"), "Ab3_hp");
  id->uid = "Changed";  // not through SetUID: the cache still answers
  EXPECT_EQ(id->GetSubUID("hp"), "Ab3_hp");
  // This tag was not asked for before, so it is built from the present id, while the older tag
  // keeps its cached text.
  EXPECT_EQ(id->GetSubUID("timer"), "Changed_timer");
  // SetUID has to empty the cache as well; otherwise hp would go on answering Ab3_hp.
  id->SetUID("Zz9");
  EXPECT_EQ(id->GetSubUID("hp"), "Zz9_hp");
}

TEST_F(UniqueIDTest, WithoutAnIdNothingIsCachedOrStored) {
  UniqueID* id = Make("Rock", "");
  EXPECT_EQ(id->GetSubUID("hp"), "");
  EXPECT_TRUE(id->sub_dict.empty());
  // With no id there is no key of its own to write to, so the write is dropped. Storing under the
  // bare tag would make all objects without an id share one value.
  id->SetInt("hp", 5);
  id->SetString("selection", "wood");
  EXPECT_TRUE(SaveData::Get()->unique_ints.empty());
  EXPECT_EQ(id->GetInt("hp"), 0);
  EXPECT_FALSE(id->HasInt("hp"));

  id->SetUID("Q");
  EXPECT_EQ(id->GetSubUID("hp"), "Q_hp");
}

TEST_F(UniqueIDTest, ValuesLiveInTheWorldStateUnderSubIds) {
  UniqueID* id = Make("Factory", "F1");
  id->SetInt("workers", 3);
  id->SetFloat("progress", 0.5f);
  id->SetString("selection", "axe");
  SaveData* save = SaveData::Get();
  // Read from the state by the full key, which fixes the key format as well as the value.
  EXPECT_EQ(save->GetCustomInt("F1_workers"), 3);
  EXPECT_FLOAT_EQ(save->GetCustomFloat("F1_progress"), 0.5f);
  EXPECT_EQ(save->GetCustomString("F1_selection"), "axe");
  EXPECT_EQ(id->GetInt("workers"), 3);
  EXPECT_TRUE(id->HasFloat("progress"));
  EXPECT_EQ(id->GetString("missing"), "");
  EXPECT_FLOAT_EQ(id->GetFloat("missing"), 0.0f);

  // Every kind under the tag goes.
  id->SetInt("selection", 1);
  // The tag now holds a text from above and a number, and one call has to clear both.
  id->RemoveSubUID("selection");
  EXPECT_FALSE(id->HasString("selection"));
  EXPECT_FALSE(id->HasInt("selection"));

  // Only tags asked for since creation are removed by RemoveAllSubUIDs.
  save->SetCustomInt("F1_older", 9);
  // The tags workers and progress were asked for through the component, so it knows them. F1_older
  // was written straight to the state, so its value stays.
  id->RemoveAllSubUIDs();
  EXPECT_FALSE(save->HasCustomInt("F1_workers"));
  EXPECT_FALSE(save->HasCustomFloat("F1_progress"));
  EXPECT_TRUE(save->HasCustomInt("F1_older"));
  EXPECT_TRUE(id->sub_dict.empty());
}

TEST_F(UniqueIDTest, WithoutAWorldStateValuesReadAsDefaults) {
  UniqueID* id = Make("Lonely", "L1");
  // TearDown unloads again after this, so unloading with nothing loaded has to be harmless.
  SaveData::Unload();
  id->SetInt("hp", 4);
  EXPECT_EQ(id->GetInt("hp"), 0);
  EXPECT_FALSE(id->HasString("x"));
  // There is no state to keep the hidden mark in, yet the object itself is still switched off.
  id->Hide();
  EXPECT_FALSE(id->gameObject().activeSelf());
}

TEST_F(UniqueIDTest, TheRegistryFollowsIdsAndRemoval) {
  UniqueID* a = Make("A", "same");
  EXPECT_TRUE(UniqueID::HasID("same"));
  EXPECT_EQ(UniqueID::GetByID("same"), &a->gameObject());
  UniqueID* b = Make("B", "same");
  EXPECT_EQ(UniqueID::GetByID("same"), &b->gameObject());  // the last registered wins

  a->SetUID("moved");
  EXPECT_FALSE(UniqueID::HasID("same"));  // SetUID drops the entry of its old id, whoever holds it
  EXPECT_EQ(UniqueID::GetByID("moved"), &a->gameObject());
  // An empty id drops the old entry and adds none, so the empty string never becomes a key.
  a->SetUID("");
  EXPECT_FALSE(UniqueID::HasID("moved"));
  EXPECT_FALSE(UniqueID::HasID(""));

  UniqueID* c = Make("C", "gone");
  world.Destroy(&c->gameObject());
  // Destroy is delayed; the step carries out the removal and with it the end of the registration.
  world.Step(0.02f);
  EXPECT_FALSE(UniqueID::HasID("gone"));
  EXPECT_EQ(UniqueID::GetByID("gone"), nullptr);
  (void)b;
}

// A grown colonist takes its child's id while the child still exists: the child going must not
// take the grown one's registration with it. Both removal forms are covered.
TEST_F(UniqueIDTest, RemovalKeepsARegistrationThatAnotherObjectNowHolds) {
  // The grown object registers second and so takes over the entry while the child still carries
  // the same id.
  for (bool immediate : {false, true}) {
    SCOPED_TRACE(immediate ? "immediate" : "delayed");
    UniqueID* child = Make("Child", "kid");
    UniqueID* grown = Make("Grown", "kid");
    ASSERT_EQ(UniqueID::GetByID("kid"), &grown->gameObject());
    if (immediate) {
      world.DestroyImmediate(&child->gameObject());
    } else {
      world.Destroy(&child->gameObject());
      world.Step(0.02f);
    }
    // Removal must look at who holds the entry, not just at the id. Erasing by id alone would
    // leave the grown object alive but impossible to find.
    EXPECT_EQ(UniqueID::GetByID("kid"), &grown->gameObject());

    world.DestroyImmediate(&grown->gameObject());
    EXPECT_FALSE(UniqueID::HasID("kid"));  // its own registration still goes with it
  }
}

TEST_F(UniqueIDTest, GenerateUIDRegistersAndTheEditorFormDoesNot) {
  UniqueID* id = Make("Door", "");
  id->uid_prefix = "door_";
  id->GetSubUID("x");
  id->GenerateUIDEditor();
  // Searching backwards from position 0 can match only at the start, so a result of 0 means the id
  // begins with the prefix.
  EXPECT_EQ(id->uid.rfind("door_", 0), 0u);
  EXPECT_FALSE(UniqueID::HasID(id->uid));
  id->GenerateUID();
  EXPECT_EQ(id->uid.rfind("door_", 0), 0u);
  EXPECT_TRUE(UniqueID::HasID(id->uid));
  EXPECT_TRUE(id->HasUID());
}

TEST_F(UniqueIDTest, HiddenObjectsAreSwitchedOffOnTheirFirstFrame) {
  // The mark is set before the object exists, as when a saved state already hides it.
  SaveData::Get()->HideObject("H1");
  UniqueID* hidden = Make("Hidden", "H1");
  UniqueID* shown = Make("Shown", "S1");
  EXPECT_TRUE(hidden->gameObject().activeSelf());
  // The mark is applied on the first frame and not during creation, which is why the object was
  // still active just above.
  world.Step(0.02f);
  EXPECT_FALSE(hidden->gameObject().activeSelf());
  EXPECT_TRUE(shown->gameObject().activeSelf());

  shown->Hide();
  EXPECT_TRUE(SaveData::Get()->IsObjectHidden("S1"));
  EXPECT_FALSE(shown->gameObject().activeSelf());
  hidden->Show();
  EXPECT_FALSE(SaveData::Get()->IsObjectHidden("H1"));
  EXPECT_TRUE(hidden->gameObject().activeSelf());
}

TEST_F(UniqueIDTest, AnEmptyIdAtStartIsReportedButNotLater) {
  engine::LogCapture log;
  Make("Forgotten", "");
  world.Step(0.02f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "UID is empty on Forgotten. Make sure to generate UIDs with Quarrow->Generate UID"));
  // Without this the warning already captured would make the last check fail.
  log.Clear();
  for (int i = 0; i < 10; ++i) world.Step(0.02f);
  Make("Spawned later", "");
  world.Step(0.02f);
  EXPECT_FALSE(log.Contains("UID is empty"));
}

TEST_F(UniqueIDTest, GenerateAllOverComponents) {
  UniqueID* a = Make("A", "x");
  UniqueID* b = Make("B", "x");
  UniqueID* c = Make("C", "");
  c->uid_prefix = "p_";
  // The first holder of x in the list keeps it, the second gets a new id, the empty one gets an id
  // with its prefix, and the null entry is passed over.
  UniqueID::GenerateAll({a, nullptr, b, c});
  EXPECT_EQ(a->uid, "x");
  EXPECT_NE(b->uid, "x");
  EXPECT_FALSE(b->uid.empty());
  EXPECT_EQ(c->uid.rfind("p_", 0), 0u);
  UniqueID::ClearAll({a, b, c});
  EXPECT_TRUE(a->uid.empty() && b->uid.empty() && c->uid.empty());
  EXPECT_TRUE(UniqueID::HasID("x"));  // the registry is left alone
}

// A run-time id is never one the world already uses: a live object's, a record's, a mark's, or
// the stem of values some earlier holder left under its sub-ids.
TEST_F(UniqueIDTest, RunTimeIdsSkipEveryIdTheWorldHolds) {
  // One way of putting an id to use; hold receives the state and the id to occupy.
  struct Case {
    const char* what;
    std::function<void(SaveData&, const std::string&)> hold;
  };
  // For the records, asking is enough: the Get calls create an entry when there is none, and that
  // entry makes the id taken.
  const Case cases[] = {
      {"a live object", [this](SaveData&, const std::string& id) { Make("Storage", id); }},
      {"a building", [](SaveData& s, const std::string& id) { s.GetBuilding(id); }},
      {"an item", [](SaveData& s, const std::string& id) { s.GetItem(id); }},
      {"a colonist", [](SaveData& s, const std::string& id) { s.GetColonist(id); }},
      {"a character", [](SaveData& s, const std::string& id) { s.GetCharacter(id); }},
      {"an NPC", [](SaveData& s, const std::string& id) { s.GetNPC(id); }},
      {"a zone", [](SaveData& s, const std::string& id) { s.GetZone(id); }},
      {"a spawned object", [](SaveData& s, const std::string& id) { s.GetSpawnedObject(id); }},
      {"an inventory", [](SaveData& s, const std::string& id) { s.GetInventory(id); }},
      {"a removed mark", [](SaveData& s, const std::string& id) { s.RemoveObject(id); }},
      {"a hidden mark", [](SaveData& s, const std::string& id) { s.HideObject(id); }},
      {"a value", [](SaveData& s, const std::string& id) { s.SetCustomInt(id + "_workers", 2); }},
      {"a text", [](SaveData& s, const std::string& id) { s.SetCustomString(id + "_selection", "x"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveData::NewGame("uid_test");
    // The world lives on through all cases, so the object made by the first one stays registered
    // unless the registry is emptied here.
    UniqueID::dict_id.clear();
    UniqueID::SeedIds(11);
    const std::string first = UniqueID::NewRuntimeID();
    EXPECT_FALSE(UniqueID::IsIdTaken(first));
    c.hold(*SaveData::Get(), first);
    EXPECT_TRUE(UniqueID::IsIdTaken(first));
    // The same seed offers the same first candidate again, so a different result shows that the
    // taken id was skipped.
    UniqueID::SeedIds(11);
    const std::string next = UniqueID::NewRuntimeID();
    EXPECT_NE(next, first);
    EXPECT_GE(next.size(), 11u);
    EXPECT_LE(next.size(), 16u);
  }
  // A longer id that merely starts like a held one is no clash.
  SaveData::NewGame("uid_test");
  // The key Abc_hp takes the stem Abc, because an underscore follows it. Ab is followed by c, and
  // Abc_ by h, so neither counts as taken.
  SaveData::Get()->SetCustomInt("Abc_hp", 1);
  EXPECT_TRUE(UniqueID::IsIdTaken("Abc"));
  EXPECT_FALSE(UniqueID::IsIdTaken("Ab"));
  EXPECT_FALSE(UniqueID::IsIdTaken("Abc_"));
}

// The world generator reseeds the global generator with the world's seed; run-time ids come
// from their own, which a seed of its own makes repeatable.
TEST_F(UniqueIDTest, ReseedingTheGlobalGeneratorDoesNotRepeatRunTimeIds) {
  engine::Random::Seed(4);
  const std::string a = UniqueID::NewRuntimeID();
  // If ids were drawn from the global generator, this second seeding would bring back the first
  // id.
  engine::Random::Seed(4);
  EXPECT_NE(UniqueID::NewRuntimeID(), a);
  UniqueID::SeedIds(9);
  const std::string b = UniqueID::NewRuntimeID();
  // The id b was never put to use, so it is still free and the same seed may give it again.
  UniqueID::SeedIds(9);
  EXPECT_EQ(UniqueID::NewRuntimeID(), b);
}

TEST_F(UniqueIDTest, ASubValueTellsNothingStoredFromAStoredZeroOrEmpty) {
  const Quarrow::SubValue<std::string> selection{"selection"};
  const Quarrow::SubValue<float> progress{"progress"};
  const Quarrow::SubValue<int> workers{"workers"};
  UniqueID* id = Make("Workshop", "W1");
  SaveData* save = SaveData::Get();
  EXPECT_FALSE(selection.Load(id));
  EXPECT_FALSE(progress.Load(id));
  EXPECT_FALSE(workers.Load(id));
  // A value other than zero, so that an untouched variable can be told from one overwritten with a
  // stored zero.
  int kept = 7;
  EXPECT_FALSE(workers.LoadInto(id, kept));
  EXPECT_EQ(kept, 7) << "nothing stored leaves the value as it was";

  // Empty and zero must still create entries; skipping them as defaults would make them look like
  // nothing stored.
  selection.Store(id, "");
  progress.Store(id, 0);
  workers.Store(id, 0);
  EXPECT_EQ(selection.Load(id), std::optional<std::string>(""));
  EXPECT_EQ(progress.Load(id), std::optional<float>(0));
  EXPECT_TRUE(workers.LoadInto(id, kept));
  EXPECT_EQ(kept, 0);
  EXPECT_TRUE(save->HasCustomString("W1_selection"));
  EXPECT_TRUE(save->HasCustomFloat("W1_progress"));
  EXPECT_TRUE(save->HasCustomInt("W1_workers"));

  // Removing forgets its own type only; the object's removal forgets every tag it used.
  save->SetCustomInt("W1_selection", 3);
  // Number and text share the key W1_selection but are kept apart by type, so the number 3
  // outlives the text. RemoveSubUID, by contrast, clears every kind.
  selection.Remove(id);
  EXPECT_FALSE(selection.Load(id));
  EXPECT_EQ(save->GetCustomInt("W1_selection"), 3);
  id->RemoveAllSubUIDs();
  EXPECT_FALSE(progress.Load(id));
  EXPECT_FALSE(workers.Load(id));

  // Without an id or without a world state nothing is kept.
  UniqueID* none = Make("Rock", "");
  workers.Store(none, 4);
  EXPECT_FALSE(workers.Load(none));
  // A null component is accepted: the store does nothing and the load comes back empty.
  workers.Store(nullptr, 4);
  EXPECT_FALSE(workers.Load(nullptr));
  SaveData::Unload();
  workers.Store(id, 5);
  EXPECT_FALSE(workers.Load(id));
  // The value stored while no state was loaded is lost, not held back for the next state.
  SaveData::NewGame("uid_test");
  EXPECT_FALSE(workers.Load(id));
}

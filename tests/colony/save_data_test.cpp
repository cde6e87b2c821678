// The world state record: fresh values, per-object records, loose values, inventories, and the
// life of the current record (Load, AutoLoad, Save, Delete, FixData).
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "colony/state/SaveDataFormat.h"
#include "engine/platform/System.h"
#include "save_test_support.h"

namespace Quarrow {
namespace {

using Testing::SaveFolderTest;

// Exercises SaveData at two levels: as a plain record that a test makes on the stack, and as the
// one current record of the process, which the static functions create, swap and drop. The static
// half has an order to it: NewGame, Load, AutoLoad and Save decide what is current, Get and
// FileLoaded report it, and Unload clears it so that a later load has to go to disk. Tests keep
// their own shared pointer to a world, which lets them tell by address if a call kept the object
// or replaced it. Smaller value types, such as inventories, dates and dictionaries, are checked on
// their own.
class SaveDataTest : public SaveFolderTest {};

TEST_F(SaveDataTest, AFreshRecordStartsOnTheFirstMorning) {
  SaveData* w = SaveData::NewGame("first");
  EXPECT_EQ(w->filename, "first");
  EXPECT_EQ(w->version, engine::ApplicationVersion());
  EXPECT_TRUE(w->IsVersionValid());
  EXPECT_EQ(w->last_save.kind, DateTimeKind::Local);
  // The clock cannot be pinned here, so the test asks only for a time after 1970, which rules out
  // an unset value.
  EXPECT_GT(w->last_save.ticks, DateTime::kUnixEpochTicks);
  EXPECT_EQ(w->current_scene, "");
  EXPECT_EQ(w->world_seed, 0);
  EXPECT_FALSE(w->IsWorldGenerated());
  EXPECT_EQ(w->day, 1);
  EXPECT_EQ(w->day_time, 6.0f);
  EXPECT_EQ(w->play_time, 0.0f);
  EXPECT_TRUE(w->IsNewGame());
  EXPECT_EQ(w->master_volume, 1.0f);
  EXPECT_EQ(w->music_volume, 1.0f);
  EXPECT_EQ(w->sfx_volume, 1.0f);
  ASSERT_TRUE(w->event_data);
  ASSERT_TRUE(w->quest_data);
  EXPECT_TRUE(SaveData::IsLoaded());
  EXPECT_EQ(SaveData::FileLoaded(), "first");
  EXPECT_FALSE(engine::FileExists(SaveSystem::GetPath("first")));  // nothing written
  // Play time alone ends the new-game state, however little of it there is; the day is still 1.
  w->play_time = 0.0001f;
  EXPECT_FALSE(w->IsNewGame());
}

TEST_F(SaveDataTest, GettersCreateRecordsOnFirstAccess) {
  SaveData w("g");
  // The families return different record types, so each getter is reduced to a plain address and
  // one loop can test them all. The address stays valid after the temporary shared pointer is gone
  // because the world's dictionary still owns the record.
  struct Family {
    const char* name;
    std::function<const void*()> get;
    std::function<bool()> has;
    std::function<void()> remove;
  };
  const std::string uid = "uid_abc123";
  const Family families[] = {
      {"SpawnedObject", [&] { return w.GetSpawnedObject(uid).get(); }, [&] { return w.HasSpawnedObject(uid); },
       [&] { w.RemoveSpawnedObject(uid); }},
      {"Character", [&] { return w.GetCharacter(uid).get(); }, [&] { return w.HasCharacter(uid); },
       [&] { w.RemoveCharacter(uid); }},
      {"Colonist", [&] { return w.GetColonist(uid).get(); }, [&] { return w.HasColonist(uid); },
       [&] { w.RemoveColonist(uid); }},
      {"NPC", [&] { return w.GetNPC(uid).get(); }, [&] { return w.HasNPC(uid); }, [&] { w.RemoveNPC(uid); }},
      {"Zone", [&] { return w.GetZone(uid).get(); }, [&] { return w.HasZone(uid); }, [&] { w.RemoveZone(uid); }},
      {"Building", [&] { return w.GetBuilding(uid).get(); }, [&] { return w.HasBuilding(uid); },
       [&] { w.RemoveBuilding(uid); }},
      {"Item", [&] { return w.GetItem(uid).get(); }, [&] { return w.HasItem(uid); }, [&] { w.RemoveItem(uid); }},
  };
  for (const Family& f : families) {
    EXPECT_FALSE(f.has()) << f.name;
    const void* first = f.get();
    ASSERT_NE(first, nullptr) << f.name;
    EXPECT_TRUE(f.has()) << f.name;
    // The address has to match, not just the content: callers change the record through the
    // pointer, and a copy would lose their changes.
    EXPECT_EQ(f.get(), first) << f.name << ": the same record again";
    f.remove();
    EXPECT_FALSE(f.has()) << f.name;
    f.remove();  // absent: no effect
  }
  EXPECT_FALSE(w.HasInventory(uid));
  EXPECT_EQ(w.GetInventory(uid), w.GetInventory(uid));
  EXPECT_TRUE(w.HasInventory(uid));
  // The global inventory is an ordinary one under a reserved key, so it is stored and looked up
  // like the rest.
  EXPECT_EQ(w.GetGlobalInventory(), w.GetInventory("_GLOBAL_"));

  auto b = w.GetBuilding("new_building");
  // A building that comes into being by being asked for counts as built and paid even though its
  // progress is 0. Code that means an unfinished one has to say so itself.
  EXPECT_TRUE(b->built);
  EXPECT_TRUE(b->paid);
  EXPECT_EQ(b->build_progress, 0.0f);
  EXPECT_FALSE(b->spawned);
  EXPECT_FALSE(b->isOccupied);
  EXPECT_TRUE(w.HasBuilding("new_building"));
}

TEST_F(SaveDataTest, RemoveAllForgetsThePlacedObjectButNotItsOtherState) {
  SaveData w("r");
  const std::string uid = "obj_1";
  // The getters are called for their side effect: each one creates the record that RemoveAll then
  // does or does not take away.
  w.GetSpawnedObject(uid);
  w.GetItem(uid);
  w.GetBuilding(uid);
  w.GetZone(uid);
  w.GetCharacter(uid);
  w.GetColonist(uid);
  w.GetNPC(uid);
  w.GetInventory(uid);
  w.SetCustomInt(uid + "_hp", 5);
  w.RemoveAll(uid);
  EXPECT_FALSE(w.HasSpawnedObject(uid));
  EXPECT_FALSE(w.HasItem(uid));
  EXPECT_FALSE(w.HasBuilding(uid));
  EXPECT_FALSE(w.HasZone(uid));
  EXPECT_FALSE(w.HasCharacter(uid));
  EXPECT_TRUE(w.IsObjectRemoved(uid));
  EXPECT_TRUE(w.HasColonist(uid));
  EXPECT_TRUE(w.HasNPC(uid));
  EXPECT_TRUE(w.HasInventory(uid));
  // The key is "obj_1_hp", not "obj_1". Values stored under a name derived from the id outlive the
  // object.
  EXPECT_EQ(w.GetCustomInt(uid + "_hp"), 5);
}

TEST_F(SaveDataTest, LooseValues) {
  SaveData w("v");
  // Absent look-ups.
  EXPECT_EQ(w.GetCustomInt("x"), 0);
  EXPECT_EQ(w.GetCustomFloat("x"), 0.0f);
  EXPECT_EQ(w.GetCustomString("x"), "");
  EXPECT_FALSE(w.HasCustomInt("x"));
  EXPECT_FALSE(w.IsObjectRemoved("x"));
  EXPECT_FALSE(w.IsObjectHidden("x"));
  EXPECT_EQ(w.GetTechProgress("t"), 0.0f);
  EXPECT_EQ(w.GetTechLevel("t"), 0);
  EXPECT_FALSE(w.IsTechCompleted("t"));
  // Empty keys are ignored.
  w.SetCustomInt("", 1);
  w.SetCustomFloat("", 1);
  w.SetCustomString("", "a");
  w.RemoveObject("");
  w.HideObject("");
  // Looks at the dictionaries themselves, since a getter returns its default for an ignored key
  // and for a missing one alike. It shows at the same time that the look-ups above inserted
  // nothing, unlike the record getters.
  EXPECT_TRUE(w.unique_ints.empty() && w.unique_floats.empty() && w.unique_strings.empty());
  EXPECT_TRUE(w.removed_ids.empty() && w.hidden_ids.empty());

  // One key in three dictionaries: the values do not disturb each other, and RemoveAllCustom has
  // to clear all three.
  w.SetCustomInt("k", 3);
  w.SetCustomFloat("k", 1.5f);
  w.SetCustomString("k", "s");
  EXPECT_EQ(w.GetCustomInt("k"), 3);
  EXPECT_EQ(w.GetCustomFloat("k"), 1.5f);
  EXPECT_EQ(w.GetCustomString("k"), "s");
  w.RemoveAllCustom("k");
  EXPECT_FALSE(w.HasCustomInt("k") || w.HasCustomFloat("k") || w.HasCustomString("k"));

  // Marks count only when positive; clearing removes the key.
  w.removed_ids.Set("zero", 0);
  EXPECT_FALSE(w.IsObjectRemoved("zero"));
  w.RemoveObject("a");
  w.HideObject("a");
  EXPECT_TRUE(w.IsObjectRemoved("a"));
  EXPECT_TRUE(w.IsObjectHidden("a"));
  w.ClearRemovedObject("a");
  w.ClearHiddenObject("a");
  EXPECT_FALSE(w.IsObjectRemoved("a") || w.IsObjectHidden("a"));

  // Progress starts from 0 when the key is absent, so 0 + 0.25 + 0.5 gives 0.75. Attributes and
  // experience behave differently: adding to an absent one does nothing. These fractions are exact
  // in binary, which allows the plain equality check.
  w.AddTechProgress("t", 0.25f);
  w.AddTechProgress("t", 0.5f);
  EXPECT_EQ(w.GetTechProgress("t"), 0.75f);
  EXPECT_TRUE(w.HasTechProgress("t"));
  w.RemoveTechProgress("t");
  EXPECT_FALSE(w.HasTechProgress("t"));
  w.CompleteTech("t", 2);
  EXPECT_TRUE(w.IsTechCompleted("t"));
  EXPECT_EQ(w.GetTechLevel("t"), 2);
}

TEST_F(SaveDataTest, AttributesChangeOnlyWhenPresentAndClampWithAMaximum) {
  SaveData w("a");
  SaveColonistData c;
  // The world and a colonist keep their attributes in the same type, so the same free functions
  // have to work on both.
  for (AttributeValues* a : {&w.attributes, &c.attributes}) {
    // Adding to an absent attribute is ignored with and without a maximum; Set is what brings one
    // into being.
    Attributes::Add(*a, AttributeType::Energy, 5);
    EXPECT_FALSE(Attributes::Has(*a, AttributeType::Energy));
    Attributes::Add(*a, AttributeType::Energy, 5, 100);
    EXPECT_TRUE(a->empty());
    // With a maximum of 100 the value is held between 0 and 100: -3 becomes 0 and 130 becomes 100.
    // Taking 30 from that leaves 70.
    Attributes::Set(*a, AttributeType::Health, -3, 100);
    EXPECT_EQ(Attributes::Get(*a, AttributeType::Health), 0.0f);
    Attributes::Set(*a, AttributeType::Health, 130, 100);
    EXPECT_EQ(Attributes::Get(*a, AttributeType::Health), 100.0f);
    Attributes::Add(*a, AttributeType::Health, -30, 100);
    EXPECT_EQ(Attributes::Get(*a, AttributeType::Health), 70.0f);
    // Without a maximum the sum is stored as it is: 70 + 500 = 570.
    Attributes::Add(*a, AttributeType::Health, 500);
    EXPECT_EQ(Attributes::Get(*a, AttributeType::Health), 570.0f);  // no maximum: no clamp
  }
  w.SetAttributeValue(AttributeType::Heat, 2);
  EXPECT_TRUE(w.HasAttribute(AttributeType::Heat));
  // The member functions follow the same rule as the free ones: Set creates the attribute, Add on
  // an absent one does not.
  c.AddAttributeValue(AttributeType::Heat, 1);
  EXPECT_FALSE(c.HasAttribute(AttributeType::Heat));
}

TEST_F(SaveDataTest, ColonistExperienceAndSwitchedOffActions) {
  SaveColonistData c;
  c.AddXP("gathering", 3);
  EXPECT_FALSE(c.HasXP("gathering"));
  c.SetXP("gathering", 2.9f);
  // 2.9 has no exact binary form, so the sum is compared with a tolerance. The whole-number form
  // gives 3, not a rounded 4.
  c.AddXP("gathering", 1);
  EXPECT_FLOAT_EQ(c.GetXP("gathering"), 3.9f);
  EXPECT_EQ(c.GetXPI("gathering"), 3);
  c.SetXP("neg", -0.5f);
  // Rounds down and not towards zero: -0.5 becomes -1, where a plain cast to int would give 0.
  EXPECT_EQ(c.GetXPI("neg"), -1);
  EXPECT_EQ(c.GetXP("none"), 0.0f);

  EXPECT_TRUE(c.IsActionEnabled("ActionFight"));
  c.SetActionEnabled("ActionFight", false);
  EXPECT_FALSE(c.IsActionEnabled("ActionFight"));
  c.SetActionEnabled("ActionFight", true);
  EXPECT_TRUE(c.IsActionEnabled("ActionFight"));
  // Switching an action on again writes 0 and keeps the key, so the presence of a key does not
  // mean that the action is off.
  EXPECT_EQ(c.disabled_actions.GetOr("ActionFight", -1), 0);
}

TEST_F(SaveDataTest, InventoryQuantities) {
  InventoryData inv;
  inv.AddItem("wood", 5);
  // A quantity that reaches 0 removes the entry, so an inventory holds no rows for items that are
  // used up.
  inv.AddItem("wood", -5);
  EXPECT_FALSE(inv.items.Contains("wood"));
  inv.SetItem("stone", 4);
  inv.SetItem("stone", 0);
  EXPECT_FALSE(inv.items.Contains("stone"));
  inv.AddItem("scrap", -2);  // taking from nothing stores nothing
  EXPECT_TRUE(inv.items.empty());
  EXPECT_EQ(inv.GetQuantity("absent"), 0);
  // Asking for zero of something is always met, even when the item is absent.
  EXPECT_TRUE(inv.HasItem("absent", 0));
  EXPECT_FALSE(inv.HasItem("absent", 1));
  inv.AddItem("big", INT32_MAX);
  inv.AddItem("big", INT32_MAX);  // saturates instead of wrapping
  EXPECT_EQ(inv.GetQuantity("big"), INT32_MAX);
  // Clears the huge entry, so that the totals below start from an empty inventory: 3 + 4 = 7.
  inv.SetItem("big", 0);

  inv.AddItem("crate", 3);
  inv.AddItem("mystery", 4);
  EXPECT_EQ(inv.GetTotal(), 7);
  EXPECT_EQ(inv.GetTotalCargo(), 7);  // no item content: every id counts 1
  // The look-up is static and serves all inventories. An item it does not know counts 1 apiece: 3
  // crates of size 2 plus 4 of "mystery" make 10.
  InventoryData::SetCargoSizeLookup([](const std::string& id) -> std::optional<int> {
    if (id == "crate") return 2;
    return std::nullopt;
  });
  EXPECT_EQ(inv.GetTotalCargo(), 10);
  // Without this reset the function would stay in place for whatever test runs next in the
  // process.
  InventoryData::SetCargoSizeLookup(nullptr);
}

TEST_F(SaveDataTest, LoadOfTheCurrentNameKeepsTheRecordInMemory) {
  auto world = Testing::MakePopulatedWorld();
  ASSERT_TRUE(SaveData::Save("colony 2", world));
  world->day = 40;  // changed in memory only
  // The file now holds garbage. If Load went to disk it could not return this world, so getting
  // the same address back with day 40 proves that the file was not read.
  WriteRaw("colony 2.colony", "changed on disk");
  EXPECT_EQ(SaveData::Load("colony 2"), world.get());
  EXPECT_EQ(SaveData::Get()->day, 40);
}

TEST_F(SaveDataTest, LoadOfAnotherNameReplacesOrDropsTheWorld) {
  auto world = Testing::MakePopulatedWorld();
  ASSERT_TRUE(SaveData::Save("colony 2", world));
  // Another record has to be current first, as Load would otherwise hand back the one in memory.
  SaveData::NewGame("scratch");
  SaveData* loaded = SaveData::Load("colony 2");
  ASSERT_TRUE(loaded);
  // The test still holds the saved world, so its address cannot have been reused and a different
  // one means a new object.
  EXPECT_NE(loaded, world.get());
  EXPECT_EQ(loaded->day, 17);
  EXPECT_EQ(SaveData::FileLoaded(), "colony 2");

  // A failed load is not neutral: the world that was current is gone afterwards. A caller that
  // wants to keep it has to check for the file before.
  EXPECT_EQ(SaveData::Load("missing"), nullptr);  // no file: the world state is dropped
  EXPECT_EQ(SaveData::Get(), nullptr);
  EXPECT_FALSE(SaveData::IsLoaded());
}

TEST_F(SaveDataTest, AutoLoadKeepsWhatIsInMemoryWhateverItsName) {
  SaveData* scratch = SaveData::NewGame("scratch");
  // AutoLoad looks at memory first and ignores the name if anything is loaded there. Only after
  // Unload does the name count, and a missing file then gives a fresh record, not null as Load
  // does.
  EXPECT_EQ(SaveData::AutoLoad("player"), scratch);

  SaveData::Unload();
  SaveData* fresh = SaveData::AutoLoad("player");  // no file
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->filename, "player");
  EXPECT_TRUE(fresh->IsNewGame());

  fresh->day = 8;
  fresh->play_time = 10;
  ASSERT_TRUE(SaveData::Save("player", SaveData::GetShared()));
  SaveData::Unload();
  // Takes no name: it relies on the last save noted by the Save call above.
  SaveData* read = SaveData::LoadLast();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->day, 8);
  EXPECT_EQ(SaveData::FileLoaded(), "player");
}

TEST_F(SaveDataTest, SaveStampsTheRecordAndMakesItCurrent) {
  auto world = std::make_shared<SaveData>("old name");
  world->FixData();
  // Deliberately stale name, version and time, so that the checks below can tell that Save
  // replaced them and did not just leave good values alone.
  world->version = "0.0.1";
  world->last_save = DateTime{0, DateTimeKind::Utc};
  EXPECT_FALSE(SaveData::Save("", world));
  // A refused save leaves the current record alone; the world passed in does not become current.
  EXPECT_EQ(SaveData::Get(), nullptr);
  ASSERT_TRUE(SaveData::Save("new name", world));
  EXPECT_EQ(SaveData::Get(), world.get());
  EXPECT_EQ(world->filename, "new name");
  EXPECT_EQ(world->version, engine::ApplicationVersion());
  EXPECT_EQ(world->last_save.kind, DateTimeKind::Local);
  EXPECT_EQ(SaveSystem::GetLastSave(), "new name");
  // The instance form saves under the current name.
  world->day = 3;
  EXPECT_TRUE(world->Save());
  SaveData::Unload();
  EXPECT_EQ(SaveData::Load("new name")->day, 3);
}

TEST_F(SaveDataTest, DeleteResetsOnlyTheCurrentName) {
  auto a = Testing::MakePopulatedWorld();
  // The copy is shallow: both worlds share their nested records, but each has its own filename for
  // Save to stamp. The order matters as well, since the last world saved is the current one and
  // the next check needs that to be "a".
  ASSERT_TRUE(SaveData::Save("b", std::make_shared<SaveData>(*a)));
  ASSERT_TRUE(SaveData::Save("a", a));

  SaveData::Delete("b");  // not current: only the file goes
  EXPECT_EQ(SaveData::Get(), a.get());
  EXPECT_FALSE(SaveData::HasSave("b"));

  SaveData::Delete("a");  // current: a fresh record under the same name
  ASSERT_TRUE(SaveData::Get());
  // The old world is still held here, so a different address means a new record, not the old one
  // wiped in place.
  EXPECT_NE(SaveData::Get(), a.get());
  EXPECT_EQ(SaveData::Get()->filename, "a");
  EXPECT_TRUE(SaveData::Get()->IsNewGame());
  EXPECT_TRUE(SaveData::Get()->event_data);
  EXPECT_EQ(SaveData::FileLoaded(), "a");
  EXPECT_FALSE(SaveData::HasSave("a"));
}

TEST_F(SaveDataTest, FixDataFillsOnlyWhatIsMissing) {
  SaveData w;  // as the file reader makes it
  w.day = -4;
  w.day_time = 99;
  w.SetCustomInt("k", 1);
  EXPECT_FALSE(w.event_data);
  w.FixData();
  ASSERT_TRUE(w.event_data);
  ASSERT_TRUE(w.quest_data);
  // Repairing means filling in missing records, not judging numbers. Code that reads day or
  // day_time from a file has to cope with any value.
  EXPECT_EQ(w.day, -4);  // values are never clamped
  EXPECT_EQ(w.day_time, 99.0f);
  EXPECT_EQ(w.GetCustomInt("k"), 1);
  // Keeps the pointer, so that the second FixData call can be shown to leave an existing record in
  // place, with its content.
  auto events = w.event_data;
  events->current_event = "raid";
  w.FixData();
  EXPECT_EQ(w.event_data, events);
  EXPECT_EQ(w.event_data->current_event, "raid");
}

TEST_F(SaveDataTest, PositionsAndRotations) {
  EXPECT_EQ(Vector3Data(1, 2.5f, -3).ToString(), "[1, 2.5, -3]");
  EXPECT_EQ(QuaternionData(0, 0, 0, 1).ToString(), "[0, 0, 0, 1]");
  glm::quat identity = QuaternionData().ToRotation();  // a fresh record's rotation
  // glm::quat takes w first, while QuaternionData takes x, y, z, w. The identity is therefore (1,
  // 0, 0, 0) here and (0, 0, 0, 1) above.
  EXPECT_EQ(identity, glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(std::isnan(identity.w));
  // A quarter turn about the y axis. Its four numbers are not all equal, so a mix-up of the
  // component order would show.
  glm::quat q = QuaternionData(0, 0.7071f, 0, 0.7071f).ToRotation();
  EXPECT_FLOAT_EQ(q.y, 0.7071f);
  EXPECT_FLOAT_EQ(q.w, 0.7071f);
  EXPECT_EQ(QuaternionData(q), QuaternionData(0, 0.7071f, 0, 0.7071f));
  EXPECT_EQ(Vector3Data(glm::vec3(1, 2, 3)).ToVector(), glm::vec3(1, 2, 3));
}

TEST_F(SaveDataTest, DatesAsTheFileStoresThem) {
  // A tick is 100 nanoseconds, so 1234567 ticks after the epoch are 0.1234567 seconds, which takes
  // all seven decimals of the text.
  DateTime d{DateTime::kUnixEpochTicks + 1'234'567, DateTimeKind::Utc};
  EXPECT_EQ(d.ToIsoString(), "1970-01-01T00:00:00.1234567");
  // The top two bits of the stored number carry the kind, with 1 for UTC; the ticks lie below
  // them.
  EXPECT_EQ(d.ToBinary() >> 62, 1u);
  DateTime back;
  ASSERT_TRUE(DateTime::FromBinary(d.ToBinary(), back));
  EXPECT_EQ(back, d);
  // Both kind bits set and no ticks. The reader must accept this second form of local time and
  // fold it into Local.
  ASSERT_TRUE(DateTime::FromBinary(uint64_t{3} << 62, back));  // local, ambiguous hour
  EXPECT_EQ(back.kind, DateTimeKind::Local);
  // One tick past the end of year 9999, with the kind bits at 0: it still fits in the number but
  // is not a date, so it is refused.
  EXPECT_FALSE(DateTime::FromBinary(DateTime::kMaxTicks + 1, back));
  EXPECT_EQ((DateTime{0, DateTimeKind::Local}).ToIsoString(), "0001-01-01T00:00:00.0000000");
  EXPECT_EQ((DateTime{DateTime::kMaxTicks, DateTimeKind::Local}).ToIsoString(), "9999-12-31T23:59:59.9999999");
}

TEST_F(SaveDataTest, DictionariesKeepTheOrderOfFirstInsertion) {
  Dictionary<std::string, int> d;
  for (int i = 0; i < 40; ++i) d.Set("k" + std::to_string(i), i);
  // Takes out the 20 even keys, k0 to k38, and leaves the 20 odd ones in their old order.
  for (int i = 0; i < 40; i += 2) d.Remove("k" + std::to_string(i));  // enough to compact
  d.Set("k1", 100);    // an update keeps the place
  d.Set("k0", 0);      // a re-added key goes to the end
  std::vector<std::string> keys;
  for (const auto& [k, v] : d) keys.push_back(k);
  // 20 odd keys plus the k0 added again make 21. k1 comes first because k0 lost its place when it
  // was removed, and setting k1 anew did not move it.
  ASSERT_EQ(keys.size(), 21u);
  EXPECT_EQ(keys.front(), "k1");
  EXPECT_EQ(keys[1], "k3");
  EXPECT_EQ(keys.back(), "k0");
  EXPECT_EQ(d.GetOr("k1", -1), 100);
  EXPECT_EQ(d.GetOr("k2", -1), -1);
  int before = d.version();
  // The version counts changes, so removing a key that is not there must not move it, while
  // overwriting an existing value must.
  d.Remove("absent");
  EXPECT_EQ(d.version(), before);
  d.Set("k1", 5);
  EXPECT_GT(d.version(), before);
}

}  // namespace
}  // namespace Quarrow

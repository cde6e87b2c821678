// The exact bytes a world state writes. Files written by one build are read by every later one
// and compared by other writers' readers, so the writer's output is pinned: size and checksum of
// worlds that use every member kind, every null-run length and sharing of records and strings.
// The worlds are built here, field by field, so that nothing outside the writer can move them.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "colony/state/SaveDataFormat.h"

namespace Quarrow {
namespace {

// Encodes four hand-built worlds and holds each result against a table of sizes and hashes.
// BaseWorld supplies the part that the two larger builders share, RichWorld adds variety and
// LargeWorld adds volume; a bare SaveData joins them as the smallest case. The test then sends
// each world through Encode, the hash below, Decode and, where the table allows it, Encode again.
// Dictionaries iterate in the order of first insertion, so the order of the Set calls in the
// builders is part of the input: moving one can change the hash although the world means the same.
uint64_t Fnv1a(const std::string& bytes) {
  uint64_t h = 1469598103934665603ull;
  // Bytes are taken as unsigned because a plain char may be signed: 0xC3 would then widen to a
  // value with all its upper bits set, and the hash would differ between platforms.
  for (unsigned char c : bytes) {
    h ^= c;
    // Unsigned multiplication wraps modulo 2^64 by definition, so the overflow here gives the same
    // result everywhere.
    h *= 1099511628211ull;
  }
  return h;
}

// Builds the record with braces from its fields in declaration order, then moves it into shared
// ownership. Braces forbid narrowing, and a forwarded literal no longer counts as a constant, so
// arguments need a type that fits the field as it is: 0.4f for a float, not 0.4.
template <class T, class... A>
std::shared_ptr<T> Make(A&&... args) {
  return std::make_shared<T>(T{std::forward<A>(args)...});
}

SaveData BaseWorld(const std::string& name) {
  SaveData w;
  w.filename = name;
  w.version = "1.4.2";
  // Version and time are constants because a real clock or the running build's version would
  // change the hash from run to run.
  w.last_save = DateTime{638'123'456'789'012'345, DateTimeKind::Local};
  // A SaveData made without a name starts with both of these pointers null. The bare world in the
  // table keeps them so, which means the two forms, with and without the nested records, are both
  // covered.
  w.event_data = std::make_shared<Events::SaveEventData>();
  w.quest_data = std::make_shared<SaveQuestData>();
  return w;
}

// Every kind of member; order lists that leave no room, one null, a short run of nulls, a run
// past 255 and one past 511; records stored twice, entries without a record, keys removed again.
SaveData RichWorld() {
  SaveData w = BaseWorld("colony 2");
  w.current_scene = "NewBunker";
  w.world_seed = -12345;
  w.day = 17;
  w.day_time = 23.99f;
  w.play_time = 4242.125f;
  w.master_volume = 0.5f;
  // Negative zero compares equal to zero but carries a sign bit, so a comparison of values could
  // not tell if the sign got lost; a comparison of bytes can.
  w.music_volume = -0.0f;
  w.sfx_volume = 0.75f;
  w.event_data->trigger_counts.Set("intro", 2);
  w.event_data->trigger_interval.Set("raid", 12.5f);
  w.event_data->custom_values_int.Set("met_trader", 1);
  w.event_data->custom_values_float.Set("trust", -0.25f);
  // Mixes characters of one, two, three and four UTF-8 bytes. Length in bytes and length in
  // characters differ here, so a writer that confused the two would be caught.
  w.event_data->custom_values_str.Set("leader", "Zoë «Ash» 山田 🚀");
  w.event_data->current_event = "storm";
  w.quest_data->quests_status.Set("q_water", 2);
  w.quest_data->quests_progress.Set("q_water", 40);
  w.unique_ints.Set("CurrentHouseIndex", 3);
  w.unique_ints.Set("abc123_workers", -7);
  w.unique_ints.Set("gone", 1);
  // The entries end up as if the key had never been there, but the dictionary has been through two
  // more changes. The pinned bytes cover that history too.
  w.unique_ints.Remove("gone");
  w.unique_floats.Set("abc123_progress", 0.333f);
  // The largest finite float; anything that scaled or rounded it upwards would give infinity.
  w.unique_floats.Set("huge", 3.4028235e38f);
  w.unique_strings.Set("abc123_selection", "");
  // The same text as current_scene, held in a separate std::string, so equal strings meet here by
  // value and not by address.
  w.unique_strings.Set("sign_text", "NewBunker");
  w.removed_ids.Set("rock_01", 1);
  w.hidden_ids.Set("crate_07", 1);
  w.spawned_objects.Set("sp_1", Make<SaveSpawnedData>("barrel", "NewBunker", Vector3Data{1, 2, 3},
                                                      QuaternionData{0, 0.7071f, 0, 0.7071f}, true));
  // This null is why the world is marked as not rewriting the same: Decode gives the key a fresh
  // record, and the second Encode then has a record to write where the first had none.
  w.spawned_objects.Set("sp_none", nullptr);
  auto hero = Make<SaveCharacterData>("", "NewBunker", Vector3Data{-5.5f, 0, 12}, QuaternionData{0, 0, 0, 1}, 0, 0,
                                      false);
  w.characters.Set("col_1", hero);
  w.characters.Set("col_1_twin", hero);  // one record under two keys: written twice
  w.characters.Set("raider_1", Make<SaveCharacterData>("raider", "Outskirts", Vector3Data{100, 0.5f, -3},
                                                       QuaternionData{}, 7, -8, true));
  auto col = std::make_shared<SaveColonistData>();
  col->id = "adult";
  col->scene = "NewBunker";
  col->spawned = true;
  col->skin = "skin_02";
  col->name = "Márta Ø";
  col->tpos = {4, 0, 4};
  col->growth = 1.5f;
  col->attributes.Set(AttributeType::Health, 88);
  col->attributes.Set(AttributeType::Hunger, 12.25f);
  col->attributes.Set(static_cast<AttributeType>(99), 1);
  col->xps.Set("gathering", 14.5f);
  col->disabled_actions.Set("ActionFight", 1);
  // Zero is a real state, not a leftover: SetActionEnabled(true) stores 0 under the key and keeps
  // the entry, so both values occur in saves.
  col->disabled_actions.Set("ActionBuild", 0);
  // The target ids differ from order to order while the action name repeats, and the flag
  // alternates from true at i = 0 to true at i = 4.
  for (int i = 0; i < 5; ++i)
    col->orders.push_back({"ActionGather", "tree_" + std::to_string(i), {float(i), 0, 1}, i % 2 == 0});
  w.colonists.Set("col_1", col);
  w.colonists.Set("col_2", std::make_shared<SaveColonistData>());
  auto busy = std::make_shared<SaveColonistData>();
  // 257 is one more than 256. Where room grows by doubling, a list has just been enlarged at this
  // length and has the most unused places; the 513 orders further down do the same one step
  // higher.
  for (int i = 0; i < 257; ++i) busy->orders.push_back({"ActionMove", "", {float(i), 1, 0}, true});
  w.colonists.Set("col_busy", busy);
  auto npc = std::make_shared<SaveNPCData>();
  npc->id = "trader";
  npc->scene = "NewBunker";
  npc->spawned = true;
  npc->tpos = {9, 0, 9};
  // An order with nothing filled in: empty strings, a zero position and a false flag, in a list of
  // one.
  npc->orders.push_back({"", "", {}, false});
  w.npcs.Set("trader_1", npc);
  auto crowd = std::make_shared<SaveNPCData>();
  for (int i = 0; i < 513; ++i) crowd->orders.push_back({"ActionWait", "hq", {}, i % 3 == 0});
  w.npcs.Set("crowd", crowd);
  auto few = std::make_shared<SaveNPCData>();
  for (int i = 0; i < 3; ++i) few->orders.push_back({"ActionMove", "x", {}, false});
  w.npcs.Set("few", few);
  w.zones.Set("zone_1", Make<SaveZoneData>("NewBunker", Vector3Data{10, 0, -10}, 6.5f, true));
  w.buildings.Set("hq", Make<SaveConstructionData>("headquarters", "NewBunker", Vector3Data{}, QuaternionData{},
                                                   true, false, true, 0.4f, "tent_3", true));
  // Nothing is set here, so the hash also pins the default field values of this record. Changing a
  // default in the struct shows up as a failure of this case.
  w.buildings.Set("fresh", std::make_shared<SaveConstructionData>());
  w.items.Set("it_1", Make<SaveItemData>("wood", "NewBunker", Vector3Data{1, 1, 1}, 25, true));
  auto global = std::make_shared<InventoryData>();
  global->items.Set("wood", 120);
  global->items.Set("water", 30);
  w.inventories.Set("_GLOBAL_", global);
  // One inventory under two keys, as with the hero above, but this time the shared record itself
  // holds a dictionary.
  w.inventories.Set("storage_1", global);
  w.inventories.Set("empty_box", std::make_shared<InventoryData>());
  w.attributes.Set(AttributeType::Happiness, 55.5f);
  w.attributes.Set(AttributeType::None, 0);
  w.tech_progress.Set("tech_farming", 0.75f);
  w.tech_completed.Set("tech_tools", 2);
  return w;
}

// Many records of the common kinds, as a played colony has them.
SaveData LargeWorld(int each) {
  SaveData w = BaseWorld("big");
  w.last_save = DateTime{638'000'000'000'000'000, DateTimeKind::Utc};
  w.current_scene = "NewBunker";
  int n = 0;
  // The counter is captured by reference and shared by all kinds, so no id repeats. The first
  // round draws bld_0, item_1, col_2 and inv_3, each with the fixed suffix, and the second starts
  // at bld_4.
  auto uid = [&n](const char* kind) { return std::string(kind) + "_" + std::to_string(n++) + "Xk3q9ZpL"; };
  for (int i = 0; i < each; ++i) {
    std::string id = uid("bld");
    w.buildings.Set(id, Make<SaveConstructionData>("house_" + std::to_string(i % 12), "NewBunker",
                                                   Vector3Data{float(i), 0, float(-i)},
                                                   QuaternionData{0, 0.3f, 0, 0.95f}, true, i % 3 != 0, true,
                                                   0.25f, i % 5 == 0 ? "tent_1" : "", false));
    // Falls below zero from i = 101 on; with 400 rounds the last value is -299, so negative
    // numbers occur in bulk.
    w.unique_ints.Set(id + "_hp", 100 - i);
    w.unique_floats.Set(id + "_progress", float(i) / 7);
    std::string item = uid("item");
    w.items.Set(item, Make<SaveItemData>("wood", "NewBunker", Vector3Data{float(i), 1, 2}, i % 50, true));
    std::string col_id = uid("col");
    // The character and the colonist further down use the same id on purpose: they are two records
    // of one person.
    w.characters.Set(col_id, Make<SaveCharacterData>("", "NewBunker", Vector3Data{float(i), 0, 3},
                                                     QuaternionData{0, 1, 0, 0}, 0, 0, false));
    auto c = std::make_shared<SaveColonistData>();
    c->id = "adult";
    c->scene = "NewBunker";
    c->spawned = true;
    c->skin = "skin_" + std::to_string(i % 4);
    c->name = "Colonist " + std::to_string(i);
    for (AttributeType a : {AttributeType::Health, AttributeType::Energy, AttributeType::Happiness,
                            AttributeType::Hunger, AttributeType::Thirst, AttributeType::Heat})
      c->attributes.Set(a, float(i % 100));
    c->xps.Set("gathering", float(i));
    // The lists hold 0 to 5 orders, repeating every six colonists: i = 4 gives four orders, i = 6
    // none again.
    for (int o = 0; o < i % 6; ++o) c->orders.push_back({"ActionGather", "tree_" + std::to_string(o), {1, 2, 3}, true});
    w.colonists.Set(col_id, c);
    auto inv = std::make_shared<InventoryData>();
    inv->items.Set("wood", 10 + i);
    inv->items.Set("stone", 4);
    if (i % 2) inv->items.Set("scrap", 1);
    w.inventories.Set(uid("inv"), inv);
  }
  return w;
}

TEST(SaveBytes, WorldsWriteTheBytesTheyAlwaysWrote) {
  // Size and hash are kept apart because they tell different stories: a wrong size means that
  // something was added or dropped, a wrong hash at the right size that a value or its place
  // changed.
  struct Case {
    const char* what;
    SaveData world;
    size_t size;
    uint64_t checksum;
    bool rewrites_the_same = true;  // false: an entry without a record reads as a fresh record
  };
  Case cases[] = {
      {"a record without collections", SaveData{}, 9772, 0xce4059c536115670},
      {"a fresh record", BaseWorld("player"), 11796, 0x04dc3c592f92463a},
      {"every member kind", RichWorld(), 67283, 0xfacbc0af56733895, false},
      {"a large colony", LargeWorld(400), 733104, 0x7e4cf967f409f313},
  };
  for (const Case& c : cases) {
    std::string bytes = SaveFormat::Encode(c.world);
    EXPECT_EQ(bytes.size(), c.size) << c.what;
    EXPECT_EQ(Fnv1a(bytes), c.checksum) << c.what << ": 0x" << std::hex << Fnv1a(bytes);
    // And what was written reads back to a world that writes the same bytes again.
    std::string error;
    auto back = SaveFormat::Decode(bytes, error);
    // Leaves the whole test on failure, so the cases after a world that cannot be decoded are not
    // run.
    ASSERT_TRUE(back) << c.what << ": " << error;
    if (c.rewrites_the_same) {
      // Compared with == inside EXPECT_TRUE so that a mismatch does not print two binary strings
      // of up to 733104 bytes.
      EXPECT_TRUE(SaveFormat::Encode(*back) == bytes) << c.what;
    }
  }
}

}  // namespace
}  // namespace Quarrow

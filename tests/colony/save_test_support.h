#pragma once
// Shared pieces of the save tests: a clean data folder per test, a richly populated world, and a
// byte builder for streams made by hand (as another writer would make them).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "colony/state/SaveData.h"
#include "colony/state/SaveSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

namespace Quarrow::Testing {

// Every test starts with no world state, no preferences and an empty data folder.
class SaveFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }

  static void Clean() {
    SaveData::Unload();
    engine::Preferences::DeleteAll();
    engine::Preferences::Flush();
    const std::string folder = engine::PersistentDataPath();
    for (const std::string& f : engine::ListFiles(folder)) engine::DeleteFile(folder + "/" + f);
  }
  static std::string Folder() { return engine::PersistentDataPath(); }
  static void WriteRaw(const std::string& name, std::string_view bytes) {
    ASSERT_TRUE(engine::WriteFileAtomic(Folder() + "/" + name, bytes));
  }
};

// A world that uses every member kind: every dictionary, AttributeType keys, Unicode and empty
// strings, order lists (empty, short, longer than a list's first capacity), a UTC date.
inline std::shared_ptr<SaveData> MakePopulatedWorld() {
  auto w = std::make_shared<SaveData>("colony 2");
  w->version = "0.9.1";
  w->last_save = DateTime{638'700'000'000'000'000, DateTimeKind::Utc};
  w->current_scene = "NewBunker";
  w->world_seed = -12345;
  w->day = 17;
  w->day_time = 23.99f;
  w->play_time = 4242.125f;
  w->master_volume = 0.5f;
  w->music_volume = 0.0f;
  w->sfx_volume = 0.75f;
  w->event_data->trigger_counts.Set("intro", 2);
  w->event_data->trigger_interval.Set("raid", 12.5f);
  w->event_data->custom_values_int.Set("met_trader", 1);
  w->event_data->custom_values_float.Set("trust", -0.25f);
  w->event_data->custom_values_str.Set("leader", "Zoë «Ash» 山田 🚀");
  w->event_data->current_event = "";
  w->quest_data->quests_status.Set("q_water", 2);
  w->quest_data->quests_progress.Set("q_water", 40);
  w->SetCustomInt("CurrentHouseIndex", 3);
  w->SetCustomInt("abc123_workers", -7);
  w->SetCustomFloat("abc123_progress", 0.333f);
  w->SetCustomString("abc123_selection", "");
  w->SetCustomString("sign_text", "Ünïcödé ✓");
  w->RemoveObject("rock_01");
  w->HideObject("crate_07");
  auto spawned = w->GetSpawnedObject("sp_1");
  *spawned = {"barrel", "NewBunker", {1, 2, 3}, {0, 0.7071f, 0, 0.7071f}, true};
  auto ch = w->GetCharacter("col_1");
  *ch = {"", "NewBunker", {-5.5f, 0, 12}, {0, 0, 0, 1}, 0, 0, false};
  auto raider = w->GetCharacter("raider_1");
  *raider = {"raider", "Outskirts", {100, 0.5f, -3}, {}, 0, 0, true};
  auto col = w->GetColonist("col_1");
  col->id = "adult";
  col->scene = "NewBunker";
  col->spawned = true;
  col->skin = "skin_02";
  col->name = "Márta Ø";
  col->tpos = {4, 0, 4};
  col->growth = 1.5f;
  col->SetAttributeValue(AttributeType::Health, 88);
  col->SetAttributeValue(AttributeType::Hunger, 12.25f);
  col->SetAttributeValue(static_cast<AttributeType>(99), 1);  // a value from a later build
  col->SetXP("gathering", 14.5f);
  col->SetActionEnabled("ActionFight", false);
  col->SetActionEnabled("ActionBuild", true);
  for (int i = 0; i < 5; ++i)
    col->orders.push_back({"ActionGather", "tree_" + std::to_string(i), {float(i), 0, 1}, i % 2 == 0});
  auto npc = w->GetNPC("trader_1");
  npc->id = "trader";
  npc->scene = "NewBunker";
  npc->spawned = true;
  npc->tpos = {9, 0, 9};
  npc->orders.push_back({"", "", {}, false});
  w->GetColonist("col_2");  // a fresh colonist: empty dictionaries and orders
  auto zone = w->GetZone("zone_1");
  *zone = {"NewBunker", {10, 0, -10}, 6.5f, true};
  auto b = w->GetBuilding("hq");
  b->id = "headquarters";
  b->scene = "NewBunker";
  b->built = false;
  b->paid = true;
  b->build_progress = 0.4f;
  b->upgraded_from = "tent_3";
  b->isOccupied = true;
  w->GetBuilding("fresh");  // built and paid, empty strings
  auto item = w->GetItem("it_1");
  *item = {"wood", "NewBunker", {1, 1, 1}, 25, true};
  w->GetGlobalInventory()->AddItem("wood", 120);
  w->GetGlobalInventory()->AddItem("water", 30);
  w->GetInventory("storage_1")->AddItem("scrap", 4);
  w->GetInventory("empty_box");
  w->SetAttributeValue(AttributeType::Happiness, 55.5f);
  w->SetAttributeValue(AttributeType::None, 0);
  w->AddTechProgress("tech_farming", 0.75f);
  w->CompleteTech("tech_tools", 2);
  return w;
}

// Little-endian bytes of a stream made by hand.
class Bytes {
 public:
  Bytes& U8(uint8_t v) {
    out_ += static_cast<char>(v);
    return *this;
  }
  Bytes& I32(int32_t v) {
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return *this;
  }
  Bytes& F32(float f) {
    uint32_t v;
    std::memcpy(&v, &f, 4);
    return I32(static_cast<int32_t>(v));
  }
  Bytes& Str(std::string_view s) {
    uint32_t n = static_cast<uint32_t>(s.size());
    do {
      uint8_t b = n & 0x7F;
      n >>= 7;
      U8(n ? (b | 0x80) : b);
    } while (n);
    out_.append(s);
    return *this;
  }
  Bytes& Raw(std::string_view s) {
    out_.append(s);
    return *this;
  }
  const std::string& str() const { return out_; }
  size_t size() const { return out_.size(); }

 private:
  std::string out_;
};

}  // namespace Quarrow::Testing

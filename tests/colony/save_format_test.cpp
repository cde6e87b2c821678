// The save file's stream: what it holds, that a world comes back exactly, that streams of
// another writer are read, and that damaged or hostile bytes are refused without harm.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "colony/state/NrbfReader.h"
#include "colony/state/NrbfWriter.h"
#include "colony/state/SaveDataFormat.h"
#include "colony/state/SaveDataJson.h"
#include "engine/core/Log.h"
#include "save_test_support.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's run time reports every allocation to hooks installed here.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*));
// A free hook is handed only the pointer, so OnFree asks the sanitizer here how many bytes the
// block held.
extern "C" size_t __sanitizer_get_allocated_size(const volatile void* p);
#define QUARROW_ALLOCATION_HOOKS 1
#endif

namespace Quarrow {
namespace {

using Nrbf::BinaryType;
using Nrbf::Object;
using Nrbf::PrimitiveType;
using Testing::Bytes;
using Testing::MakePopulatedWorld;

// These names are part of the bytes: the writer puts them inside every generic type name and in
// the library record, and the shape test compares them whole. A change to what the writer emits
// has to be made here too.
const std::string kMs = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
const std::string kGame = "Quarrow, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";

// A refused decode is recorded as a failure but does not stop the test, and the result is then
// null. Callers therefore assert on it before they dereference it.
std::shared_ptr<SaveData> RoundTrip(const SaveData& world) {
  std::string error;
  auto back = SaveFormat::Decode(SaveFormat::Encode(world), error);
  EXPECT_TRUE(back) << error;
  return back;
}

// Returns the first match in the graph's object order, or null. The kind is tested first, so
// strings and arrays are passed over before their class is looked at. The pointer goes into the
// graph and lasts only as long as the graph does.
const Object* FindClass(const Nrbf::Graph& g, const std::string& name) {
  for (const Object& o : g.objects)
    if (o.kind == Object::Kind::Class && o.cls->name == name) return &o;
  return nullptr;
}

TEST(SaveFormat, PopulatedWorldComesBackExactly) {
  auto world = MakePopulatedWorld();
  auto back = RoundTrip(*world);
  ASSERT_TRUE(back);
  // One comparison covers whatever the JSON dump shows. The checks after it look at the members
  // directly, so a value that the dump leaves out or rounds is still compared.
  EXPECT_EQ(SaveDataToJson(*world).dump(), SaveDataToJson(*back).dump());

  // The same, member by member where the dump could hide a difference.
  EXPECT_EQ(back->last_save, world->last_save);
  EXPECT_EQ(back->last_save.kind, DateTimeKind::Utc);
  EXPECT_EQ(back->day_time, 23.99f);
  EXPECT_EQ(back->world_seed, -12345);
  EXPECT_EQ(back->event_data->custom_values_str.GetOr("leader", "?"), "Zoë «Ash» 山田 🚀");
  // An entry whose value is the empty string must come back as an entry, so its presence is
  // checked apart from its value.
  EXPECT_TRUE(back->HasCustomString("abc123_selection"));
  EXPECT_EQ(back->GetCustomString("abc123_selection"), "");
  ASSERT_TRUE(back->HasColonist("col_1"));
  // Both sides are dereferenced so that the records' contents are compared. The two worlds hold
  // separate objects, and comparing the pointers would fail even for equal records.
  EXPECT_EQ(*back->GetColonist("col_1"), *world->GetColonist("col_1"));
  EXPECT_EQ(back->GetColonist("col_1")->orders.size(), 5u);
  EXPECT_EQ(back->GetColonist("col_1")->GetAttributeValue(static_cast<AttributeType>(99)), 1.0f);
  // A record with nothing but default values must still be written and come back under its key,
  // equal to a freshly constructed one.
  EXPECT_EQ(*back->GetColonist("col_2"), SaveColonistData{});
  EXPECT_EQ(*back->GetNPC("trader_1"), *world->GetNPC("trader_1"));
  EXPECT_EQ(*back->GetBuilding("hq"), *world->GetBuilding("hq"));
  EXPECT_EQ(*back->GetBuilding("fresh"), SaveConstructionData{});
  EXPECT_EQ(*back->GetGlobalInventory(), *world->GetGlobalInventory());
  EXPECT_TRUE(back->HasInventory("empty_box"));
  EXPECT_EQ(back->attributes, world->attributes);
  EXPECT_EQ(back->GetTechLevel("tech_tools"), 2);
  // Entries keep their order, which decides the order of re-creation.
  std::vector<std::string> keys;
  for (const auto& [k, v] : back->characters) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"col_1", "raider_1"}));
}

TEST(SaveFormat, DateKindsAndExtremeValuesSurvive) {
  for (DateTimeKind kind : {DateTimeKind::Unspecified, DateTimeKind::Utc, DateTimeKind::Local}) {
    SaveData w("k");
    w.FixData();
    w.last_save = DateTime{DateTime::kMaxTicks, kind};
    w.day = INT32_MIN;
    // Negative zero compares equal to zero, so a lost sign would pass an equality check. The test
    // reads the sign bit instead.
    w.play_time = -0.0f;
    // The smallest and the largest finite float: both are numbers and must come back exactly,
    // unlike the NaN and infinite values of the next test, which are replaced.
    w.unique_floats.Set("tiny", 1e-45f);
    w.unique_floats.Set("huge", 3.4028235e38f);
    auto back = RoundTrip(w);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->last_save, w.last_save);
    EXPECT_EQ(back->day, INT32_MIN);
    EXPECT_TRUE(std::signbit(back->play_time));
    EXPECT_EQ(back->GetCustomFloat("tiny"), 1e-45f);
    EXPECT_EQ(back->GetCustomFloat("huge"), 3.4028235e38f);
  }
}

// A NaN or an infinity stays what it is through every sum (a clock at NaN never moves again), so
// every float of the world state that a file holds as one reads as its default, with a warning.
TEST(SaveFormat, FloatsThatAreNotNumbersReadAsTheirDefaults) {
  const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
  SaveData w("k");
  // FixData makes event_data, which is dereferenced a few lines below.
  w.FixData();
  w.day_time = nan;
  w.play_time = inf;
  w.master_volume = -inf;
  w.music_volume = 0.5f;
  w.SetCustomFloat("abc_value", nan);
  w.SetAttributeValue(AttributeType::Happiness, inf);
  w.SetTechProgress("tech_tools", nan);
  w.event_data->custom_values_float.Set("mood", -inf);
  w.GetCharacter("c")->pos = Vector3Data(nan, 2, inf);
  w.GetCharacter("c")->rot = QuaternionData(0, nan, 0, 1);
  w.GetBuilding("b")->build_progress = nan;
  w.GetZone("z")->size = inf;
  std::shared_ptr<SaveColonistData> colonist = w.GetColonist("col");
  colonist->growth = nan;
  colonist->SetXP("gathering", inf);
  colonist->SetAttributeValue(AttributeType::Hunger, nan);
  colonist->tpos = Vector3Data(1, nan, 3);

  // The capture has to exist before the round trip, because the warnings are logged while the
  // bytes are decoded.
  engine::LogCapture log;
  auto back = RoundTrip(w);
  ASSERT_TRUE(back);
  // The default belongs to the member and is not simply zero: the clock returns to 6 and the
  // master volume to 1, while the play time returns to 0.
  EXPECT_EQ(back->day_time, 6.0f);
  EXPECT_EQ(back->play_time, 0.0f);
  EXPECT_EQ(back->master_volume, 1.0f);
  EXPECT_EQ(back->music_volume, 0.5f) << "a number stays as it is";
  // Only the value is replaced. The dictionary entry with its key stays, so code that asks whether
  // the value exists gets the same answer as before the save.
  EXPECT_TRUE(back->HasCustomFloat("abc_value"));
  EXPECT_EQ(back->GetCustomFloat("abc_value"), 0.0f);
  EXPECT_EQ(back->GetAttributeValue(AttributeType::Happiness), 0.0f);
  EXPECT_EQ(back->GetTechProgress("tech_tools"), 0.0f);
  // The fallback 9 differs from the expected 0, so a result of 0 shows that the entry is present
  // and was not dropped.
  EXPECT_EQ(back->event_data->custom_values_float.GetOr("mood", 9.0f), 0.0f);
  // Components are replaced one by one: (NaN, 2, infinity) becomes (0, 2, 0), and the good middle
  // value survives.
  EXPECT_EQ(back->GetCharacter("c")->pos, Vector3Data(0, 2, 0));
  EXPECT_EQ(back->GetCharacter("c")->rot, QuaternionData(0, 0, 0, 1));
  EXPECT_EQ(back->GetBuilding("b")->build_progress, 0.0f);
  EXPECT_EQ(back->GetZone("z")->size, 0.0f);
  std::shared_ptr<SaveColonistData> col = back->GetColonist("col");
  EXPECT_EQ(col->growth, 0.0f);
  EXPECT_EQ(col->GetXP("gathering"), 0.0f);
  EXPECT_EQ(col->GetAttributeValue(AttributeType::Hunger), 0.0f);
  EXPECT_EQ(col->tpos, Vector3Data(1, 0, 3));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "member day_time of Quarrow.SaveData is NaN; read as 6"))
      << "the first values are named";
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "member master_volume of Quarrow.SaveData is infinite; read as 1"));
  // The count follows from the values set above: three members of the root, the custom float,
  // Happiness, the tech progress and the mood make 7; two parts of pos, one of rot, the building
  // and the zone make 12; growth, XP, Hunger and one part of tpos make 16. Setting another bad
  // value changes this text.
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "16 values were NaN or infinite; each was read as its default"))
      << "and the rest counted";
}

TEST(SaveFormat, StreamHasTheConventionalShape) {
  auto world = MakePopulatedWorld();
  std::string bytes = SaveFormat::Encode(*world);
  // Reads the bytes into plain records without turning them into a SaveData, so what follows
  // checks what was written and not what Decode makes of it.
  Nrbf::Graph g = Nrbf::Read(bytes);

  // One library record, the game's, and only typed class records.
  EXPECT_EQ(g.libraries, std::vector<std::string>{kGame});
  for (const Object& o : g.objects)
    if (o.kind == Object::Kind::Class) {
      EXPECT_TRUE(o.cls->typed) << o.cls->name;
    }

  // The root: every member by name, in declaration order, with its binary type.
  const Object& root = g.objects[g.root];
  ASSERT_EQ(root.cls->name, "Quarrow.SaveData");
  EXPECT_EQ(root.cls->library, kGame);
  // The checks below use positions in this list, counted from 0: 13 is unique_ints, 24 is items
  // and 26 is attributes. A member inserted in the middle of the class shifts the later ones, and
  // those indexes have to move with it.
  const std::vector<std::string> members = {
      "filename",        "version",       "last_save",      "current_scene", "world_seed",  "day",
      "day_time",        "play_time",     "master_volume",  "music_volume",  "sfx_volume",  "event_data",
      "quest_data",      "unique_ints",   "unique_floats",  "unique_strings", "removed_ids", "hidden_ids",
      "spawned_objects", "characters",    "colonists",      "npcs",          "zones",       "buildings",
      "items",           "inventories",   "attributes",     "tech_progress", "tech_completed"};
  EXPECT_EQ(root.cls->member_names, members);
  const auto& t = root.cls->member_types;
  EXPECT_EQ(t[0].binary, BinaryType::String);
  EXPECT_EQ(t[2].primitive, PrimitiveType::DateTime);
  EXPECT_EQ(t[5].primitive, PrimitiveType::Int32);
  EXPECT_EQ(t[6].primitive, PrimitiveType::Single);
  EXPECT_EQ(t[11].binary, BinaryType::Class);
  EXPECT_EQ(t[11].class_name, "Quarrow.Events.SaveEventData");
  EXPECT_EQ(t[11].library, kGame);
  EXPECT_EQ(t[13].binary, BinaryType::SystemClass);
  EXPECT_EQ(t[13].class_name, "System.Collections.Generic.Dictionary`2[[System.String, " + kMs +
                                  "],[System.Int32, " + kMs + "]]");
  EXPECT_EQ(t[24].class_name, "System.Collections.Generic.Dictionary`2[[System.String, " + kMs +
                                  "],[Quarrow.SaveItemData, " + kGame + "]]");
  EXPECT_EQ(t[26].class_name, "System.Collections.Generic.Dictionary`2[[Quarrow.AttributeType, " + kGame +
                                  "],[System.Single, " + kMs + "]]");

  // A dictionary: Version, Comparer, HashSize and, when it has entries, KeyValuePairs.
  const Object& ints = g.objects[root.values[13].object];
  // A value's object field is an index into the graph's objects, as g.root is, and not the id from
  // the stream. Following it twice leads from the root to the dictionary and on to its array of
  // pairs.
  EXPECT_EQ(ints.cls->member_names, (std::vector<std::string>{"Version", "Comparer", "HashSize", "KeyValuePairs"}));
  EXPECT_EQ(ints.cls->member_types[3].class_name,
            "System.Collections.Generic.KeyValuePair`2[[System.String, " + kMs + "],[System.Int32, " + kMs + "]][]");
  // Only a lower bound is checked: the table holds the two entries asserted below, and its exact
  // size is left to the writer.
  EXPECT_GE(ints.values[2].AsInt32(), 3);
  const Object& pairs = g.objects[ints.values[3].object];
  ASSERT_EQ(pairs.values.size(), 2u);
  const Object& pair = g.objects[pairs.values[0].object];
  EXPECT_EQ(pair.cls->member_names, (std::vector<std::string>{"key", "value"}));
  // A dictionary without entries has no storage to record.
  SaveData fresh("fresh");
  // FixData is not called on this world. Its dictionaries are still written as dictionaries, with
  // a HashSize of 0 and without the fourth member, so a reader must not count on KeyValuePairs
  // being there.
  Nrbf::Graph fresh_graph = Nrbf::Read(SaveFormat::Encode(fresh));
  const Object& empty_dict = fresh_graph.objects[fresh_graph.objects[fresh_graph.root].values[13].object];
  EXPECT_EQ(empty_dict.cls->member_names, (std::vector<std::string>{"Version", "Comparer", "HashSize"}));
  EXPECT_EQ(empty_dict.values[2].AsInt32(), 0);

  // One comparer per key type, shared by all dictionaries with that key.
  std::set<int32_t> string_comparers, enum_comparers;
  for (const Object& o : g.objects) {
    // rfind with position 0 tests whether the name begins with this text. The full name goes on
    // with the key and value types, so an equality test would match nothing.
    if (o.kind != Object::Kind::Class || o.cls->name.rfind("System.Collections.Generic.Dictionary`2", 0) != 0) continue;
    // Comparer is the second member, hence index 1. The sets collect the index of the comparer
    // object each dictionary refers to, so a set of size 1 means that all of them share a single
    // object.
    const Object& cmp = g.objects[o.values[1].object];
    (cmp.cls->name.find("EnumEqualityComparer") != std::string::npos ? enum_comparers : string_comparers)
        .insert(o.values[1].object);
  }
  EXPECT_EQ(string_comparers.size(), 1u);
  EXPECT_EQ(enum_comparers.size(), 1u);
  EXPECT_EQ(g.objects[*enum_comparers.begin()].cls->name,
            "System.Collections.Generic.EnumEqualityComparer`1[[Quarrow.AttributeType, " + kGame + "]]");
  EXPECT_EQ(g.objects[*string_comparers.begin()].cls->name,
            "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kMs + "]]");

  // Enumerations as value-type classes with value__, value types inline under negative ids.
  const Object* attribute = FindClass(g, "Quarrow.AttributeType");
  ASSERT_TRUE(attribute);
  EXPECT_EQ(attribute->cls->member_names, std::vector<std::string>{"value__"});
  EXPECT_EQ(attribute->cls->member_types[0].primitive, PrimitiveType::Int32);
  EXPECT_LT(attribute->id, 0);
  const Object* vec = FindClass(g, "Quarrow.Vector3Data");
  ASSERT_TRUE(vec);
  EXPECT_LT(vec->id, 0);
  EXPECT_EQ(vec->cls->member_names, (std::vector<std::string>{"x", "y", "z"}));

  // The order list: _items (with spare capacity as nulls), _size, _version.
  const Object* list = FindClass(g, "System.Collections.Generic.List`1[[Quarrow.SaveCharacterOrder, " + kGame + "]]");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->cls->member_names, (std::vector<std::string>{"_items", "_size", "_version"}));
  EXPECT_EQ(list->cls->member_types[0].class_name, "Quarrow.SaveCharacterOrder[]");

  // Equal strings are written once and referenced: far fewer string objects than uses of "NewBunker".
  int scene_strings = 0;
  for (const Object& o : g.objects) scene_strings += o.kind == Object::Kind::String && o.text == "NewBunker";
  EXPECT_EQ(scene_strings, 1);
}

// --- a stream made by hand, as another writer (or a later build) could write it

enum : uint8_t {
  // The byte that opens a record. Its fields follow without a length, so one field too many or too
  // few in a stream below shifts the meaning of every byte after it. This kind gives its own id
  // and then the id of an earlier record, whose class name and member list it reuses.
  kClassWithId = 1,
  kSystemClassTyped = 4,
  kClassTyped = 5,
  kString = 6,
  kBinaryArray = 7,
  kReference = 9,
  kNull = 10,
  kEnd = 11,
  kLibrary = 12,
  kNulls256 = 13,
};

// The value type is passed with its library, as in "System.Int32, " + kMs, because each type
// argument stands in its own brackets together with its library. The key type is fixed to string.
std::string DictName(const std::string& value_type) {
  return "System.Collections.Generic.Dictionary`2[[System.String, " + kMs + "],[" + value_type + "]]";
}
std::string PairName(const std::string& value_type) {
  return "System.Collections.Generic.KeyValuePair`2[[System.String, " + kMs + "],[" + value_type + "]]";
}
const std::string kComparer = "System.Collections.Generic.GenericEqualityComparer`1[[System.String, " + kMs + "]]";

// Dictionary header with four members; the caller writes Version, comparer and array ids.
// `comparer_type` is the comparer member's declared type.
void DictRecord(Bytes& b, int32_t id, const std::string& value_type, int32_t comparer, int32_t pairs,
                const std::string& comparer_type = kComparer) {
  // The declared names only describe the members. The objects behind `comparer` and `pairs` must
  // be written by the caller, before or after this record, or the references lead nowhere.
  b.U8(kSystemClassTyped).I32(id).Str(DictName(value_type)).I32(4);
  b.Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
  // One type byte per member, in the order of the names: Version and HashSize are primitives (0),
  // Comparer and KeyValuePairs are system classes (3). The next line gives the details in the same
  // order, a primitive code or a class name.
  b.U8(0).U8(3).U8(0).U8(3);
  b.U8(8).Str(comparer_type).U8(8).Str(PairName(value_type) + "[]");
  // The member values in order: Version 3, the comparer, HashSize 7, the array. Two tests check
  // that this Version 3 arrives in unique_ints.version(), so it cannot be changed here alone.
  b.I32(3).U8(kReference).I32(comparer).I32(7).U8(kReference).I32(pairs);
}

// A valid world whose unique_strings hold `uses` entries, all of them the same string of `size`
// bytes (written once, referred to from every other entry).
std::string SharedStringStream(size_t size, int uses) {
  // `uses` must be at least 1, as the first entry is written in any case and also carries the
  // metadata and the shared text that the others refer to.
  const std::string str_type = "System.String, " + kMs;
  Bytes b;
  // The header names object 1 as the root, which is the SaveData record on the next line. The last
  // two numbers are the format version, 1 and 0.
  b.U8(0).I32(1).I32(-1).I32(1).I32(0);
  b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(1).Str("unique_strings");
  b.U8(3).Str(DictName(str_type)).I32(2).U8(kReference).I32(20);
  DictRecord(b, 20, str_type, 30, 21);
  b.U8(kBinaryArray).I32(21).U8(0).I32(1).I32(uses).U8(3).Str(PairName(str_type));
  // The first pair spells out its class and members under id -5. The string objects for key and
  // value follow inline, and the value gets id 41 so that later pairs can point to it.
  b.U8(kSystemClassTyped).I32(-5).Str(PairName(str_type)).I32(2).Str("key").Str("value").U8(1).U8(1);
  b.U8(kString).I32(40).Str("k0").U8(kString).I32(41).Str(std::string(size, 'x'));
  // Entry 0 is already written, so the loop starts at 1. With 60 uses the last pair has id -64,
  // key "k59" and string id 159. Each round adds a few dozen bytes, whatever the size of the
  // shared text.
  for (int i = 1; i < uses; ++i)
    b.U8(kClassWithId).I32(-5 - i).I32(-5).U8(kString).I32(100 + i).Str("k" + std::to_string(i)).U8(kReference).I32(41);
  // The dictionary referred to object 30 long before this point, so the reader has to resolve
  // references after it has seen the objects and not as it meets them.
  b.U8(kSystemClassTyped).I32(30).Str(kComparer).I32(0).U8(kEnd);
  return b.str();
}

// The values here are checked one by one in ReadsAStreamOfAnotherWriter, and the stream also
// serves as a seed for the fuzzers. It is kept readable from start to end, while it departs from
// the game's own writer in library version, member order, missing members and forward references.
std::string ForeignStream() {
  const std::string lib = "Quarrow, Version=2.3.0.0, Culture=neutral, PublicKeyToken=null";  // a later build
  const std::string int_type = "System.Int32, " + kMs;
  const std::string char_type = "Quarrow.SaveCharacterData, " + lib;
  const std::string npc_type = "Quarrow.SaveNPCData, " + lib;
  Bytes b;
  b.U8(0).I32(1).I32(-1).I32(1).I32(0);
  b.U8(kLibrary).I32(7).Str(lib);

  // unique_ints, before the root: three pairs, the second and third reuse the first's metadata;
  // the third key refers forward to a string written at the very end.
  DictRecord(b, 20, int_type, 30, 21);
  // The array announces three pairs, and exactly three records follow. Their order in the array is
  // the order the entries must have once read.
  b.U8(kBinaryArray).I32(21).U8(0).I32(1).I32(3).U8(3).Str(PairName(int_type));
  b.U8(kSystemClassTyped).I32(-5).Str(PairName(int_type)).I32(2).Str("key").Str("value").U8(1).U8(0).U8(8);
  b.U8(kString).I32(40).Str("CurrentHouseIndex").I32(2);
  b.U8(kClassWithId).I32(-6).I32(-5).U8(kString).I32(41).Str("café_ünï").I32(7);
  b.U8(kClassWithId).I32(-7).I32(-5).U8(kReference).I32(42).I32(9);

  // The root, members reordered, several missing, one unknown.
  b.U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(10);
  b.Str("day").Str("unique_ints").Str("current_scene").Str("filename").Str("day_time").Str("weather");
  b.Str("characters").Str("removed_ids").Str("play_time").Str("npcs");
  // Ten type bytes for the ten names above. Strings (1) need no further detail, so the next lines
  // give details for the other eight only: current_scene and filename are skipped there.
  b.U8(0).U8(3).U8(1).U8(1).U8(0).U8(0).U8(3).U8(3).U8(0).U8(3);
  b.U8(8).Str(DictName(int_type)).U8(11).U8(8).Str(DictName(char_type)).Str(DictName(int_type)).U8(11);
  b.Str(DictName(npc_type));
  b.I32(7);
  // Values in the order of the names: day 5, the dictionary 20, then the scene and file name as
  // new strings 50 and 51. String 50 is referred to again by the character and by an order further
  // down.
  b.I32(5).U8(kReference).I32(20).U8(kString).I32(50).Str("NewBunker").U8(kString).I32(51).Str("player");
  // The 4 belongs to weather, a member the world state does not have. The reader must still
  // consume its four bytes by the declared type, or all members after it would be read from the
  // wrong place.
  b.F32(13.5f).I32(4).U8(kReference).I32(60).U8(kReference).I32(70).F32(100).U8(kReference).I32(80);

  // removed_ids: a dictionary that never held anything has no KeyValuePairs member.
  b.U8(kSystemClassTyped).I32(70).Str(DictName(int_type)).I32(3).Str("Version").Str("Comparer").Str("HashSize");
  b.U8(0).U8(3).U8(0).U8(8).Str(kComparer).U8(8).I32(0).U8(kReference).I32(30).I32(0);

  // characters: one entry whose record comes later, members reordered, the scene string shared.
  DictRecord(b, 60, char_type, 30, 61);
  b.U8(kBinaryArray).I32(61).U8(0).I32(1).I32(1).U8(3).Str(PairName(char_type));
  // The value's type is a class from a library (4), so its detail is a name followed by the
  // library id 7, unlike the system classes, which have a name alone.
  b.U8(kSystemClassTyped).I32(-8).Str(PairName(char_type)).I32(2).Str("key").Str("value").U8(1).U8(4);
  b.Str("Quarrow.SaveCharacterData").I32(7).U8(kString).I32(43).Str("hero").U8(kReference).I32(62);
  b.U8(kClassTyped).I32(62).Str("Quarrow.SaveCharacterData").I32(4).Str("rot").Str("pos").Str("scene").Str("id");
  b.U8(4).U8(4).U8(1).U8(1).Str("Quarrow.QuaternionData").I32(7).Str("Quarrow.Vector3Data").I32(7).I32(7);
  // Members bind by name and not by position. Written as w, x, y, z with 1, 0, 0.5, 0, this must
  // read as QuaternionData(0, 0.5, 0, 1), whose w comes last.
  b.U8(kClassTyped).I32(-9).Str("Quarrow.QuaternionData").I32(4).Str("w").Str("x").Str("y").Str("z");
  b.U8(0).U8(0).U8(0).U8(0).U8(11).U8(11).U8(11).U8(11).I32(7).F32(1).F32(0).F32(0.5f).F32(0);
  b.U8(kClassTyped).I32(-10).Str("Quarrow.Vector3Data").I32(3).Str("x").Str("y").Str("z");
  b.U8(0).U8(0).U8(0).U8(11).U8(11).U8(11).I32(7).F32(1.5f).F32(-2).F32(3);
  // The scene refers to the root's string 50, and the id is null, which must read as the empty
  // string.
  b.U8(kReference).I32(50).U8(kNull);

  // npcs: a trader whose order list holds nulls, singly and as a run, past and within _size.
  DictRecord(b, 80, npc_type, 30, 81);
  b.U8(kBinaryArray).I32(81).U8(0).I32(1).I32(1).U8(3).Str(PairName(npc_type));
  b.U8(kSystemClassTyped).I32(-11).Str(PairName(npc_type)).I32(2).Str("key").Str("value").U8(1).U8(4);
  b.Str("Quarrow.SaveNPCData").I32(7).U8(kString).I32(44).Str("trader").U8(kReference).I32(82);
  const std::string list = "System.Collections.Generic.List`1[[Quarrow.SaveCharacterOrder, " + lib + "]]";
  b.U8(kClassTyped).I32(82).Str("Quarrow.SaveNPCData").I32(2).Str("id").Str("orders").U8(1).U8(3).Str(list).I32(7);
  b.U8(kString).I32(45).Str("merchant").U8(kReference).I32(83);
  b.U8(kSystemClassTyped).I32(83).Str(list).I32(3).Str("_items").Str("_size").Str("_version");
  b.U8(4).U8(0).U8(0).Str("Quarrow.SaveCharacterOrder[]").I32(7).U8(8).U8(8);
  // _size is 3 while the array has 8 slots, so only the first three slots belong to the list and
  // the rest is spare room.
  b.U8(kReference).I32(84).I32(3).I32(5);
  b.U8(kBinaryArray).I32(84).U8(0).I32(1).I32(8).U8(4).Str("Quarrow.SaveCharacterOrder").I32(7);
  // The slots are order 85, a null, order 86 and a run of five nulls, which makes 1 + 1 + 1 + 5 =
  // 8. Within _size lie 85, null and 86. The null is dropped, so the trader ends with two orders.
  b.U8(kReference).I32(85).U8(kNull).U8(kReference).I32(86).U8(kNulls256).U8(5);
  b.U8(kClassTyped).I32(85).Str("Quarrow.SaveCharacterOrder").I32(3).Str("action").Str("target").Str("auto");
  b.U8(1).U8(1).U8(0).U8(1).I32(7).U8(kString).I32(46).Str("build").U8(kReference).I32(50).U8(1);
  // A null action and an empty target string are different records, and the action must read as an
  // empty string all the same.
  b.U8(kClassWithId).I32(86).I32(85).U8(kNull).U8(kString).I32(47).Str("").U8(0);

  // Objects referred to before they appear: the shared comparer and a key string.
  b.U8(kSystemClassTyped).I32(30).Str(kComparer).I32(0);
  b.U8(kString).I32(42).Str("late key");
  b.U8(kEnd);
  return b.str();
}

TEST(SaveFormat, ReadsAStreamOfAnotherWriter) {
  std::string error;
  auto w = SaveFormat::Decode(ForeignStream(), error);
  ASSERT_TRUE(w) << error;
  // Decode leaves members that the stream lacks as they are, and FixData then makes the missing
  // objects, so it has to run before event_data and quest_data are checked.
  w->FixData();
  EXPECT_EQ(w->day, 5);
  EXPECT_EQ(w->day_time, 13.5f);
  EXPECT_EQ(w->play_time, 100.0f);
  EXPECT_EQ(w->filename, "player");
  EXPECT_EQ(w->current_scene, "NewBunker");
  EXPECT_EQ(w->master_volume, 1.0f);  // missing: the fresh value
  EXPECT_EQ(w->version, "");
  ASSERT_TRUE(w->event_data);  // missing: made by FixData
  ASSERT_TRUE(w->quest_data);
  EXPECT_TRUE(w->hidden_ids.empty());
  EXPECT_TRUE(w->removed_ids.empty());

  std::vector<std::pair<std::string, int>> ints;
  for (const auto& [k, v] : w->unique_ints) ints.emplace_back(k, v);
  // The second key checks text outside ASCII, and the third that a key written after the
  // dictionary is found and still keeps its place as the last entry.
  EXPECT_EQ(ints, (std::vector<std::pair<std::string, int>>{{"CurrentHouseIndex", 2}, {"café_ünï", 7}, {"late key", 9}}));
  EXPECT_EQ(w->unique_ints.version(), 3);

  ASSERT_TRUE(w->HasCharacter("hero"));
  auto hero = w->GetCharacter("hero");
  EXPECT_EQ(hero->scene, "NewBunker");
  EXPECT_EQ(hero->id, "");
  EXPECT_EQ(hero->pos, (Vector3Data{1.5f, -2, 3}));
  EXPECT_EQ(hero->rot, (QuaternionData{0, 0.5f, 0, 1}));
  EXPECT_FALSE(hero->spawned);

  ASSERT_TRUE(w->HasNPC("trader"));
  auto trader = w->GetNPC("trader");
  EXPECT_EQ(trader->id, "merchant");
  ASSERT_EQ(trader->orders.size(), 2u);
  EXPECT_EQ(trader->orders[0].action, "build");
  EXPECT_EQ(trader->orders[0].target, "NewBunker");
  EXPECT_TRUE(trader->orders[0].auto_);
  EXPECT_EQ(trader->orders[1].action, "");
  EXPECT_FALSE(trader->orders[1].auto_);
}

TEST(SaveFormat, AnObjectHeldTwiceIsOneRecord) {
  // Two characters refer to one record, as a writer that keeps object identity writes them; two
  // dictionaries refer to one dictionary object, and each gets the entries.
  const std::string char_type = "Quarrow.SaveCharacterData, " + kGame;
  const std::string int_type = "System.Int32, " + kMs;
  Bytes b;
  b.U8(0).I32(1).I32(-1).I32(1).I32(0);
  b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(3);
  b.Str("characters").Str("removed_ids").Str("hidden_ids").U8(3).U8(3).U8(3);
  b.Str(DictName(char_type)).Str(DictName(int_type)).Str(DictName(int_type)).I32(2);
  // removed_ids and hidden_ids both refer to object 70, and the characters dictionary is object
  // 60.
  b.U8(kReference).I32(60).U8(kReference).I32(70).U8(kReference).I32(70);
  DictRecord(b, 60, char_type, 30, 61);
  b.U8(kBinaryArray).I32(61).U8(0).I32(1).I32(2).U8(3).Str(PairName(char_type));
  b.U8(kSystemClassTyped).I32(-8).Str(PairName(char_type)).I32(2).Str("key").Str("value").U8(1).U8(4);
  b.Str("Quarrow.SaveCharacterData").I32(2).U8(kString).I32(43).Str("hero").U8(kReference).I32(62);
  b.U8(kClassWithId).I32(-9).I32(-8).U8(kString).I32(44).Str("twin").U8(kReference).I32(62);
  b.U8(kClassTyped).I32(62).Str("Quarrow.SaveCharacterData").I32(1).Str("id").U8(1).I32(2).U8(kString).I32(45).Str("raider");
  DictRecord(b, 70, int_type, 30, 71);
  b.U8(kBinaryArray).I32(71).U8(0).I32(1).I32(1).U8(3).Str(PairName(int_type));
  b.U8(kSystemClassTyped).I32(-10).Str(PairName(int_type)).I32(2).Str("key").Str("value").U8(1).U8(0).U8(8);
  b.U8(kString).I32(46).Str("rock_01").I32(1);
  b.U8(kSystemClassTyped).I32(30).Str(kComparer).I32(0).U8(kEnd);
  std::string error;
  auto w = SaveFormat::Decode(b.str(), error);
  ASSERT_TRUE(w) << error;
  ASSERT_TRUE(w->HasCharacter("hero") && w->HasCharacter("twin"));
  // This compares the returned pointers and not the contents: both names must lead to the same
  // record, so a change made through one is seen through the other.
  EXPECT_EQ(w->GetCharacter("hero"), w->GetCharacter("twin"));
  EXPECT_EQ(w->GetCharacter("hero")->id, "raider");
  // Here the two worlds' dictionaries are apart: each received the entry from the one object in
  // the stream.
  EXPECT_TRUE(w->IsObjectRemoved("rock_01"));
  EXPECT_TRUE(w->IsObjectHidden("rock_01"));
}

// --- damaged and hostile bytes

TEST(SaveFormat, EveryTruncationIsRefused) {
  // The world is kept small because every prefix is decoded from its beginning, which makes the
  // work grow with the square of the length. It still holds an order list, an attribute, a
  // building and an inventory, so cuts fall inside many kinds of record.
  SaveData w("t");
  w.FixData();
  w.current_scene = "NewBunker";
  w.GetColonist("c")->orders.push_back({"a", "b", {1, 2, 3}, true});
  w.GetColonist("c")->SetAttributeValue(AttributeType::Thirst, 3);
  w.GetBuilding("b")->id = "tent";
  w.GetGlobalInventory()->AddItem("wood", 3);
  std::string bytes = SaveFormat::Encode(w);
  // Starts with the empty input and ends with the stream less its last byte, so even a file that
  // lacks only its end must be refused.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::string error;
    EXPECT_FALSE(SaveFormat::Decode(std::string_view(bytes).substr(0, n), error)) << "prefix of " << n;
    EXPECT_FALSE(error.empty());
  }
  std::string error;
  // The control: the whole stream reads, so the refusals above come from the cut and not from the
  // world itself.
  EXPECT_TRUE(SaveFormat::Decode(bytes, error)) << error;
}

TEST(SaveFormat, HostileStreamsAreRefusedWithAReason) {
  auto header = [](int32_t root = 1) {
    Bytes b;
    b.U8(0).I32(root).I32(-1).I32(1).I32(0);
    return b;
  };
  // Stops after the member count. The caller goes on with the names, the type bytes, their
  // details, the library id 2 and the values. With a count of 0 only the library id is left to
  // write.
  auto root_start = [](Bytes& b, int32_t members) {
    b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(members);
  };
  struct Case {
    const char* what;
    std::string bytes;
    // A part of the expected message. It ties each case to the check it is meant for, since a
    // stream refused for some other flaw would otherwise pass unnoticed.
    const char* reason;
  };
  std::vector<Case> cases;
  {
    Bytes b;
    b.Raw("garbage, not a stream at all");
    cases.push_back({"garbage", b.str(), "header"});
  }
  {
    Bytes b;
    b.U8(0).I32(1).I32(-1).I32(2).I32(0).U8(kEnd);
    cases.push_back({"another version", b.str(), "version"});
  }
  {
    Bytes b = header();
    // The five length bytes carry seven bits each, lowest first, and make 0x7FFFFFFF, about 2 GiB,
    // while three bytes of text follow.
    b.U8(kString).I32(1).U8(0xFF).U8(0xFF).U8(0xFF).U8(0xFF).U8(0x07).Raw("abc");
    cases.push_back({"string longer than the file", b.str(), "ends early"});
  }
  {
    Bytes b = header();
    // The count is compared with what the file could hold before any name is read. Nothing follows
    // it here, and the reason must still be the count, not an early end.
    root_start(b, 0x7FFFFFF0);
    cases.push_back({"member count beyond the file", b.str(), "member count"});
  }
  {
    Bytes b = header();
    // The run of nulls takes five bytes and covers all 2,147,483,647 elements, so no element is
    // missing. The reader has to refuse the number itself.
    b.U8(16).I32(5).I32(0x7FFFFFFF).U8(14).I32(0x7FFFFFFF).U8(kEnd);
    cases.push_back({"a huge array of nulls", b.str(), "more elements"});
  }
  {
    Bytes b = header();
    // Each array has one element, and the next array record stands in its place, so 200 records
    // make 200 levels. The stream has no end record either, but the depth must be noticed first.
    for (int i = 0; i < 200; ++i) b.U8(16).I32(100 + i).I32(1);
    cases.push_back({"arrays nested without end", b.str(), "nest too deeply"});
  }
  {
    Bytes b = header();
    b.U8(kString).I32(1).Str("a").U8(kString).I32(1).Str("b").U8(kEnd);
    cases.push_back({"two objects with one id", b.str(), "appears twice"});
  }
  {
    Bytes b = header();
    root_start(b, 1);
    b.Str("filename").U8(1).I32(2).U8(kReference).I32(99).U8(kEnd);
    cases.push_back({"a reference to nothing", b.str(), "not in the stream"});
  }
  {
    // The header asks for object 42, while the only object written has id 1.
    Bytes b = header(42);
    root_start(b, 0);
    b.I32(2).U8(kEnd);
    cases.push_back({"no root", b.str(), "root object 42"});
  }
  {
    Bytes b = header();
    b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("System.Diagnostics.Process").I32(0).I32(2).U8(kEnd);
    cases.push_back({"a class outside the world state", b.str(), "unknown class"});
  }
  {
    Bytes b = header();
    // The class itself is one the reader knows, so this passes the check that stops the previous
    // case and must fail on being the root.
    b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveZoneData").I32(0).I32(2).U8(kEnd);
    cases.push_back({"a root of another class", b.str(), "root object is not"});
  }
  {
    Bytes b = header();
    root_start(b, 1);
    // The value 3.0 would fit an integer, but the declared type alone decides: nothing is
    // converted.
    b.Str("day").U8(0).U8(11).I32(2).F32(3).U8(kEnd);
    cases.push_back({"day as a float", b.str(), "member day of Quarrow.SaveData is not a Int32"});
  }
  {
    Bytes b = header();
    root_start(b, 1);
    // The member is declared as any object (2), which a string may satisfy, so the declaration
    // cannot be refused. The value carries its own type, an integer 5, and is what has to be
    // caught.
    b.Str("filename").U8(2).I32(2).U8(8).U8(8).I32(5).U8(kEnd);
    cases.push_back({"a number for a string", b.str(), "filename of Quarrow.SaveData is not a string"});
  }
  {
    Bytes b = header();
    root_start(b, 1);
    // A reference from the root back to itself: the reader must judge the object by its class and
    // not follow the circle.
    b.Str("zones").U8(2).I32(2).U8(kReference).I32(1).U8(kEnd);
    cases.push_back({"the root as its own dictionary", b.str(), "zones"});
  }
  {
    Bytes b = header();
    root_start(b, 1);
    // Two halves of one 64-bit number, the low one first: together 0x3FFFFFFFFFFFFFFF, so the two
    // top bits that hold the kind are clear and the ticks are as large as 62 bits allow, beyond
    // DateTime::kMaxTicks.
    b.Str("last_save").U8(0).U8(13).I32(2).I32(-1).I32(0x3FFFFFFF).U8(kEnd);
    cases.push_back({"a date past the last day", b.str(), "valid date"});
  }
  {
    Bytes b = header();
    root_start(b, 2);
    b.Str("day").Str("day").U8(0).U8(0).U8(8).U8(8).I32(2).I32(1).I32(2).U8(kEnd);
    cases.push_back({"a member named twice", b.str(), "twice"});
  }
  {
    const std::string int_type = "System.Int32, " + kMs;
    Bytes b = header();
    root_start(b, 1);
    b.Str("unique_ints").U8(3).Str(DictName(int_type)).I32(2).U8(kReference).I32(20);
    DictRecord(b, 20, int_type, 30, 21);
    b.U8(kBinaryArray).I32(21).U8(0).I32(1).I32(2).U8(3).Str(PairName(int_type));
    b.U8(kSystemClassTyped).I32(-5).Str(PairName(int_type)).I32(2).Str("key").Str("value").U8(1).U8(0).U8(8);
    b.U8(kString).I32(40).Str("k").I32(1);
    // The second pair refers to the first one's key string, so the keys are equal without being
    // written twice. Neither value may win silently.
    b.U8(kClassWithId).I32(-6).I32(-5).U8(kReference).I32(40).I32(2);
    b.U8(kSystemClassTyped).I32(30).Str(kComparer).I32(0).U8(kEnd);
    cases.push_back({"a key twice", b.str(), "key twice"});
  }
  {
    Bytes b = header();
    b.U8(kClassWithId).I32(1).I32(77).U8(kEnd);
    cases.push_back({"metadata that was never written", b.str(), "metadata 77"});
  }
  {
    Bytes b = header();
    root_start(b, 0);
    b.I32(2);
    cases.push_back({"no message end", b.str(), "ends early"});
  }

  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(SaveFormat::Decode(c.bytes, error)) << c.what;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

TEST(SaveFormat, SharedObjectsCannotMultiplyTheWork) {
  // One string of 64 KiB referenced from 100,000 dictionary entries: small on disk, 6.4 GB if
  // every reference were copied.
  const std::string str_type = "System.String, " + kMs;
  const int entries = 100000;
  Bytes b;
  b.U8(0).I32(1).I32(-1).I32(1).I32(0);
  b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(1).Str("unique_strings");
  b.U8(3).Str(DictName(str_type)).I32(2).U8(kReference).I32(20);
  DictRecord(b, 20, str_type, 30, 21);
  b.U8(kBinaryArray).I32(21).U8(0).I32(1).I32(entries).U8(3).Str(PairName(str_type));
  b.U8(kSystemClassTyped).I32(-5).Str(PairName(str_type)).I32(2).Str("key").Str("value").U8(1).U8(1);
  b.U8(kString).I32(40).Str("k0").U8(kString).I32(41).Str(std::string(65536, 'x'));
  // Together these lines give the same bytes as SharedStringStream(65536, entries) would, so a
  // change to the layout there belongs here as well.
  for (int i = 1; i < entries; ++i)
    b.U8(kClassWithId).I32(-5 - i).I32(-5).U8(kString).I32(100 + i).Str("k" + std::to_string(i)).U8(kReference).I32(41);
  b.U8(kSystemClassTyped).I32(30).Str(kComparer).I32(0).U8(kEnd);
  std::string error;
  EXPECT_FALSE(SaveFormat::Decode(b.str(), error));
  EXPECT_NE(error.find("shared more often"), std::string::npos) << error;
}

TEST(SaveFormat, AWorldIsReadOnlyUpToABoundedSize) {
  // Each entry holds its own copy of a shared string: 60 copies of 8 MiB would take 480 MiB from
  // a file of 8 MiB, well within the file limit. 60 copies of 1 MiB are a world like any other.
  struct Case {
    size_t size;
    int uses;
    bool reads;
  };
  for (const Case& c : {Case{8 << 20, 60, false}, Case{1 << 20, 60, true}}) {
    std::string bytes = SharedStringStream(c.size, c.uses);
    // Makes sure that the refusal below is about the size once read and not about the file limit.
    ASSERT_LT(bytes.size(), SaveSystem::kMaxFileSize);
    std::string error;
    auto w = SaveFormat::Decode(bytes, error);
    if (!c.reads) {
      EXPECT_FALSE(w) << c.size;
      EXPECT_NE(error.find("more than 256 MiB once read"), std::string::npos) << error;
      EXPECT_NE(error.find("shared more often"), std::string::npos) << error;
      continue;
    }
    ASSERT_TRUE(w) << error;
    ASSERT_EQ(w->unique_strings.size(), static_cast<size_t>(c.uses));
    // Keys run from k0, so k59 is the last of 60 entries, and its text must have come through the
    // reference complete.
    EXPECT_EQ(w->GetCustomString("k59"), std::string(c.size, 'x'));
  }
}

TEST(SaveFormat, ACollectionSharedByManyRecordsIsReadOnlyUpToABoundedSize) {
  // 2,000 colonists whose experience is one dictionary of 100 entries under keys of 1,000
  // characters: a file of 200 KB, 400 MB once read.
  const int colonists = 2000, entries = 100;
  // The number comes first and makes each key different. Equal keys would be refused as duplicates
  // before the size came into play.
  auto key = [](int i) { return std::to_string(i) + std::string(1000, 'x'); };
  const std::string colonist_type = "Quarrow.SaveColonistData, " + kGame;
  const std::string single_type = "System.Single, " + kMs;
  Bytes b;
  b.U8(0).I32(1).I32(-1).I32(1).I32(0);
  b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(1).Str("colonists");
  b.U8(3).Str(DictName(colonist_type)).I32(2).U8(kReference).I32(20);
  DictRecord(b, 20, colonist_type, 30, 21);
  b.U8(kBinaryArray).I32(21).U8(0).I32(1).I32(colonists).U8(3).Str(PairName(colonist_type));
  // Every object needs an id of its own, or the stream fails as one with a repeated id. Pairs take
  // -5 to -2004, colonists 1000 to 2999, their keys 100000 to 101999, and the experience entries
  // -100000 to -100099 and 200000 to 200099.
  for (int i = 0; i < colonists; ++i) {
    if (i == 0)
      b.U8(kSystemClassTyped).I32(-5).Str(PairName(colonist_type)).I32(2).Str("key").Str("value").U8(1).U8(4)
          .Str("Quarrow.SaveColonistData").I32(2);
    else
      b.U8(kClassWithId).I32(-5 - i).I32(-5);
    b.U8(kString).I32(100000 + i).Str("c" + std::to_string(i)).U8(kReference).I32(1000 + i);
  }
  b.U8(kClassTyped).I32(1000).Str("Quarrow.SaveColonistData").I32(1).Str("xps").U8(3).Str(DictName(single_type)).I32(2);
  b.U8(kReference).I32(50);
  // Each further colonist costs 14 bytes: a record that reuses the first one's class and a
  // reference to dictionary 50. Every one of them gets its own copy of the entries when read,
  // which is what multiplies the size.
  for (int i = 1; i < colonists; ++i) b.U8(kClassWithId).I32(1000 + i).I32(1000).U8(kReference).I32(50);
  DictRecord(b, 50, single_type, 30, 51);
  b.U8(kBinaryArray).I32(51).U8(0).I32(1).I32(entries).U8(3).Str(PairName(single_type));
  b.U8(kSystemClassTyped).I32(-100000).Str(PairName(single_type)).I32(2).Str("key").Str("value").U8(1).U8(0).U8(11);
  b.U8(kString).I32(200000).Str(key(0)).F32(1);
  for (int i = 1; i < entries; ++i)
    b.U8(kClassWithId).I32(-100000 - i).I32(-100000).U8(kString).I32(200000 + i).Str(key(i)).F32(1);
  b.U8(kSystemClassTyped).I32(30).Str(kComparer).I32(0).U8(kEnd);
  // Keeps the input honest: the refusal only says something about sharing while the file itself
  // stays small.
  ASSERT_LT(b.size(), 250'000u);
  std::string error;
  EXPECT_FALSE(SaveFormat::Decode(b.str(), error));
  EXPECT_NE(error.find("shared more often"), std::string::npos) << error;
}

// Another writer may give a dictionary any key comparer: a string comparer that compares by
// ordinal, by culture, its run time's own. The comparer does not change the entries.
TEST(SaveFormat, DictionariesReadWhateverTheirComparer) {
  const std::string int_type = "System.Int32, " + kMs;
  // The dictionary declares its comparer by the interface, so the object behind it may be any of
  // the classes in the cases below.
  const std::string declared = "System.Collections.Generic.IEqualityComparer`1[[System.String, " + kMs + "]]";
  struct Case {
    const char* what;
    std::function<void(Bytes&)> comparer;  // the comparer object, id 30
  };
  const Case cases[] = {
      {"ordinal",
       [](Bytes& b) { b.U8(kSystemClassTyped).I32(30).Str("System.OrdinalComparer").I32(1).Str("_ignoreCase").U8(0).U8(1).U8(0); }},
      {"ordinal, untyped",
       [](Bytes& b) { b.U8(2).I32(30).Str("System.OrdinalComparer").I32(1).Str("_ignoreCase").U8(8).U8(1).U8(1); }},
      {"a newer run time's default",
       [](Bytes& b) { b.U8(kSystemClassTyped).I32(30).Str("System.Collections.Generic.NonRandomizedStringEqualityComparer").I32(0); }},
      {"by object", [](Bytes& b) {
         b.U8(kSystemClassTyped).I32(30).Str("System.Collections.Generic.ObjectEqualityComparer`1[[System.String, " + kMs + "]]").I32(0);
       }},
  };
  for (const Case& c : cases) {
    Bytes b;
    b.U8(0).I32(1).I32(-1).I32(1).I32(0);
    b.U8(kLibrary).I32(2).Str(kGame).U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(1).Str("unique_ints");
    b.U8(3).Str(DictName(int_type)).I32(2).U8(kReference).I32(20);
    DictRecord(b, 20, int_type, 30, 21, declared);
    b.U8(kBinaryArray).I32(21).U8(0).I32(1).I32(2).U8(3).Str(PairName(int_type));
    b.U8(kSystemClassTyped).I32(-5).Str(PairName(int_type)).I32(2).Str("key").Str("value").U8(1).U8(0).U8(8);
    b.U8(kString).I32(40).Str("CurrentHouseIndex").I32(4);
    b.U8(kClassWithId).I32(-6).I32(-5).U8(kString).I32(41).Str("current").I32(-1);
    // The case writes object 30 in the place where the other streams put the default comparer.
    // Everything before it is the same in all cases, so a difference in the result can only come
    // from the comparer.
    c.comparer(b);
    b.U8(kEnd);
    std::string error;
    auto w = SaveFormat::Decode(b.str(), error);
    ASSERT_TRUE(w) << c.what << ": " << error;
    EXPECT_EQ(w->GetCustomInt("CurrentHouseIndex"), 4) << c.what;
    EXPECT_EQ(w->GetCustomInt("current"), -1) << c.what;
    EXPECT_EQ(w->unique_ints.version(), 3) << c.what;
  }
  // A comparer's name admits only the comparer: other classes stay refused.
  EXPECT_TRUE(SaveFormat::IsKnownClass("System.OrdinalComparer"));
  EXPECT_TRUE(SaveFormat::IsKnownClass("System.CultureAwareComparer"));
  EXPECT_FALSE(SaveFormat::IsKnownClass("System.Globalization.CompareInfo"));
  // The word Comparer inside a type argument is not enough: the name as a whole has to be a
  // comparer's.
  EXPECT_FALSE(SaveFormat::IsKnownClass("System.Collections.Generic.List`1[[System.Collections.Comparer]]"));
}

#ifdef QUARROW_ALLOCATION_HOOKS
// The hooks see every allocation of the process, on any thread, hence the atomics. This flag
// limits the counting to the time in which the measured function runs.
std::atomic<bool> watching{false};
std::atomic<size_t> largest{0};
// Bytes allocated and not yet freed since watching started, and the most of them at once.
std::atomic<int64_t> live{0};
std::atomic<int64_t> most_live{0};

// Works on atomics alone, since an allocation made in here would enter the hook again.
void OnMalloc(const volatile void*, size_t size) {
  if (!watching.load(std::memory_order_relaxed)) return;
  size_t seen = largest.load(std::memory_order_relaxed);
  // A failed exchange loads the current value into `seen`, so the loop ends either when this size
  // is stored or when another thread has stored one at least as large.
  while (size > seen && !largest.compare_exchange_weak(seen, size)) {
  }
  // fetch_add returns the value from before the addition, so the size is added once more: with 100
  // bytes live and 50 requested, `now` is 150.
  int64_t now = live.fetch_add(static_cast<int64_t>(size)) + static_cast<int64_t>(size);
  int64_t most = most_live.load(std::memory_order_relaxed);
  while (now > most && !most_live.compare_exchange_weak(most, now)) {
  }
}
void OnFree(const volatile void* p) {
  // A block allocated before watching began is subtracted too, although it was never added, so the
  // count can fall below zero. The signed type allows for that.
  if (watching.load(std::memory_order_relaxed)) live.fetch_sub(static_cast<int64_t>(__sanitizer_get_allocated_size(p)));
}

// The largest single allocation that `f` makes.
size_t LargestAllocation(const std::function<void()>& f) {
  // The static makes this run on the first call only, so the hooks are installed once however many
  // functions are measured.
  static const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
  EXPECT_NE(installed, 0);
  // The counters are cleared while the hooks still ignore allocations, and watching is switched on
  // last, so that only what `f` does is counted. The counters are shared, so measurements cannot
  // be nested or run side by side.
  largest = 0;
  live = 0;
  most_live = 0;
  watching = true;
  f();
  watching = false;
  return largest;
}

// The most memory that `f` holds at any one time (freeing what it had before counts as less).
int64_t PeakMemory(const std::function<void()>& f) {
  // Runs `f` once and ignores the largest block. The same run has left its peak in most_live,
  // which is read before another measurement clears it.
  LargestAllocation(f);
  return most_live;
}
#endif

// A file of 8 MiB that names one text of 8 MiB from 60 places is refused before any of the
// copies it asks for are made, not after a world's worth of them.
TEST(SaveFormat, AWorldTooLargeIsRefusedBeforeItsMemoryIsTaken) {
#ifndef QUARROW_ALLOCATION_HOOKS
  GTEST_SKIP() << "needs the sanitizer's allocation hooks";
#else
  for (const auto& [size, uses] : {std::pair{size_t{8} << 20, 60}, std::pair{size_t{1} << 20, 600}}) {
    // Built before the measurement starts, so the input itself does not count towards the peak.
    // The second stream asks for 600 copies of 1 MiB, again far over the 256 MiB limit, from a
    // much smaller file.
    const std::string bytes = SharedStringStream(size, uses);
    std::string error;
    int64_t peak = PeakMemory([&] { EXPECT_FALSE(SaveFormat::Decode(bytes, error)); });
    EXPECT_NE(error.find("shared more often"), std::string::npos) << error;
    // For the 8 MiB file this allows about 32 MiB, room for the raw bytes and the parsed strings
    // but not for the 480 MiB of copies.
    EXPECT_LE(peak, static_cast<int64_t>(4 * bytes.size())) << size << " x " << uses;
  }
#endif
}

TEST(SaveFormat, CountsThatTheFileClaimsReserveNothing) {
#ifndef QUARROW_ALLOCATION_HOOKS
  GTEST_SKIP() << "needs the sanitizer's allocation hooks";
#else
  // A text of 1 MiB first, so that each count below is within every bound the reader checks.
  auto start = [] {
    Bytes b;
    b.U8(0).I32(1).I32(-1).I32(1).I32(0).U8(kLibrary).I32(2).Str(kGame);
    b.U8(kString).I32(9).Str(std::string(1 << 20, 'x'));
    return b;
  };
  struct Case {
    const char* what;
    std::string bytes;
  };
  std::vector<Case> cases;
  {
    Bytes b = start();
    // The stream ends after two of the two million elements, so room may only be taken as elements
    // arrive.
    b.U8(16).I32(5).I32(2'000'000).U8(kNull).U8(kNull);
    cases.push_back({"an array of two million elements that holds two", b.str()});
  }
  {
    Bytes b = start();
    // The run and the single null add up to exactly 2,000,000, so the array is complete. The
    // stream is refused all the same, because it has no object 1 to be the root.
    b.U8(16).I32(5).I32(2'000'000).U8(14).I32(1'999'999).U8(kNull).U8(kEnd);
    cases.push_back({"an array of two million nulls in one run", b.str()});
  }
  {
    Bytes b = start();
    // Ends in the middle of the names, after two of the million it announced.
    b.U8(kClassTyped).I32(1).Str("Quarrow.SaveData").I32(1'000'000).Str("day").Str("night");
    cases.push_back({"a class of a million members that names two", b.str()});
  }
  for (const Case& c : cases) {
    std::string error;
    size_t peak = LargestAllocation([&] { EXPECT_FALSE(SaveFormat::Decode(c.bytes, error)) << c.what; });
    EXPECT_FALSE(error.empty()) << c.what;
    // The limit is a little over 2 MiB. Reserving two million elements at eight bytes each would
    // take 16 MB at once and fail here, as would room for a million names.
    EXPECT_LE(peak, 2 * c.bytes.size()) << c.what << ": " << error;
  }
#endif
}

TEST(SaveFormat, InvalidUtf8ReadsAsReplacementCharacters) {
  SaveData w("u");
  w.FixData();
  // A marker that can be found in the encoded bytes. Its letters are overwritten in place, so the
  // length written before the string stays right and only the text is damaged.
  w.current_scene = "MARK";
  std::string bytes = SaveFormat::Encode(w);
  size_t at = bytes.find("MARK");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 1] = static_cast<char>(0xC3);  // a lead byte followed by a non-continuation
  bytes[at + 3] = static_cast<char>(0xFF);
  std::string error;
  auto back = SaveFormat::Decode(bytes, error);
  ASSERT_TRUE(back) << error;
  // The lead byte is replaced alone and does not swallow the R after it: M, a replacement
  // character, R, another replacement character.
  EXPECT_EQ(back->current_scene, "M\xEF\xBF\xBDR\xEF\xBF\xBD");
  EXPECT_NO_THROW(SaveDataToJson(*back).dump());
}

TEST(SaveFormat, TypeNamesCompareWithoutLibraries) {
  EXPECT_EQ(SaveFormat::NormalizeTypeName("System.Collections.Generic.Dictionary`2[[System.String, " + kMs +
                                          "],[Quarrow.SaveItemData, Quarrow, Version=9.0.0.0]]"),
            "System.Collections.Generic.Dictionary`2[[System.String],[Quarrow.SaveItemData]]");
  // The array suffix is part of the type and stays, while library names and versions go.
  EXPECT_EQ(SaveFormat::NormalizeTypeName("Quarrow.SaveCharacterOrder[]"), "Quarrow.SaveCharacterOrder[]");
  // Both libraries differ from those the game writes, and the type is still known, which lets
  // saves from other versions and run times be read.
  EXPECT_TRUE(SaveFormat::IsKnownClass(
      "System.Collections.Generic.KeyValuePair`2[[Quarrow.AttributeType, Quarrow, Version=2.0.0.0, Culture=neutral, "
      "PublicKeyToken=null],[System.Single, System.Private.CoreLib, Version=8.0.0.0]]"));
  // Every type argument has to be known as well: a dictionary of plain objects could otherwise
  // bring in any class as a value.
  EXPECT_FALSE(SaveFormat::IsKnownClass("System.Collections.Generic.Dictionary`2[[System.String],[System.Object]]"));
  EXPECT_FALSE(SaveFormat::IsKnownClass("Quarrow.SaveData[[[[[[[["));
  // A name can come from the file and be of any length, so a hundred thousand open brackets must
  // end in a plain refusal and not in a call for each level until the stack runs out.
  EXPECT_FALSE(SaveFormat::IsKnownClass(std::string(100000, '[')));
}

}  // namespace
}  // namespace Quarrow

namespace Quarrow {
namespace {

// Not a check: writes the fuzzers' seed corpus when asked to (scripts/test.sh does).
TEST(SaveFuzzCorpus, WritesSeeds) {
  // Unset and empty count alike, and the test is then skipped, so an ordinary run writes no files.
  const char* dir = std::getenv("QUARROW_FUZZ_CORPUS");
  if (!dir || !*dir) GTEST_SKIP() << "set QUARROW_FUZZ_CORPUS to a folder to write the seed corpus";
  ASSERT_TRUE(engine::CreateDirectories(dir));
  SaveData fresh("player");
  fresh.FixData();
  SaveData small("small");
  small.FixData();
  small.GetColonist("c")->orders.push_back({"a", "b", {1, 2, 3}, true});
  small.GetColonist("c")->SetAttributeValue(AttributeType::Thirst, 3);
  small.GetGlobalInventory()->AddItem("wood", 3);
  const std::pair<const char*, std::string> seeds[] = {
      {"fresh", SaveFormat::Encode(fresh)},
      {"small", SaveFormat::Encode(small)},
      {"populated", SaveFormat::Encode(*MakePopulatedWorld())},
      {"foreign", ForeignStream()},
  };
  // Each seed becomes one file, such as seed_fresh. Three come from the game's writer; the foreign
  // one adds record forms taken from the stream made by hand.
  for (const auto& [name, bytes] : seeds)
    EXPECT_TRUE(engine::WriteFileAtomic(std::string(dir) + "/seed_" + name, bytes)) << name;
}

}  // namespace
}  // namespace Quarrow

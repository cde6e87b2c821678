/*
 * Ties lanterns into content loading, object creation and the scene start, with the save's loose
 * strings as their lasting store. Create instantiates a definition's template and writes a JSON
 * record under the new object's unique id. At a later scene start RecordsOf parses those strings
 * into the world's LanternRecords map, and Spawn rebuilds an object from a record under its old
 * id. Definitions must be loaded before that, since Spawn looks them up by the record's content
 * id.
 */
#include "lantern_kind.h"

#include "colony/content/ItemData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/SceneNav.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/World.h"

namespace Quarrow::Testing {

ENGINE_REGISTER_TYPE(LanternData, "LanternData");
ENGINE_REGISTER_TYPE(Lantern, "Lantern");

Registry<LanternData> LanternData::lantern_list;

void LanternData::Load(const std::string& folder) { FillRegistry(lantern_list, folder); }

namespace {

constexpr SubValue<std::string> kRecord{"lantern"};

// The records as the world state holds them now: a file may hold anything, and what does not read
// as a record is no lantern.
RecordMap<LanternRecord>* RecordsOf(SaveData& save) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  RecordMap<LanternRecord>& records = world->Resource<LanternRecords>().records;
  // The map is rebuilt from the save on each call, so a record no longer in the save doesn't
  // linger here.
  records.Clear();
  const std::string suffix = std::string("_") + kRecord.tag();
  for (const auto& [key, text] : save.unique_strings) {
    // The key must be longer than the suffix, so that some uid is left: "ab12_lantern" gives
    // "ab12", while a bare "_lantern" is skipped.
    if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
    auto record = std::make_shared<LanternRecord>();
    const engine::Json json = engine::ParseJsonLimited(text, "lantern record " + key);
    if (!json.is_discarded() && engine::FromJson(*record, json, "lantern record " + key))
      records.Set(key.substr(0, key.size() - suffix.size()), record);
  }
  return &records;
}

}  // namespace

// Step 1: the definition's registry, filled with the colony's content.
const bool content_kind_added =
    TheData::AddContentKind("LanternData", &LanternData::Load, [] { LanternData::lantern_list.clear(); });

QUARROW_COLONY_KIND(Lantern) {
  // Step 2: re-creation of the records marked spawned, in the kind's own slot.
  ColonyKinds::AddDefault(ColonyKinds::Respawn<LanternRecord>("lanterns", kLanternOrder, RecordsOf, Lantern::Spawn));
  // Step 3: what CSObject::Create makes of the definition.
  ColonyKinds::AddDefaultCreator<LanternData>(
      [](const std::shared_ptr<CSData>& data, const glm::vec3& pos, const std::optional<glm::quat>&) {
        // The cast is unchecked and relies on this creator being registered for LanternData. The
        // requested rotation is ignored; Create uses the identity.
        return Lantern::Create(std::static_pointer_cast<LanternData>(data), pos);
      });
  // Step 4: a step of the scene start by name, once every object has subscribed.
  ColonyKinds::AddDefault(ColonyKinds::Step("light lanterns", StartPhase::AfterStart, 200, [](StartContext& context) {
    // With no TheGame in the scene this is false, and the lanterns are set unlit.
    const bool night = TheGame::Get() && TheGame::Get()->IsNight();
    for (Lantern* lantern : context.world.FindObjectsOfType<Lantern>()) lantern->lit = night;
  }));
}

engine::GameObject* Lantern::Create(const std::shared_ptr<LanternData>& data, const glm::vec3& pos) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !data || data->template_.empty()) return nullptr;
  engine::GameObject* object = world->Instantiate(data->template_, pos, glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  if (Lantern* lantern = object->GetComponent<Lantern>()) lantern->data = data;
  UniqueID* id = object->GetComponent<UniqueID>();
  if (!id) id = object->AddComponent<UniqueID>();
  // The id has to be set before the record is stored, because the record's key is built from it.
  id->SetUID(UniqueID::GenerateUniqueID(11, 17));
  LanternRecord record;
  record.id = data->id;
  record.scene = SceneNav::GetCurrentScene();
  record.pos = pos;
  record.spawned = true;
  kRecord.Store(id, engine::ToJson(record).dump());
  return object;
}

engine::GameObject* Lantern::Spawn(const std::string& uid, const std::shared_ptr<LanternRecord>& record) {
  engine::World* world = engine::World::CurrentOrNull();
  std::shared_ptr<LanternData> data = record ? LanternData::Get(record->id) : nullptr;
  // A record of another scene makes nothing here, but its string stays in the save for when that
  // scene starts.
  if (!world || !data || record->scene != SceneNav::GetCurrentScene()) return nullptr;
  engine::GameObject* object = world->Instantiate(data->template_, record->pos, glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  if (Lantern* lantern = object->GetComponent<Lantern>()) lantern->data = data;
  UniqueID* id = object->GetComponent<UniqueID>();
  if (!id) id = object->AddComponent<UniqueID>();
  // Reusing the saved uid keeps the object matched to its existing record, so nothing is stored
  // again.
  id->SetUID(uid);
  return object;
}

}  // namespace Quarrow::Testing

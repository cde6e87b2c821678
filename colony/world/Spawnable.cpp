/*
 * Creates objects from spawn definitions while the game runs and rebuilds them from their saved
 * records. A new object goes through Make, which picks a concrete definition, instantiates its
 * template, gives it a fresh id and fills the save record stored under that id. Spawn works the
 * other way: it takes an id and a record and puts the object back without writing to the save. The
 * registration block hooks both directions into ColonyKinds.
 */
#include "colony/world/Spawnable.h"

#include <optional>

#include "colony/content/SpawnGroupData.h"
#include "colony/core/SceneNav.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Spawnable, "Spawnable");

QUARROW_COLONY_KIND(Spawnable) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveSpawnedData>(
      "spawned objects", StartOrder::kSpawnedObjects, [](SaveData& save) { return &save.spawned_objects; },
      [](const std::string& uid, const std::shared_ptr<SaveSpawnedData>& record) {
        return Spawnable::Spawn(uid, record);
      }));
  // An absent rotation picks the overload that keeps the template's own rotation, so it must not
  // be replaced by an identity rotation here.
  ColonyKinds::AddDefaultCreator<SpawnData>(
      [](const std::shared_ptr<CSData>& data, const glm::vec3& pos, const std::optional<glm::quat>& rot) {
        auto spawn = std::static_pointer_cast<SpawnData>(data);
        return rot ? Spawnable::Create(spawn, pos, *rot) : Spawnable::Create(spawn, pos);
      });
}

namespace {


engine::GameObject* Make(const std::shared_ptr<SpawnData>& requested, const glm::vec3& pos,
                         const std::optional<glm::quat>& rot) {
  engine::World* world = engine::World::CurrentOrNull();
  // A group stands for one of its members: the record must name something with a template.
  std::shared_ptr<SpawnData> data = SpawnGroupData::ResolveRandom(requested);
  if (!world || !data) return nullptr;
  if (data->template_.empty()) {
    engine::Log::Warning("Spawn " + data->id + " has no template to create");
    return nullptr;
  }
  engine::GameObject* object =
      rot ? world->Instantiate(data->template_, pos, *rot) : world->Instantiate(data->template_, pos);
  if (!object) return nullptr;
  // The component gets the resolved member, not the requested group, so it agrees with the id
  // recorded below.
  if (Spawnable* spawnable = object->GetComponent<Spawnable>()) spawnable->data = data;
  UniqueID* id = object->GetComponent<UniqueID>();
  if (!id) id = object->AddComponent<UniqueID>();
  // Registered, so the rest of this run finds it by id; a template's authored id is dropped.
  id->SetUID(UniqueID::NewRuntimeID());
  // Without save data the object still exists and is returned, but no record is made for it.
  if (SaveData* save = SaveData::Get()) {
    std::shared_ptr<SaveSpawnedData> record = save->GetSpawnedObject(id->uid);
    // Spawn looks this id up directly and draws nothing at random, so an object made from a group
    // comes back as the same member.
    record->id = data->id;
    record->scene = SceneNav::GetCurrentScene();
    record->pos = Vector3Data(pos);
    // Read back from the object because `rot` may be absent; the template's own rotation is then
    // what gets recorded.
    record->rot = QuaternionData(object->transform().rotation());
    record->spawned = true;
  }
  return object;
}

}  // namespace

engine::GameObject* Spawnable::Create(const std::shared_ptr<SpawnData>& data, const glm::vec3& pos) {
  return Make(data, pos, std::nullopt);
}

engine::GameObject* Spawnable::Create(const std::shared_ptr<SpawnData>& data, const glm::vec3& pos,
                                      const glm::quat& rot) {
  return Make(data, pos, rot);
}

engine::GameObject* Spawnable::Spawn(const std::string& uid, const std::shared_ptr<SaveSpawnedData>& record) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !record) return nullptr;
  std::shared_ptr<SpawnData> data = SpawnData::Get(record->id);
  // All of this is checked before instantiating, so a rejected record leaves no object in the
  // world.
  if (!data || record->scene != SceneNav::GetCurrentScene() || data->template_.empty()) return nullptr;
  engine::GameObject* object = world->Instantiate(data->template_, record->pos.ToVector(), record->rot.ToRotation());
  if (!object) return nullptr;
  UniqueID* id = object->GetComponent<UniqueID>();
  if (!id) id = object->AddComponent<UniqueID>();
  // The recorded id is reused instead of a new one, which keeps the object tied to its existing
  // record.
  id->SetUID(uid);
  if (Spawnable* spawnable = object->GetComponent<Spawnable>()) spawnable->data = data;
  return object;
}

}  // namespace Quarrow

#pragma once
// A non-player character of the colony scene (a visiting trader, say), made from its definition
// and kept in the world state under its unique id: a character record (scene, place, rotation) and
// an NPC record (definition, scene, spawned, the move target and the orders it had at the last
// save). The scene start re-creates the spawned ones of the current scene.
//
// The orders and move target belong to the Character that walks the NPC: a save stores its
// current and queued orders and where it was walking, and a load gives the orders back (or walks
// on to that point), so an NPC saved while walking resumes its walk. An NPC whose object has no
// Character keeps what its record holds: loading leaves the record's orders and target as they
// are and the next save writes them again, so nothing a save held is lost.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/content/CraftGroupData.h"
#include "colony/content/GroupData.h"
#include "colony/content/NPCData.h"
#include "colony/state/SaveObjectRecords.h"
#include "colony/world/CSObject.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class UniqueID;

class NPC : public CSObject {
 public:
  std::shared_ptr<NPCData> data;  // its definition; authored on the template, set by Create

  // Every live non-player character, in creation order.
  static engine::PerWorld<std::vector<NPC*>> npc_list;

  // The definition's template at `pos` (with its template rotation, or `rot`), a new unique id,
  // and its records: character record with scene and place, NPC record with id, scene and spawned.
  // None without a world, definition or template.
  static NPC* Create(const std::shared_ptr<NPCData>& data, const glm::vec3& pos);
  static NPC* Create(const std::shared_ptr<NPCData>& data, const glm::vec3& pos, const glm::quat& rot);
  // A random member of the group, when it is an NPC definition.
  static NPC* Create(const std::shared_ptr<CraftGroupData>& data, const glm::vec3& pos, const glm::quat& rot);
  // Re-creation at scene start, at its character record's place; none when the definition or the
  // character record is missing or the record is of another scene.
  static NPC* Spawn(const std::string& uid, const std::shared_ptr<SaveNPCData>& record);
  // The first live one made from `data`.
  static NPC* Get(const NPCData* data);
  // Those whose definition or Selectable has `group`; every one for none.
  static std::vector<NPC*> GetAllGroup(const GroupData* group);
  static const std::vector<NPC*>& GetAll() { return npc_list; }

  // Its NPC record; none without a unique id or world state.
  std::shared_ptr<SaveNPCData> SData() const;
  // Its unique id component; none when the object has none.
  UniqueID* UID() const;
  std::shared_ptr<CSData> GetData() const override { return data; }

  void OnCreate() override;
  void OnRemove() override;
  // Writes its place into the character record, and with a Character its orders and move target
  // into the NPC record (see above).
  void BeforeSave(const std::string& file) override;
  void AfterLoad() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSObject::Describe(t);
    t.Field("data", &NPC::data);
  }

 private:
  engine::Ref<UniqueID> uid_;
};

}  // namespace Quarrow

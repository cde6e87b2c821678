#pragma once
// A generic object made from a SpawnData definition (loot props, scenery placed at run time),
// recorded in the world state so the colony re-creates it at scene start.
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/content/SpawnData.h"
#include "colony/state/SaveObjectRecords.h"
#include "colony/world/CSObject.h"

namespace Quarrow {

class Spawnable : public CSObject {
 public:
  std::shared_ptr<SpawnData> data;

  // At `pos` with the template's own rotation. A spawn group creates one of its members.
  static engine::GameObject* Create(const std::shared_ptr<SpawnData>& data, const glm::vec3& pos);
  // Instantiates the template with a fresh unique id and records it.
  static engine::GameObject* Create(const std::shared_ptr<SpawnData>& data, const glm::vec3& pos,
                                    const glm::quat& rot);
  // Re-creation at scene start; none for content that is gone or a record of another scene.
  static engine::GameObject* Spawn(const std::string& uid, const std::shared_ptr<SaveSpawnedData>& record);

  std::shared_ptr<CSData> GetData() const override { return data; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSObject::Describe(t);
    t.Field("data", &Spawnable::data);
  }
};

}  // namespace Quarrow

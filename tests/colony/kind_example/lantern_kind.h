#pragma once
// A colony kind made only to show how one plugs in: everything it needs is in this folder, and no
// file of the game knows it. A lantern has
//   - a definition (`LanternData`, content "@type": "LanternData"), loaded by TheData with the
//     colony's own kinds;
//   - a record per lantern placed at run time (`LanternRecord`), kept in the world state and so in
//     the .colony file;
//   - a component (`Lantern`) that CSObject::Create makes from the definition, that the scene start
//     re-creates from its records (between the spawned objects and the zones), and that the scene
//     start's "light lanterns" step lights at night.
#include <memory>
#include <string>

#include "colony/content/CraftData.h"
#include "colony/state/SaveData.h"
#include "colony/world/CSObject.h"

namespace Quarrow::Testing {

class LanternData : public CraftData {
 public:
  float brightness = 1;

  static Registry<LanternData> lantern_list;
  static void Load(const std::string& folder);
  static std::shared_ptr<LanternData> Get(const std::string& id) { return FindFirstById(lantern_list, id); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
    t.Field("brightness", &LanternData::brightness);
  }
};

// The shape every re-created kind's record has: content id, scene, place, and the spawned mark.
struct LanternRecord {
  std::string id;
  std::string scene;
  glm::vec3 pos{0};
  bool spawned = false;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("id", &LanternRecord::id);
    t.Field("scene", &LanternRecord::scene);
    t.Field("pos", &LanternRecord::pos);
    t.Field("spawned", &LanternRecord::spawned);
  }
};

// The game's own kinds keep their records in SaveData's dictionaries, whose classes the save file
// fixes. A kind of its own keeps each record in the world state's loose values, as JSON under the
// "lantern" sub-id of its object, so it goes into the file and comes back with it; at a scene
// start they are read into this map of the world's, which the re-creation walks.
struct LanternRecords {
  RecordMap<LanternRecord> records;
};

class Lantern : public CSObject {
 public:
  std::shared_ptr<LanternData> data;
  bool lit = false;

  std::shared_ptr<CSData> GetData() const override { return data; }
  // The lantern of `data` at `pos`, with a record so the next scene start makes it again.
  static engine::GameObject* Create(const std::shared_ptr<LanternData>& data, const glm::vec3& pos);
  static engine::GameObject* Spawn(const std::string& uid, const std::shared_ptr<LanternRecord>& record);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSObject::Describe(t);
    t.Field("lit", &Lantern::lit);
  }
};

// The kind's slot in the scene start's re-creation order.
inline constexpr int kLanternOrder = 650;

}  // namespace Quarrow::Testing

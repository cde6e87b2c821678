#pragma once
// Scatters the supplies on its first frame: for each setting in order, `quantity` times, a
// spawn point not used yet is drawn at random and the setting's template is made there (with the
// point's rotation). A setting stops early when no point is left. The made object's kind is the
// one its template carries.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "house/Item.h"

namespace engine {
class GameObject;
}

class ItemSpawner : public engine::Component {
 public:
  struct SpawnSetting {
    Item itemType = Item::Food;
    engine::TemplateRef objectTemplate;  // a CollectibleItem template
    int32_t quantity = 1;

    template <class T>
    static void Describe(engine::TypeBuilder<T>& t) {
      t.Field("itemType", &SpawnSetting::itemType);
      t.Field("objectTemplate", &SpawnSetting::objectTemplate);
      t.Field("quantity", &SpawnSetting::quantity);
    }
  };

  std::vector<SpawnSetting> spawnSettings;
  std::vector<engine::Ref<engine::GameObject>> spawnPoints;

  void SpawnItems();

  void OnFirstFrame() override { SpawnItems(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("spawnSettings", &ItemSpawner::spawnSettings);
    t.Field("spawnPoints", &ItemSpawner::spawnPoints);
  }
};

/*
 * Places supplies by drawing spawn points from a shrinking list, so no list entry is used twice in
 * one call.
 */
#include "house/ItemSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

ENGINE_REGISTER_TYPE(ItemSpawner, "ItemSpawner");

void ItemSpawner::SpawnItems() {
  std::vector<engine::GameObject*> free;
  for (auto& point : spawnPoints)
    if (engine::GameObject* p = point.get()) free.push_back(p);
  for (const SpawnSetting& setting : spawnSettings) {
    for (int32_t i = 0; i < setting.quantity; ++i) {
      // The list is shared by all settings, so earlier ones get first pick: with 3 points and
      // quantities 2 and 2, the second makes one.
      if (free.empty()) break;
      const int pick = engine::Random::Range(0, int(free.size()));
      engine::GameObject* point = free[size_t(pick)];
      free.erase(free.begin() + pick);
      gameObject().world().Instantiate(setting.objectTemplate, point->transform().position(),
                                       point->transform().rotation());
    }
  }
}

#pragma once
// Keeps re-populating its surroundings with objects from a list of definitions, one attempt every
// `spawn_interval` game hours, up to `spawn_max` within `spawn_max_radius`. The timer survives
// saves under the spawner's unique id + "_timer".
#include <memory>
#include <string>
#include <vector>

#include "colony/content/CSData.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class UniqueID;

class Spawner : public engine::Component {
 public:
  float spawn_interval = 8;    // game hours between attempts
  float spawn_radius = 10;     // largest distance from the spawner at which objects appear
  int spawn_max = 1;           // no spawn while this many matching objects are near
  float spawn_max_radius = 10; // radius in which they are counted
  engine::LayerMask valid_floor_layer = engine::MaskOf(engine::kFloorLayer);  // where objects may appear
  std::vector<std::shared_ptr<CSData>> spawn_data;  // what to spawn (anything CSObject::Create takes)
  float spawn_timer = 0;       // game hours since the last attempt

  // One attempt: a random definition at a random point of the circle, only on valid floor.
  void Spawn();
  void SpawnIfNotMax();
  bool IsFull() const { return CountObjectsInRange() >= spawn_max; }
  // Objects of every listed definition within spawn_max_radius, summed.
  int CountObjectsInRange() const;
  // The unique id + "_timer"; "" without an id.
  std::string GetTimerUID() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("spawn_interval", &Spawner::spawn_interval);
    t.Field("spawn_radius", &Spawner::spawn_radius);
    t.Field("spawn_max", &Spawner::spawn_max);
    t.Field("spawn_max_radius", &Spawner::spawn_max_radius);
    t.Field("valid_floor_layer", &Spawner::valid_floor_layer);
    t.Field("spawn_data", &Spawner::spawn_data);
    t.Field("spawn_timer", &Spawner::spawn_timer);
    t.Method("Spawn", &Spawner::Spawn);
    t.Method("SpawnIfNotMax", &Spawner::SpawnIfNotMax);
  }

 private:
  engine::Ref<UniqueID> unique_id_;
};

}  // namespace Quarrow

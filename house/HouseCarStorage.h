#pragma once
// The car of the car run: it takes every load the player brings (its inventory holds the
// largest 32-bit count of slots) and marks the safety zone around it. On its first frame it
// makes its inventory and a spherical trigger of `safeZoneRadius` on its own object, so the
// player's proximity search finds it.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class HouseInventory;

class HouseCarStorage : public engine::Component {
 public:
  engine::Ref<HouseInventory> carInventory;  // run-time
  float safeZoneRadius = 3;

  // Moves every carried item, in order, into the car (hidden, under the car, no longer
  // carried) and empties the player's list.
  void TransferItems(HouseInventory& playerInventory);
  // Units by item name, names in the order they were first loaded.
  std::vector<std::pair<std::string, int32_t>> GetItemDictionary() const;
  bool IsInSafeZone(const glm::vec3& position) const;

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("safeZoneRadius", &HouseCarStorage::safeZoneRadius);
  }

 private:
  HouseInventory& EnsureInventory();
};

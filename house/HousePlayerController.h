#pragma once
// The car run's player: E takes the nearest item it has room for, F loads everything carried into
// the car when the car is within reach; the interface's take and drop buttons call the same two
// operations. Carried items stack 0.5 apart under the carry point, and the item E would take is
// outlined in yellow. Once the player is not alive, keys, stacking and the outline stop.
//
// Every search is the colliders overlapping a sphere of `interactionRange` around the player,
// taken in the order the query lists them, so on equal distances the first listed wins.
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class CarRunFeedback;
class HouseCarStorage;
class HouseInventory;
class HouseItem;
class HouseSoundManager;

class HousePlayerController : public engine::Component {
 public:
  float interactionRange = 2;
  engine::Ref<engine::GameObject> itemCarryPoint;  // parent of carried items; this object when unset
  engine::Ref<HouseInventory> playerInventory;     // made with 4 slots when the player is created
  engine::Ref<CarRunFeedback> uiManager;           // found in the scene
  bool isAlive = true;
  float safetyZoneRadius = 3;
  engine::CallbackList<> OnPlayerDeath;
  engine::Ref<HouseCarStorage> carStorage;  // found in the scene
  engine::Ref<HouseItem> currentHighlightedItem;
  engine::Ref<HouseSoundManager> soundManager;

  // Takes the nearest item; "No uncollected item found" when there is none.
  void TryCollectItem();
  // Loads the carried items into the first car in reach (even none); nothing without a car.
  void TryTransferToCar();
  // The nearest item in range, not carried, that the pocket has room for; none otherwise.
  HouseItem* FindClosestItem() const;
  bool CanCollectNearbyItem() const;
  // Something carried and a car in range.
  bool CanDropItemsToCar() const;
  // Within `safetyZoneRadius` of the car; false without a car.
  bool IsInSafetyZone() const;
  // Not alive calls the OnPlayerDeath handlers.
  void SetPlayerStatus(bool alive);
  // One footstep; the walk animation's step event calls it.
  void PlayFootstepSound();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("interactionRange", &HousePlayerController::interactionRange);
    t.Field("itemCarryPoint", &HousePlayerController::itemCarryPoint);
    t.Field("isAlive", &HousePlayerController::isAlive);
    t.Field("safetyZoneRadius", &HousePlayerController::safetyZoneRadius);
    t.Field("OnPlayerDeath", &HousePlayerController::OnPlayerDeath);
    t.Method("TryCollectItem", &HousePlayerController::TryCollectItem);
    t.Method("TryTransferToCar", &HousePlayerController::TryTransferToCar);
    t.Method("PlayFootstepSound", &HousePlayerController::PlayFootstepSound);
  }

 private:
  HouseCarStorage* CarInReach() const;
  void StackCarriedItems();
  void UpdateHighlight();
};

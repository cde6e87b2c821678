#include "house/HousePlayerController.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Outline.h"
#include "house/CarRunFeedback.h"
#include "house/HouseCarStorage.h"
#include "house/HouseInventory.h"
#include "house/HouseItem.h"
#include "house/HouseItemData.h"
#include "house/HouseSoundManager.h"

ENGINE_REGISTER_TYPE(HousePlayerController, "HousePlayerController");

namespace {

constexpr float kStackStep = 0.5f;
constexpr float kPopupSeconds = 1;
constexpr float kOutlineWidth = 5;
constexpr engine::Color kOutlineColor{1, 0.92156863f, 0.015686275f, 1};

}  // namespace

// Made at creation rather than on the first frame: the interface draws the slots on its own
// first frame and may come first.
void HousePlayerController::OnCreate() {
  // A pocket set beforehand is kept, along with its own slot limit.
  if (playerInventory) return;
  HouseInventory* inventory = gameObject().AddComponent<HouseInventory>();
  inventory->maxSlots = 4;
  playerInventory.Reset(inventory);
}

void HousePlayerController::OnFirstFrame() {
  engine::World& world = gameObject().world();
  if (!uiManager) uiManager.Reset(world.FindObjectOfType<CarRunFeedback>());
  soundManager.Reset(HouseSoundManager::Instance(world));
  if (!carStorage) carStorage.Reset(world.FindObjectOfType<HouseCarStorage>());
  if (!carStorage) engine::Log::Error("HouseCarStorage not found in the scene!");
}

void HousePlayerController::OnUpdate() {
  if (!isAlive) return;
  // Either key action can run code that removes this component, so the reference is tested after
  // each one before members are touched again.
  engine::Ref<HousePlayerController> self(this);
  if (engine::Input::GetKeyDown("e")) TryCollectItem();
  if (!self) return;
  if (engine::Input::GetKeyDown("f")) TryTransferToCar();
  if (!self) return;
  StackCarriedItems();
  UpdateHighlight();
}

HouseItem* HousePlayerController::FindClosestItem() const {
  const HouseInventory* pocket = playerInventory.get();
  if (!pocket) return nullptr;
  const glm::vec3 here = transform().position();
  HouseItem* best = nullptr;
  float bestDistance = 0;
  for (engine::Collider* c : engine::Physics::OverlapSphere(here, interactionRange)) {
    HouseItem* item = c->gameObject().GetComponent<HouseItem>();
    // Items without data are passed over, which is why TryCollectItem can read the item's name
    // without checking itemData.
    if (!item || item->isCollected || !item->itemData || !pocket->CanAddItem(item->itemData.get())) continue;
    // The sphere tests colliders but the ranking uses item origins, so a wide item can qualify
    // with its origin outside the range: at range 2, origins at 2.1 and 2.4 may both be listed,
    // and 2.1 wins.
    const float d = glm::distance(here, item->transform().position());
    if (!best || d < bestDistance) {
      best = item;
      bestDistance = d;
    }
  }
  return best;
}

bool HousePlayerController::CanCollectNearbyItem() const { return FindClosestItem() != nullptr; }

HouseCarStorage* HousePlayerController::CarInReach() const {
  for (engine::Collider* c : engine::Physics::OverlapSphere(transform().position(), interactionRange))
    if (HouseCarStorage* car = c->gameObject().GetComponent<HouseCarStorage>()) return car;
  return nullptr;
}

bool HousePlayerController::CanDropItemsToCar() const {
  const HouseInventory* pocket = playerInventory.get();
  return pocket && !pocket->items.empty() && CarInReach();
}

bool HousePlayerController::IsInSafetyZone() const {
  const HouseCarStorage* car = carStorage.get();
  if (!car) return false;
  // Measured origin to origin against the stored car, unlike CarInReach; with the default radius a
  // distance of exactly 3 is still inside.
  return glm::distance(transform().position(), car->transform().position()) <= safetyZoneRadius;
}

void HousePlayerController::SetPlayerStatus(bool alive) {
  // The flag changes before the handlers run, so they read the new state. Passing false twice
  // calls them twice.
  isAlive = alive;
  if (!alive) OnPlayerDeath.Invoke();
}

void HousePlayerController::PlayFootstepSound() {
  // A step may arrive before the first frame has filled this reference, or after the manager has
  // gone, so it is looked up again.
  if (!soundManager) soundManager.Reset(HouseSoundManager::Instance(gameObject().world()));
  if (HouseSoundManager* sounds = soundManager.get()) sounds->PlayPlayerStep();
}

void HousePlayerController::TryCollectItem() {
  HouseItem* closest = FindClosestItem();
  HouseInventory* pocket = playerInventory.get();
  if (!closest || !pocket) {
    if (CarRunFeedback* ui = uiManager.get()) ui->ShowPopupMessage("No uncollected item found", kPopupSeconds);
    return;
  }
  pocket->AddItem(closest);
  closest->Pickup(itemCarryPoint ? itemCarryPoint.get() : &gameObject());
  const std::string name = closest->itemData->itemName;
  if (CarRunFeedback* ui = uiManager.get()) {
    ui->UpdateInventoryUI();
    ui->ShowPopupMessage("Collected " + name, kPopupSeconds);
  }
  if (HouseSoundManager* sounds = soundManager.get()) sounds->PlaySoundEffect("CollectItem");
}

void HousePlayerController::TryTransferToCar() {
  HouseCarStorage* car = CarInReach();
  HouseInventory* pocket = playerInventory.get();
  if (!car || !pocket) return;
  car->TransferItems(*pocket);
  if (CarRunFeedback* ui = uiManager.get()) {
    ui->UpdateInventoryUI();
    ui->ShowPopupMessage("Items transferred to car", kPopupSeconds);
  }
  if (HouseSoundManager* sounds = soundManager.get()) sounds->PlaySoundEffect("DropToCar");
}

void HousePlayerController::StackCarriedItems() {
  const HouseInventory* pocket = playerInventory.get();
  if (!pocket) return;
  int k = 0;
  for (const auto& ref : pocket->items) {
    HouseItem* item = ref.get();
    // Empty references do not advance k, so they leave no gap: for live, empty, live with zero
    // offsets the heights are 0 and 0.5.
    if (!item) continue;
    const glm::vec3 offset = item->itemData ? item->itemData->carryOffset : glm::vec3(0.0f);
    item->transform().SetLocalPosition(offset + glm::vec3(0, kStackStep * float(k), 0));
    ++k;
  }
}

void HousePlayerController::UpdateHighlight() {
  HouseItem* closest = FindClosestItem();
  // While the choice is unchanged, including none both times, the outline is left alone.
  if (closest == currentHighlightedItem.get()) return;
  if (HouseItem* previous = currentHighlightedItem.get())
    if (auto* outline = previous->GetComponent<engine::Outline>()) outline->SetEnabled(false);
  if (closest) {
    auto* outline = closest->GetComponent<engine::Outline>();
    if (!outline) outline = closest->gameObject().AddComponent<engine::Outline>();
    outline->width = kOutlineWidth;
    outline->color = kOutlineColor;
    outline->SetEnabled(true);
  }
  currentHighlightedItem.Reset(closest);
}

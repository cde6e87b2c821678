/*
 * Redraws the pocket's icons every frame by polling, so it needs no change notice; ItemInteraction
 * also calls it directly to show a change at once.
 */
#include "house/InventoryUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "house/ItemManager.h"
#include "house/PlayerInventory.h"

ENGINE_REGISTER_TYPE(InventoryUI, "InventoryUI");

void InventoryUI::OnUpdate() { UpdateInventoryDisplay(); }

void InventoryUI::UpdateInventoryDisplay() {
  for (auto& slot : inventorySlots)
    if (engine::ui::Image* image = slot.get()) {
      image->sprite = nullptr;
      image->SetEnabled(false);
    }
  const PlayerInventory* pocket = playerInventory.get();
  // The slots are already cleared here, so a missing pocket shows as empty.
  if (!pocket) return;
  ItemManager* icons = ItemManager::Instance.get();
  if (!icons) icons = gameObject().world().FindObjectOfType<ItemManager>();
  if (!icons) {
    if (!warned_) engine::Log::Warning("InventoryUI: no ItemManager in the scene, the pocket shows no icons.");
    // The flag is not reset, so the warning does not repeat each frame.
    warned_ = true;
    return;
  }
  const auto& held = pocket->GetItems();
  // The shorter list sets the limit: with 5 held and 4 slots, the fifth is not shown.
  for (size_t i = 0; i < held.size() && i < inventorySlots.size(); ++i) {
    engine::ui::Image* image = inventorySlots[i].get();
    if (!image) continue;
    if (auto icon = icons->GetItemIcon(held[i])) {
      image->sprite = icon;
      image->SetEnabled(true);
    }
  }
}

/*
 * Mirrors the run's state on screen. The clock and both buttons are polled every frame, while the
 * slots are redrawn when UpdateInventoryUI is called, so code that changes the pocket must call
 * it. Button presses go straight to the player controller, which calls back here to refresh the
 * slots and show a popup.
 */
#include "house/HouseUIManager.h"

#include <cmath>

#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "house/HouseGameManager.h"
#include "house/HouseInventory.h"
#include "house/HouseItem.h"
#include "house/HouseItemData.h"
#include "house/HousePlayerController.h"

ENGINE_REGISTER_TYPE(HouseUIManager, "HouseUIManager");

namespace {

// Switches the widget's whole object, not just the component; a null widget is accepted.
void Show(engine::Component* widget, bool shown) {
  if (widget) widget->gameObject().SetActive(shown);
}

}  // namespace

void HouseUIManager::OnFirstFrame() {
  engine::World& world = gameObject().world();
  if (!playerController) playerController.Reset(world.FindObjectOfType<HousePlayerController>());
  if (!gameManager) gameManager.Reset(world.FindObjectOfType<HouseGameManager>());
  // The controller is looked up at each press: it may be gone by then.
  engine::Ref<HouseUIManager> self(this);
  if (engine::ui::Button* take = takeButton.get())
    take->onClick.Add(
        [self] {
          HouseUIManager* me = self.get();
          if (HousePlayerController* player = me ? me->playerController.get() : nullptr) player->TryCollectItem();
        },
        this);
  if (engine::ui::Button* drop = dropButton.get())
    drop->onClick.Add(
        [self] {
          HouseUIManager* me = self.get();
          if (HousePlayerController* player = me ? me->playerController.get() : nullptr) player->TryTransferToCar();
        },
        this);
  UpdateInventoryUI();
  Show(popupText.get(), false);
  Show(timerText.get(), false);
}

void HouseUIManager::OnUpdate() {
  UpdateTimerUI();
  UpdateActionButtonsUI();
}

void HouseUIManager::UpdateTimerUI() {
  const HouseGameManager* run = gameManager.get();
  engine::ui::Text* label = timerText.get();
  // Until the run starts the label keeps the hidden state set on the first frame.
  if (!run || !run->IsGameStarted() || !label) return;
  Show(label, true);
  const float remaining = run->GetTimeRemaining();
  const float seconds = std::floor(remaining);
  // The fraction is cut, not rounded: 7.25 gives 7 and 25, shown as "07:25". Whole seconds are not
  // split into minutes, so 75.5 reads "75:50".
  const float hundredths = std::floor((remaining - seconds) * 100);
  label->SetText(engine::format("{0:00}:{1:00}", int(seconds), int(hundredths)));
}

void HouseUIManager::UpdateActionButtonsUI() {
  const HousePlayerController* player = playerController.get();
  // Each check repeats the player's sphere search, so these two lines cost physics queries every
  // frame.
  Show(takeButton.get(), player && player->CanCollectNearbyItem());
  Show(dropButton.get(), player && player->CanDropItemsToCar());
}

void HouseUIManager::UpdateInventoryUI() {
  // Clearing comes before the player lookup, so the slots also empty when there is no player or
  // pocket.
  for (auto& slot : inventorySlots)
    if (engine::ui::Image* image = slot.get()) {
      image->sprite = nullptr;
      image->color = engine::Color::White().WithAlpha(0.5f);
      image->SetEnabled(false);
    }
  const HousePlayerController* player = playerController.get();
  const HouseInventory* pocket = player ? player->playerInventory.get() : nullptr;
  if (!pocket) return;
  size_t next = 0;
  for (const auto& ref : pocket->items) {
    const HouseItem* item = ref.get();
    // An item without data takes no slots, so the next one moves up.
    if (!item || !item->itemData) continue;
    // `next` runs on across items: kinds needing 2 and then 1 fill slots 0 and 1, then slot 2. An
    // unset slot reference still uses up its position.
    for (int32_t n = 0; n < item->itemData->slotsRequired; ++n, ++next) {
      if (next >= inventorySlots.size()) return;
      if (engine::ui::Image* image = inventorySlots[next].get()) {
        image->sprite = item->itemData->icon;
        image->color = engine::Color::White();
        image->SetEnabled(true);
      }
    }
  }
}

void HouseUIManager::ShowPopupMessage(const std::string& message, float duration) {
  engine::ui::Text* label = popupText.get();
  if (!label) return;
  label->SetText(message);
  Show(label, true);
  // Each message starts its own timer, and none is cancelled.
  StartRoutine(HideAfter(duration));
}

engine::Routine HouseUIManager::HideAfter(float duration) {
  co_await engine::WaitForSeconds(duration);
  HidePopupMessage();
}

void HouseUIManager::HidePopupMessage() { Show(popupText.get(), false); }

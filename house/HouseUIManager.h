#pragma once
// The car run's interface: the carried items' slots, the clock, the take and drop buttons and a
// short popup. The take button shows exactly while the player could take an item, the drop
// button while it could load the car, in every phase; without a player controller both stay
// hidden and the buttons do nothing. The clock reads seconds and hundredths ("07:25") and shows
// once the run has started.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "house/CarRunFeedback.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

class HouseGameManager;
class HousePlayerController;

class HouseUIManager : public CarRunFeedback {
 public:
  std::vector<engine::Ref<engine::ui::Image>> inventorySlots;
  engine::Ref<engine::ui::Text> timerText;
  engine::Ref<engine::ui::Button> takeButton;
  engine::Ref<engine::ui::Button> dropButton;
  engine::Ref<engine::ui::Text> popupText;
  engine::Ref<HousePlayerController> playerController;  // found in the scene when unset
  engine::Ref<HouseGameManager> gameManager;            // found in the scene when unset

  // Clears every slot (no picture, white at half alpha, disabled), then fills the slots in
  // carrying order, each item taking its kind's slotsRequired; items past the last slot are
  // left out.
  void UpdateInventoryUI() override;
  void UpdateTimerUI();
  void UpdateActionButtonsUI();
  // Shows the message and hides the popup `duration` seconds later; a later message does not
  // put off an earlier hide.
  void ShowPopupMessage(const std::string& message, float duration) override;
  void HidePopupMessage();

  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("inventorySlots", &HouseUIManager::inventorySlots);
    t.Field("timerText", &HouseUIManager::timerText);
    t.Field("takeButton", &HouseUIManager::takeButton);
    t.Field("dropButton", &HouseUIManager::dropButton);
    t.Field("popupText", &HouseUIManager::popupText);
    t.Field("playerController", &HouseUIManager::playerController);
    t.Field("gameManager", &HouseUIManager::gameManager);
    t.Method("HidePopupMessage", &HouseUIManager::HidePopupMessage);
  }

 private:
  engine::Routine HideAfter(float duration);
};

/*
 * Chooses a draggable object ahead of the player and lets two buttons grab and throw it. The frame
 * update searches first and then sets the buttons from the result, so they match the choice of the
 * same frame. The click handlers act on that same choice, and the item's own isGrabbed flag tells
 * which of the two actions applies.
 */
#include "house/PlayerInteraction.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "house/DraggableItem.h"

ENGINE_REGISTER_TYPE(PlayerInteraction, "PlayerInteraction");

namespace {

void Show(engine::ui::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

}  // namespace

void PlayerInteraction::OnFirstFrame() {
  Show(pickupButton.get(), false);
  Show(throwButton.get(), false);
  // The click handlers reach this component through the reference and do nothing when it is empty.
  engine::Ref<PlayerInteraction> self(this);
  if (engine::ui::Button* b = pickupButton.get())
    b->onClick.Add([self] { if (PlayerInteraction* me = self.get()) me->OnPickupButtonClicked(); }, this);
  if (engine::ui::Button* b = throwButton.get())
    b->onClick.Add([self] { if (PlayerInteraction* me = self.get()) me->OnThrowButtonClicked(); }, this);
}

void PlayerInteraction::OnUpdate() {
  DraggableItem* current = currentDraggableItem.get();
  // A held item must stay the choice: a cast that hits nothing would clear it, and the throw
  // button would vanish while the item is still in the hand.
  if (!current || !current->isGrabbed) DetectDraggableItem();
  ShowButtons();
}

void PlayerInteraction::DetectDraggableItem() {
  engine::RaycastHit hit;
  // Trigger colliders count as hits too, so one in front of an item can be what the sweep returns.
  if (!engine::Physics::SphereCast(transform().position(), kCastRadius, transform().forward(), pickupRange,
                                   engine::Physics::kDefaultRaycastLayers, engine::QueryTriggers::Collide, hit)) {
    currentDraggableItem.Reset();
    return;
  }
  engine::GameObject* object = hit.game_object.get();
  if (DraggableItem* item = object ? object->GetComponent<DraggableItem>() : nullptr) currentDraggableItem.Reset(item);
}

void PlayerInteraction::ShowButtons() {
  DraggableItem* current = currentDraggableItem.get();
  Show(pickupButton.get(), current && !current->isGrabbed);
  Show(throwButton.get(), current && current->isGrabbed);
}

void PlayerInteraction::OnPickupButtonClicked() {
  DraggableItem* current = currentDraggableItem.get();
  engine::GameObject* hand = playerHand.get();
  // The state is checked again here because the method is also exposed by name and can be called
  // without its button showing.
  if (!current || current->isGrabbed || !hand) return;
  current->Grab(*hand);
  Show(pickupButton.get(), false);
}

void PlayerInteraction::OnThrowButtonClicked() {
  DraggableItem* current = currentDraggableItem.get();
  if (!current || !current->isGrabbed) return;
  current->Release();
  engine::GameObject* hand = playerHand.get();
  // Without a hand the throw follows the player's own forward.
  const glm::vec3 forward = hand ? hand->transform().forward() : transform().forward();
  if (engine::Rigidbody* body = current->rb.get()) body->AddForce(forward * throwForce, engine::ForceMode::Impulse);
  // Dropping the choice makes the next update search afresh, so the thrown item can be chosen
  // again if it is still in front.
  currentDraggableItem.Reset();
}

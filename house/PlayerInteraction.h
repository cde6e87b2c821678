#pragma once
// Grab and throw on the player. Each frame, while nothing is held, a sphere of radius 0.5 swept
// forward up to `pickupRange` picks the draggable object in front (a hit on anything else keeps
// the last choice; no hit clears it). The pick-up button shows for a chosen object not held, the
// throw button for a held one; throwing releases it first and then pushes it along the hand's
// forward by `throwForce`.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
namespace ui {
class Button;
}
}  // namespace engine

class DraggableItem;

class PlayerInteraction : public engine::Component {
 public:
  static constexpr float kCastRadius = 0.5f;

  engine::Ref<engine::GameObject> playerHand;
  float pickupRange = 0.1f;
  engine::Ref<engine::ui::Button> pickupButton;
  engine::Ref<engine::ui::Button> throwButton;
  float throwForce = 100;  // impulse

  engine::Ref<DraggableItem> currentDraggableItem;  // run-time

  void DetectDraggableItem();
  void OnPickupButtonClicked();
  void OnThrowButtonClicked();

  void OnFirstFrame() override;
  void OnUpdate() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("playerHand", &PlayerInteraction::playerHand);
    t.Field("pickupRange", &PlayerInteraction::pickupRange);
    t.Field("pickupButton", &PlayerInteraction::pickupButton);
    t.Field("throwButton", &PlayerInteraction::throwButton);
    t.Field("throwForce", &PlayerInteraction::throwForce);
    t.Method("OnPickupButtonClicked", &PlayerInteraction::OnPickupButtonClicked);
    t.Method("OnThrowButtonClicked", &PlayerInteraction::OnThrowButtonClicked);
  }

 private:
  void ShowButtons();
};

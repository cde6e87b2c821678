#pragma once
// What the car run's player tells its interface: the carried items changed, and a short message to
// show. The run's interface (HouseUIManager) is one; the player finds it in the scene and knows
// nothing of how it is drawn, while the interface reads the player to show its buttons.
#include <string>

#include "engine/core/Component.h"

class CarRunFeedback : public engine::Component {
 public:
  // Draws the carried items again.
  virtual void UpdateInventoryUI() = 0;
  // Shows `message` for `duration` seconds.
  virtual void ShowPopupMessage(const std::string& message, float duration) = 0;
};

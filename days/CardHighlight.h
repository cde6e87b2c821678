#pragma once
// What the scenarios ask of the cards' highlight when a card is pressed, at the start and at a new
// day: to put it out (the highlight then shows the day's scenario again). ButtonManager is one; the
// scenario manager's `buttonManager` names it in the scene, so the scenarios know nothing of how
// the cards are lit.
#include "engine/core/Component.h"

class CardHighlight : public engine::Component {
 public:
  virtual void ResetButtons() = 0;
};

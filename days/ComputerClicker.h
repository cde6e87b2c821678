#pragma once
// The computer in the bunker picture: a tap opens or closes the notebook and hands the guide from
// the first light (towards the computer) to the second (towards the control panel). The first tap
// of day 1 is logged once as "Event: computer_first_opened_day_1".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

class DayManager;
class NotebookWindow;

class ComputerClicker : public engine::Component, public engine::ui::PointerClickHandler {
 public:
  engine::Ref<NotebookWindow> notebookWindow;
  engine::Ref<DayManager> dayManager;
  bool firstTimeOpenedOnDayOne = true;

  void Tap();

  void OnFirstFrame() override;
  void OnPointerClick(const engine::ui::PointerEventData&) override { Tap(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("notebookWindow", &ComputerClicker::notebookWindow);
    t.Field("dayManager", &ComputerClicker::dayManager);
    t.Method("Tap", &ComputerClicker::Tap);
  }
};

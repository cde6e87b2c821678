#pragma once
// The control panel in the bunker picture: a tap opens or closes the ration window, counts the
// shelves for the toggles and puts the guide arrow away. The first tap of day 1 is logged once as
// "Event: control_panel_first_opened_day_1".
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

class ArrowManager;
class ControlPanel;
class DayManager;
class DecisionWindow;

class ControlPanelClicker : public engine::Component, public engine::ui::PointerClickHandler {
 public:
  engine::Ref<DecisionWindow> decisionWindow;
  engine::Ref<ControlPanel> controlPanel;
  engine::Ref<DayManager> dayManager;
  engine::Ref<ArrowManager> arrowManager;
  bool firstTimeOpenedOnDayOne = true;

  void Tap();

  void OnPointerClick(const engine::ui::PointerEventData&) override { Tap(); }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("decisionWindow", &ControlPanelClicker::decisionWindow);
    t.Field("controlPanel", &ControlPanelClicker::controlPanel);
    t.Field("dayManager", &ControlPanelClicker::dayManager);
    t.Field("arrowManager", &ControlPanelClicker::arrowManager);
    t.Method("Tap", &ControlPanelClicker::Tap);
  }
};

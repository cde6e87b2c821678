#pragma once
// Binds the on-screen control-panel button to the control panel's opening, on its first frame.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Button;
}
class ControlPanel;

class UiManager : public engine::Component {
 public:
  engine::Ref<engine::ui::Button> controlPanelButton;
  engine::Ref<ControlPanel> controlPanel;

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("controlPanelButton", &UiManager::controlPanelButton);
    t.Field("controlPanel", &UiManager::controlPanel);
  }
};

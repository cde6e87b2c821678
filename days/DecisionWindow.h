#pragma once
// The window of the ration toggles, on the window's own object, with a shield behind it that
// takes the taps meant for the scene.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class DecisionWindow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> clickShield;
  bool isOpen = false;

  // Opens a closed window, closes an open one (window and shield together).
  void ToggleWindow();
  // With a click.
  void CloseWindow();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("clickShield", &DecisionWindow::clickShield);
    t.Method("ToggleWindow", &DecisionWindow::ToggleWindow);
    t.Method("CloseWindow", &DecisionWindow::CloseWindow);
  }

 private:
  void Show(bool shown);
};

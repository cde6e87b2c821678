#pragma once
// The computer's notebook: two pages on the window's own object. Opening shows the first page;
// closing it on day 1 brings up the guide arrow towards the control panel.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class ArrowManager;

class NotebookWindow : public engine::Component {
 public:
  engine::Ref<engine::GameObject> page1, page2;
  engine::Ref<ArrowManager> arrowManager;
  bool isOpen = false;

  void ToggleNotebookWindow();
  void NextPage();      // with a click
  void PreviousPage();  // silent
  void CloseNotepad();  // with a click

  void OnFirstFrame() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("page1", &NotebookWindow::page1);
    t.Field("page2", &NotebookWindow::page2);
    t.Field("arrowManager", &NotebookWindow::arrowManager);
    t.Method("ToggleNotebookWindow", &NotebookWindow::ToggleNotebookWindow);
    t.Method("NextPage", &NotebookWindow::NextPage);
    t.Method("PreviousPage", &NotebookWindow::PreviousPage);
    t.Method("CloseNotepad", &NotebookWindow::CloseNotepad);
  }
};

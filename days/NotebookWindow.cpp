/*
 * Shows one of two pages, or neither, and keeps `isOpen` in step with the window object's active
 * state. The page methods switch pages without touching that flag; toggling and closing set both.
 */
#include "days/NotebookWindow.h"

#include "days/ArrowManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(NotebookWindow, "NotebookWindow");

namespace {

void Show(const engine::Ref<engine::GameObject>& page, bool shown) {
  if (engine::GameObject* p = page.get()) p->SetActive(shown);
}

void Click() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->buttonClickSound);
}

}  // namespace

void NotebookWindow::OnFirstFrame() {
  // Both pages start hidden, whatever the scene has authored.
  Show(page1, false);
  Show(page2, false);
}

void NotebookWindow::ToggleNotebookWindow() {
  engine::Log::Info("ToggleNotebookWindow called");
  isOpen = !isOpen;
  gameObject().SetActive(isOpen);
  engine::Log::Info(std::string("Is notebook window active: ") + (isOpen ? "True" : "False"));
  // Page 2 is hidden on either outcome, so reopening lands on page 1 whichever page was left.
  Show(page1, isOpen);
  Show(page2, false);
}

void NotebookWindow::NextPage() {
  Click();
  Show(page1, false);
  Show(page2, true);
}

void NotebookWindow::PreviousPage() {
  Show(page1, true);
  Show(page2, false);
}

void NotebookWindow::CloseNotepad() {
  Click();
  Show(page1, false);
  Show(page2, false);
  gameObject().SetActive(false);
  isOpen = false;
  if (ArrowManager* arrow = arrowManager.get()) arrow->ShowArrow();
}

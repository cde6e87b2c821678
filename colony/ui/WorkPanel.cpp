/*
 * Fills a fixed set of lines that creation collects once: each showing hides them all, then hands
 * them out again from the first.
 */
#include "colony/ui/WorkPanel.h"

#include "colony/characters/Colonist.h"
#include "colony/ui/PanelInstance.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkPanel, "WorkPanel");

engine::PerWorld<engine::Ref<WorkPanel>> WorkPanel::instance;

WorkPanel* WorkPanel::Get() { return FindPanelInstance(instance); }

void WorkPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
  lines.clear();
  if (engine::GameObject* content = lines_content.get())
    for (engine::GameObject* child : content->children())
      if (auto* line = child->GetComponent<WorkLine>()) lines.emplace_back(line);
}

void WorkPanel::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void WorkPanel::Show(bool instant) {
  UIPanel::Show(instant);
  RefreshPanel();
}

void WorkPanel::RefreshPanel() {
  for (const engine::Ref<WorkLine>& line : lines)
    if (WorkLine* l = line.get()) l->Hide();
  size_t next = 0;
  // Walks a copy, so a colonist joining or leaving the list during the fill cannot invalidate the
  // loop.
  for (Colonist* colonist : std::vector<Colonist*>(Colonist::GetAll())) {
    // Passes over lines whose handle has gone empty; once none remain, later colonists get none.
    WorkLine* line = nullptr;
    while (!line && next < lines.size()) line = lines[next++].get();
    if (!line) break;
    line->SetLine(colonist);
  }
}

}  // namespace Quarrow

/*
 * Shows a colonist's skill tracks in a fixed set of rows: ShowColonist stores the colonist, and
 * RefreshPanel rebuilds the rows from that reference.
 */
#include "colony/ui/LevelsPanel.h"

#include "colony/characters/ColonistAttribute.h"
#include "colony/ui/PanelInstance.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(LevelsPanel, "LevelsPanel");

engine::PerWorld<engine::Ref<LevelsPanel>> LevelsPanel::instance;

LevelsPanel* LevelsPanel::Get() { return FindPanelInstance(instance); }

void LevelsPanel::OnCreate() {
  UIPanel::OnCreate();
  instance.Reset(this);
}

void LevelsPanel::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void LevelsPanel::ShowColonist(Colonist* c) {
  colonist.Reset(c);
  // Equipment is not asked for: the sheet shows skills, which every colonist with needs has.
  if (!c || !c->GetAttributes()) return;
  Show(false);
  RefreshPanel();
}

void LevelsPanel::RefreshPanel() {
  // Hiding all rows first clears those left from a colonist with more tracks.
  for (const engine::Ref<AttributeUI>& row : levels)
    if (AttributeUI* r = row.get()) r->Hide();
  const Colonist* c = colonist.get();
  const ColonistAttribute* skills = c ? c->GetAttributes() : nullptr;
  if (!skills) return;
  size_t next = 0;
  for (const std::shared_ptr<LevelData>& track : skills->levels) {
    if (!track) continue;
    // Null rows are passed over without losing the track: with rows {null, A} the first track goes
    // to A.
    AttributeUI* row = nullptr;
    while (!row && next < levels.size()) row = levels[next++].get();
    // Out of rows: the remaining tracks are not shown.
    if (!row) break;
    row->SetLevel(track, skills->GetLevel(track->id), track->level_max);
  }
}

}  // namespace Quarrow

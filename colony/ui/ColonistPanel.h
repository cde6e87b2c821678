#pragma once
// The panel of a selected colonist (priority 50): its name, its kind's title, its status (the
// low needs), why it is idle when it is, a row per need (low ones marked), and its action
// buttons, which order the action at once. The stats button toggles its level sheet; hiding the
// panel hides the sheet.
#include <vector>

#include "colony/characters/Colonist.h"
#include "colony/ui/AttributeUI.h"
#include "colony/ui/SelectPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class ActionBasic;

class ColonistPanel : public SelectPanel {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> subtitle;
  engine::Ref<engine::ui::Text> status_text;
  engine::Ref<engine::ui::Text> idle_text;  // why it is idle; "" while it is not
  std::vector<engine::Ref<AttributeUI>> attributes;
  engine::Ref<Colonist> colonist;  // run time

  static engine::PerWorld<engine::Ref<ColonistPanel>> instance;
  static ColonistPanel* Get();

  void OnCreate() override;
  void OnUpdate() override;
  void OnRemove() override;

  void Show(bool instant) override;
  void Hide(bool instant) override;
  int GetPriority() const override { return 50; }
  // A selection with a Colonist.
  bool IsShowable(Selectable& selectable) const override;
  void OnClickAction(ActionBasic* action);
  void OnClickStats();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    SelectPanel::Describe(t);
    t.Field("title", &ColonistPanel::title);
    t.Field("subtitle", &ColonistPanel::subtitle);
    t.Field("status_text", &ColonistPanel::status_text);
    t.Field("idle_text", &ColonistPanel::idle_text);
    t.Field("attributes", &ColonistPanel::attributes);
    t.Method("OnClickStats", &ColonistPanel::OnClickStats);
  }
};

}  // namespace Quarrow

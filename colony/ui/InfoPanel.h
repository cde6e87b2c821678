#pragma once
// The plain panel of any selected colony object (the fallback, priority 0): the title of its
// definition when that is a craft or a spawn definition.
#include "colony/ui/SelectPanel.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class InfoPanel : public SelectPanel {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> subtitle;

  static engine::PerWorld<engine::Ref<InfoPanel>> instance;
  static InfoPanel* Get();

  void OnCreate() override;
  void OnRemove() override;

  void Show(bool instant) override;
  int GetPriority() const override { return 0; }
  // A selection with a colony object (CSObject).
  bool IsShowable(Selectable& selectable) const override;
  // The definition's title; other definitions leave the title as it is.
  void RefreshPanel();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    SelectPanel::Describe(t);
    t.Field("title", &InfoPanel::title);
    t.Field("subtitle", &InfoPanel::subtitle);
  }
};

}  // namespace Quarrow

#pragma once
// A colonist's level sheet: one row per skill track, its level out of the track's maximum.
#include <vector>

#include "colony/characters/Colonist.h"
#include "colony/ui/AttributeUI.h"
#include "colony/ui/UIPanel.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class LevelsPanel : public UIPanel {
 public:
  std::vector<engine::Ref<AttributeUI>> levels;
  engine::Ref<Colonist> colonist;  // run time

  static engine::PerWorld<engine::Ref<LevelsPanel>> instance;
  static LevelsPanel* Get();

  void OnCreate() override;
  void OnRemove() override;

  // Shown and filled only for a colonist with needs and skills.
  void ShowColonist(Colonist* c);
  void RefreshPanel();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("levels", &LevelsPanel::levels);
  }
};

}  // namespace Quarrow

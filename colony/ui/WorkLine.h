#pragma once
// One colonist's line of the work overview: its name, its status, and four switches for its
// fight, harvest, build and produce works. Filling the line sets the switches silently, so
// showing the overview changes nobody's works; a switch the player flips stores the line's four
// switches as that colonist's enabled works, and nobody else's.
#include "colony/characters/Colonist.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Quarrow {

class ActionBasic;

class WorkLine : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Text> status;
  engine::Ref<engine::ui::Toggle> fight_toggle;
  engine::Ref<engine::ui::Toggle> harvest_toggle;
  engine::Ref<engine::ui::Toggle> build_toggle;
  engine::Ref<engine::ui::Toggle> produce_toggle;
  engine::Ref<Colonist> colonist;  // run time

  void OnCreate() override;

  void SetLine(Colonist* c);
  void Hide();
  void OnChangeToggle(bool value);
  void OnClickAction(ActionBasic* action);
  // Selects the line's colonist alone and closes the overview.
  void OnClickColonist();

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("title", &WorkLine::title);
    t.Field("status", &WorkLine::status);
    t.Field("fight_toggle", &WorkLine::fight_toggle);
    t.Field("harvest_toggle", &WorkLine::harvest_toggle);
    t.Field("build_toggle", &WorkLine::build_toggle);
    t.Field("produce_toggle", &WorkLine::produce_toggle);
    t.Method("OnChangeToggle", &WorkLine::OnChangeToggle);
    t.Method("OnClickColonist", &WorkLine::OnClickColonist);
  }
};

}  // namespace Quarrow

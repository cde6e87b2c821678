#pragma once
// The bar of the colony screen's main buttons: a new harvest zone, the build, work, economy and
// technology panels (found through MainBarPanel), and unselect, which is shown only while
// something is selected or a preview is being placed.
#include "colony/ui/MainBarPanel.h"
#include "colony/ui/UIPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class MainBar : public UIPanel {
 public:
  engine::Ref<engine::GameObject> unselect_btn;

  static engine::PerWorld<engine::Ref<MainBar>> instance;

  void OnCreate() override;
  bool ClosesOnEscape() const override { return false; }  // part of the screen's frame
  void OnUpdate() override;
  void OnRemove() override;

  void OnClickZone();
  void OnClickBuild();
  void OnClickWork();
  void OnClickResource();
  void OnClickTech();
  // Unselects everything, returns the controls to select mode and hides every select panel.
  void OnClickUnselect();

  // The scene's panel that the button opens, also when hidden; none without one.
  static UIPanel* FindPanel(engine::World& world, MainBarButton button);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("unselect_btn", &MainBar::unselect_btn);
    t.Method("OnClickZone", &MainBar::OnClickZone);
    t.Method("OnClickBuild", &MainBar::OnClickBuild);
    t.Method("OnClickWork", &MainBar::OnClickWork);
    t.Method("OnClickResource", &MainBar::OnClickResource);
    t.Method("OnClickTech", &MainBar::OnClickTech);
    t.Method("OnClickUnselect", &MainBar::OnClickUnselect);
  }
};

}  // namespace Quarrow

#pragma once
// The root of the colony's interface, on the interface canvas: opens the main bar, toggles the
// pause menu with Escape, shows the best select panel for a single selection, shows warnings,
// and converts between screen, world and canvas points. It is the scene's ScreenFader: a timed
// scene change fades the black panel in through it.
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "colony/core/ScreenFader.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIAnimator.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class UIPanel;

class TheUI : public engine::Component, public ScreenFader {
 public:
  engine::Ref<engine::ui::UIAnimator> warning;  // the warning banner; its first clip is its animation
  engine::Ref<engine::ui::Text> warning_text;
  engine::Ref<engine::ui::Text> build_text;     // shown while placing on a touch device
  engine::Ref<engine::ui::Canvas> canvas;       // its own, at run time
  engine::Ref<engine::ui::RectTransform> rect;  // its own, at run time

  static engine::PerWorld<engine::Ref<TheUI>> instance;
  // The instance; when unset, the scene's TheUI, cached. nullptr without one.
  static TheUI* Get();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  // The black panel fades in (nothing without one).
  void FadeToBlack() override;
  // Hides every select panel; with exactly one object selected, shows the best one for it.
  void OnSelect();
  // Sets the banner's text and plays its animation from the beginning.
  void ShowWarning(const std::string& text);
  void OnClickPause();
  // Escape: closes the topmost shown panel (the pause menu too), else cancels the preview being
  // placed, else opens the pause menu.
  void OnEscape();
  // The last shown panel that Escape closes, in drawing order under this canvas; none.
  UIPanel* TopPanel() const;
  glm::vec2 GetCanvasSize() const;
  // Points in the canvas rectangle's units (origin at its centre); (0, 0) without a canvas, or
  // for a world point behind the camera.
  glm::vec2 ScreenPointToCanvasPos(const glm::vec2& screen) const;
  glm::vec2 WorldToCanvasPos(const glm::vec3& world) const;
  // The pause menu or a panel the main bar toggles (the technology panel) is open.
  bool IsPanelOpened() const;
  // A placement preview is being placed: looked up once a frame by TheUI's update (a walk over
  // the scene's components), which the main bar reads after it.
  bool IsBuildMode() const { return build_mode_; }
  static bool FindBuildMode(engine::World& world);
  // Cancels every preview being placed in the world; whether there was one.
  static bool CancelPlacing(engine::World& world);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("warning", &TheUI::warning);
    t.Field("warning_text", &TheUI::warning_text);
    t.Field("build_text", &TheUI::build_text);
    t.Method("ShowWarning", &TheUI::ShowWarning);
    t.Method("OnClickPause", &TheUI::OnClickPause);
  }

 private:
  engine::CallbackToken on_select_ = 0;
  bool build_mode_ = false;
};

}  // namespace Quarrow

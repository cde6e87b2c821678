#pragma once
// The one tooltip box of the colony screen: it shows a hovered target's title, description and
// icon, follows the pointer on the side of it that keeps it on the canvas, and hides once its
// target is no longer hovered. SetSize takes a target's size and text size; ResetSize goes back
// to the authored ones.
#include <vector>

#include <glm/glm.hpp>

#include "colony/ui/CraftSlot.h"
#include "colony/ui/UIPanel.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class TooltipTarget;
class TooltipTargetUI;

class TooltipBox : public UIPanel {
 public:
  engine::Ref<engine::ui::RectTransform> box;  // the inner rectangle
  engine::Ref<engine::ui::Text> title, desc;
  engine::Ref<engine::ui::Image> icon;  // shown only when there is a sprite
  engine::Ref<engine::GameObject> cost_group;
  std::vector<engine::Ref<CraftSlot>> cost_slots;
  engine::Ref<TooltipTarget> current;
  engine::Ref<TooltipTargetUI> current_ui;
  engine::Ref<engine::ui::RectTransform> rect;  // its own
  int start_width = 0, start_height = 0, start_text_size = 0;  // as authored, at creation

  static engine::PerWorld<engine::Ref<TooltipBox>> instance;

  void OnCreate() override;
  bool ClosesOnEscape() const override { return false; }  // part of the screen's frame
  void OnUpdate() override;
  void OnRemove() override;

  using UIPanel::Hide;
  using UIPanel::Show;
  void Show(TooltipTarget& target);
  void Show(TooltipTargetUI& target);
  // Hides the box when it shows that target.
  void Hide(TooltipTarget& target);
  void Hide(TooltipTargetUI& target);
  void SetSize(int width, int height, int text_size);
  void ResetSize();
  // Puts the box at the pointer, on the side of it facing the canvas centre.
  void UpdateAnchoring();
  // The inner box's pivot for a pointer at `p` (canvas units) on a canvas of `canvas_size`.
  static glm::vec2 PivotFor(const glm::vec2& p, const glm::vec2& canvas_size);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UIPanel::Describe(t);
    t.Field("box", &TooltipBox::box);
    t.Field("title", &TooltipBox::title);
    t.Field("desc", &TooltipBox::desc);
    t.Field("icon", &TooltipBox::icon);
    t.Field("cost_group", &TooltipBox::cost_group);
    t.Field("cost_slots", &TooltipBox::cost_slots);
  }

 private:
  void Fill(const std::string& head, const std::string& body, const std::string& sprite);
};

}  // namespace Quarrow

#pragma once
// A slot showing a craft (a building, a recipe, a technology) or a group, with a quantity, a
// highlight, and a look for crafts that cannot be made now (half alpha) and quantities that
// cannot be paid (red). It keeps its own hover flag from the pointer.
#include <memory>

#include "colony/content/CraftData.h"
#include "colony/content/GroupData.h"
#include "colony/ui/UISlot.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Quarrow {

class CraftSlot : public UISlot {
 public:
  engine::Ref<engine::ui::Text> title;
  engine::Ref<engine::ui::Image> icon;
  engine::Ref<engine::ui::Image> highlight;
  engine::Ref<engine::ui::Text> quantity;  // shown only for a quantity above 0
  float hover_delay = 0.5f;  // seconds
  bool tooltip = true;
  std::shared_ptr<CraftData> item;
  std::shared_ptr<GroupData> group;
  engine::Ref<engine::ui::CanvasGroup> canvas_group;  // its own, found at creation
  bool valid = true;
  bool hover = false;
  float timer = 0;  // seconds hovered

  void OnCreate() override;
  void OnDisable() override;
  void OnUpdate() override;

  void SetSlot(const std::shared_ptr<CraftData>& craft, int count);
  void SetSlot(const std::shared_ptr<GroupData>& craft_group, int count);
  // Alpha 1 when valid, 0.5 when not.
  void SetValid(bool v);
  // The quantity white when it can be paid, red when not.
  void SetQuantityValid(bool v);
  void SetHighlight(bool v);
  CraftData* GetItem() const { return item.get(); }
  GroupData* GetGroup() const { return group.get(); }
  bool IsValid() const { return valid; }
  bool IsHover() const { return hover; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    UISlot::Describe(t);
    t.Field("title", &CraftSlot::title);
    t.Field("icon", &CraftSlot::icon);
    t.Field("highlight", &CraftSlot::highlight);
    t.Field("quantity", &CraftSlot::quantity);
    t.Field("hover_delay", &CraftSlot::hover_delay);
    t.Field("tooltip", &CraftSlot::tooltip);
    t.Field("item", &CraftSlot::item);
    t.Field("group", &CraftSlot::group);
  }

 private:
  void Reset(const std::string& sprite, const std::string& text, int count);
};

}  // namespace Quarrow

#pragma once
// One tab of a row of filter tabs (`tab_group` names the row): clicking it selects it and
// unselects the others of its row, its highlight shows while selected, and the row answers which
// group it filters by.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/GroupData.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class TabFilter : public engine::Component {
 public:
  std::string tab_group;
  std::shared_ptr<GroupData> filter_group;  // none: the tab shows everything
  engine::Ref<engine::GameObject> highlight;
  bool select_at_start = false;
  engine::Ref<engine::ui::Button> button;  // none: the button on its own object
  bool selected = false;
  engine::CallbackList<TabFilter*> onClick;

  static engine::PerWorld<std::vector<TabFilter*>> button_list;  // every live tab, in creation order

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnRemove() override;

  void Select() { selected = true; }
  void Unselect() { selected = false; }
  // Selects this tab alone in its row, then raises onClick.
  void OnClick();

  static std::vector<TabFilter*> GetAll(const std::string& group);
  // Selects the tabs of the row that filter by `filter`, unselecting the rest.
  static void Select(const std::string& group, const GroupData* filter);
  static void UnselectAll(const std::string& group);
  // The filter of the row's first selected tab; none when none is selected or that tab has none.
  static GroupData* GetGroupSeleted(const std::string& group);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("tab_group", &TabFilter::tab_group);
    t.Field("filter_group", &TabFilter::filter_group);
    t.Field("highlight", &TabFilter::highlight);
    t.Field("select_at_start", &TabFilter::select_at_start);
    t.Field("button", &TabFilter::button);
    t.Field("onClick", &TabFilter::onClick);
    t.Method("OnClick", &TabFilter::OnClick);
  }
};

}  // namespace Quarrow

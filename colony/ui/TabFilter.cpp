/*
 * A row is simply the tabs in `button_list` that share a `tab_group`, so there is no row object to
 * keep in step. Selecting only changes the `selected` flags; each tab's update then brings its
 * highlight into line.
 */
#include "colony/ui/TabFilter.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TabFilter, "TabFilter");

engine::PerWorld<std::vector<TabFilter*>> TabFilter::button_list;

void TabFilter::OnCreate() {
  button_list.push_back(this);
  if (!button) button.Reset(GetComponent<engine::ui::Button>());
  if (engine::ui::Button* own = button.get()) own->onClick.Add([this] { OnClick(); }, this);
}

void TabFilter::OnRemove() { std::erase(button_list.value(), this); }

void TabFilter::OnFirstFrame() {
  if (select_at_start) selected = true;
}

void TabFilter::OnUpdate() {
  if (engine::GameObject* shown = highlight.get(); shown && shown->activeSelf() != selected) shown->SetActive(selected);
}

void TabFilter::OnClick() {
  // Clears the whole row, this tab included, so it must come before Select. Listeners run last and
  // already find the new choice through GetGroupSeleted.
  UnselectAll(tab_group);
  Select();
  onClick.Invoke(this);
}

std::vector<TabFilter*> TabFilter::GetAll(const std::string& group) {
  std::vector<TabFilter*> out;
  for (TabFilter* tab : button_list)
    if (tab->tab_group == group) out.push_back(tab);
  return out;
}

void TabFilter::Select(const std::string& group, const GroupData* filter) {
  UnselectAll(group);
  // Compares pointers: a null filter selects the tabs without a group, and a filter no tab has
  // leaves the row with nothing selected.
  for (TabFilter* tab : GetAll(group))
    if (tab->filter_group.get() == filter) tab->Select();
}

void TabFilter::UnselectAll(const std::string& group) {
  for (TabFilter* tab : GetAll(group)) tab->Unselect();
}

GroupData* TabFilter::GetGroupSeleted(const std::string& group) {
  for (TabFilter* tab : button_list)
    if (tab->tab_group == group && tab->selected) return tab->filter_group.get();
  return nullptr;
}

}  // namespace Quarrow

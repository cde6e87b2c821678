/*
 * Links global input and selection events to the panels. A selection change hides the select
 * panels and opens at most one; Escape works through open panels, then placement previews, then
 * the pause menu, doing one of these per press. The build mode flag is refreshed on each update,
 * so readers get the value of the last update rather than a fresh search.
 */
#include "colony/ui/TheUI.h"

#include <memory>
#include <vector>

#include "colony/buildings/Buildable.h"
#include "colony/core/TheGame.h"
#include "colony/ui/BlackPanel.h"
#include "colony/ui/MainBar.h"
#include "colony/ui/PauseMenu.h"
#include "colony/ui/SelectPanel.h"
#include "colony/ui/UIPanel.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheUI, "TheUI");

engine::PerWorld<engine::Ref<TheUI>> TheUI::instance;

TheUI* TheUI::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) instance.Reset(world->FindObjectOfType<TheUI>());
  return instance.get();
}

void TheUI::OnCreate() {
  instance.Reset(this);
  canvas.Reset(GetComponent<engine::ui::Canvas>());
  rect.Reset(&engine::ui::EnsureRectTransform(gameObject()));
  if (engine::ui::Text* label = warning_text.get()) label->SetText("");
  if (engine::ui::Text* label = build_text.get()) label->gameObject().SetActive(false);
  // The token is kept because OnRemove needs it to take this listener off again.
  on_select_ = Selectable::onSelectAny->Add([this] { OnSelect(); }, this);
}

void TheUI::OnRemove() {
  Selectable::onSelectAny->Remove(on_select_);
  if (instance.get() == this) instance.Reset(nullptr);
}

void TheUI::OnFirstFrame() {
  if (MainBar* bar = MainBar::instance.get()) bar->Show(true);
}

void TheUI::OnUpdate() {
  // Handled before the build mode lookup, so the flag is worked out after any cancelling that
  // Escape caused.
  if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnEscape();
  build_mode_ = FindBuildMode(gameObject().world());
  if (engine::ui::Text* label = build_text.get()) {
    const bool shown = TheGame::IsMobile() && build_mode_;
    // Switches the label only when its state differs, not on each frame.
    if (label->gameObject().activeSelf() != shown) label->gameObject().SetActive(shown);
  }
}

void TheUI::FadeToBlack() {
  if (BlackPanel* black = BlackPanel::instance.get()) black->FadeToBlack();
}

void TheUI::OnSelect() {
  // Must come first: after Show it would close the panel just opened.
  SelectPanel::HideAll();
  if (Selectable::GetSelectionCount() == 1) SelectPanel::Show(*Selectable::GetAllSelected().front());
}

void TheUI::ShowWarning(const std::string& text) {
  if (engine::ui::Text* label = warning_text.get()) label->SetText(text);
  // The clip check guards front(), which is undefined on an empty list; the text is set even when
  // there is no animation to play.
  if (engine::ui::UIAnimator* banner = warning.get(); banner && !banner->clips.empty())
    banner->Play(banner->clips.front().name);
}

void TheUI::OnClickPause() {
  if (PauseMenu* menu = PauseMenu::instance.get()) menu->Toggle(false);
}

namespace {

// Lists an object's own panels, then those of its children in order; an inactive object drops out
// with its whole subtree. A root with children A (holding B) and C gives A, B, C.
void CollectPanels(const engine::GameObject& object, std::vector<UIPanel*>& out) {
  if (!object.activeSelf()) return;
  for (const std::shared_ptr<engine::Component>& c : object.components())
    if (auto* panel = dynamic_cast<UIPanel*>(c.get())) out.push_back(panel);
  for (engine::GameObject* child : object.children()) CollectPanels(*child, out);
}

}  // namespace

UIPanel* TheUI::TopPanel() const {
  std::vector<UIPanel*> panels;
  CollectPanels(gameObject(), panels);
  // Walks backwards because later entries are drawn over earlier ones: from A, B, C it tries C
  // first. Panels that refuse Escape, such as the tooltip box, are passed over.
  for (auto it = panels.rbegin(); it != panels.rend(); ++it)
    if ((*it)->IsVisible() && (*it)->ClosesOnEscape()) return *it;
  return nullptr;
}

void TheUI::OnEscape() {
  if (UIPanel* top = TopPanel()) {
    top->Hide(false);
    return;
  }
  // True when previews were found, which ends this press here; otherwise the same press would also
  // open the pause menu.
  if (CancelPlacing(gameObject().world())) return;
  OnClickPause();
}

glm::vec2 TheUI::GetCanvasSize() const {
  const engine::ui::Canvas* own = canvas.get();
  return own ? own->size() : glm::vec2(0);
}

glm::vec2 TheUI::ScreenPointToCanvasPos(const glm::vec2& screen) const {
  const engine::ui::Canvas* own = canvas.get();
  if (!own) return glm::vec2(0);
  // A failed conversion also gives (0, 0), which is the canvas centre, so callers cannot tell the
  // two apart.
  return own->ScreenToCanvas(screen).value_or(glm::vec2(0));
}

glm::vec2 TheUI::WorldToCanvasPos(const glm::vec3& world) const {
  const engine::ui::Canvas* own = canvas.get();
  if (!own) return glm::vec2(0);
  return own->WorldToCanvas(world).value_or(glm::vec2(0));
}

bool TheUI::IsPanelOpened() const {
  if (const PauseMenu* menu = PauseMenu::instance.get(); menu && menu->IsVisible()) return true;
  const UIPanel* tech = MainBar::FindPanel(gameObject().world(), MainBarButton::Tech);
  return tech && tech->IsVisible();
}

bool TheUI::FindBuildMode(engine::World& world) {
  // Only enabled previews of the given world count, so one being placed in another world does not
  // switch this interface to build mode.
  for (const Buildable* preview : Buildable::placing_list)
    if (preview->IsBuilding() && &preview->gameObject().world() == &world && preview->isActiveAndEnabled())
      return true;
  return false;
}

bool TheUI::CancelPlacing(engine::World& world) {
  // A snapshot: cancelling destroys the preview, which leaves the list.
  std::vector<engine::Ref<Buildable>> previews;
  for (Buildable* preview : Buildable::placing_list)
    if (preview->IsBuilding() && !preview->killed && &preview->gameObject().world() == &world)
      previews.emplace_back(preview);
  // Each handle is resolved just before use, so a preview that went away with an earlier one is
  // skipped.
  for (const engine::Ref<Buildable>& preview : previews)
    if (Buildable* p = preview.get()) p->CancelBuild();
  // Asks the snapshot, which cancelling does not shrink, so the answer still tells whether there
  // was a preview.
  return !previews.empty();
}

}  // namespace Quarrow

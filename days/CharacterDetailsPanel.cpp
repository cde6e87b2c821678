/*
 * Shows one member's details in a panel made from a template on opening and destroyed on closing.
 * Opening checks the index, plays the member's sound, raises the background that catches taps,
 * refreshes the status words, then creates, places, fills and wires the panel. The instance
 * reference marks whether a panel is open: filling and closing both go through it and do nothing
 * when it is empty. Labels and the close button are found by object name, so the template's names
 * must match the strings here.
 */
#include "days/CharacterDetailsPanel.h"

#include <algorithm>
#include <string>

#include "days/Character.h"
#include "days/NeedBands.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(CharacterDetailsPanel, "CharacterDetailsPanel");

namespace {

// Searches depth first: a child's whole subtree is searched before its next sibling, and the first
// match wins. The root's own name is not tested.
engine::GameObject* FindByName(engine::GameObject& root, const std::string& name) {
  for (engine::GameObject* child : root.children()) {
    if (child->name() == name) return child;
    if (engine::GameObject* found = FindByName(*child, name)) return found;
  }
  return nullptr;
}

void SetLabel(engine::GameObject& panel, const char* name, const std::string& text) {
  engine::GameObject* o = FindByName(panel, name);
  // A missing object or one without a text component is skipped, so a template may leave labels
  // out.
  if (engine::ui::Text* label = o ? o->GetComponent<engine::ui::Text>() : nullptr) label->SetText(text);
}

}  // namespace

void CharacterDetailsPanel::OnFirstFrame() {
  characterSounds.clear();
  // The sounds are matched to members by index, so the characters list must hold Bob, Betty and
  // Billy in this order. Without the audio service the list stays empty and opening is silent.
  if (AudioManager* audio = AudioManager::instance.get())
    characterSounds = {audio->bobSound, audio->bettySound, audio->billySound};
}

int CharacterDetailsPanel::IndexOf(const Character& member) const {
  for (size_t i = 0; i < characters.size(); ++i)
    if (characters[i].get() == &member) return static_cast<int>(i);
  return -1;
}

glm::vec2 CharacterDetailsPanel::KeepOnScreen(glm::vec2 point, glm::vec2 size, glm::vec2 screen) {
  // min then max, not a clamp: with a panel larger than the screen the bounds cross.
  const glm::vec2 half = size * 0.5f;
  // A 200 by 100 panel at (780, 590) on an 800 by 600 screen has its centre moved to (700, 550). A
  // panel 1000 wide gives bounds of 500 and 300; the max comes last, so the centre is 500 and the
  // left edge stays at 0.
  return glm::max(half, glm::min(point, screen - half));
}

void CharacterDetailsPanel::OpenPanel(int index) {
  // Also refuses an empty reference in the list, so the dereference below has a member.
  if (index < 0 || index >= static_cast<int>(characters.size()) || !characters[index]) {
    engine::Log::Warning("No family member " + std::to_string(index) + " for the detail panel");
    return;
  }
  Character& member = *characters[index];
  if (AudioManager* audio = AudioManager::instance.get())
    if (index < static_cast<int>(characterSounds.size())) audio->PlaySFX(characterSounds[index]);
  if (engine::GameObject* background = backgroundPanel.get()) {
    background->SetActive(true);
    // The background outlives each panel, so its handler is added once; adding it at every opening
    // would pile up calls to ClosePanel. The close button belongs to the new panel and is bound
    // each time.
    if (!backgroundBound_) {
      auto* catcher = background->GetComponent<engine::ui::Button>();
      if (!catcher) catcher = background->AddComponent<engine::ui::Button>();
      catcher->onClick.Add([this] { ClosePanel(); }, this);
      backgroundBound_ = true;
    }
  }
  // Brings the words up to date with the current needs before ShowCharacterDetails copies them
  // into the labels.
  member.UpdateHungerStatus();
  member.UpdateThirstStatus();

  engine::World& world = gameObject().world();
  engine::ui::Canvas* canvas = world.FindObjectOfType<engine::ui::Canvas>();
  engine::GameObject* panel = world.Instantiate(panelTemplate, canvas ? &canvas->gameObject() : nullptr);
  if (!panel) {
    engine::Log::Warning("The detail panel template \"" + panelTemplate.name + "\" made nothing");
    return;
  }
  // Must be set before ShowCharacterDetails, which fills whatever panel this refers to.
  panelInstance_.Reset(panel);
  if (engine::Camera* camera = engine::Camera::main()) {
    auto& rect = engine::ui::EnsureRectTransform(*panel);
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // The offset of one world unit in x and y places the panel beside the member rather than on
    // top of it.
    const glm::vec3 at = camera->WorldToScreenPoint(member.transform().position() + glm::vec3(1, 1, 0));
    const glm::vec2 screen(engine::Screen::width(), engine::Screen::height());
    // The size is multiplied by the canvas scale so that it is in the same pixels as the point and
    // the screen.
    const glm::vec2 centre = KeepOnScreen(glm::vec2(at), rect.size() * scale, screen);
    rect.SetPosition(glm::vec3(centre, 0));
  }
  engine::Log::Info("Opening panel: " + panel->name());
  ShowCharacterDetails(index);
  if (engine::GameObject* close = FindByName(*panel, "Close_Button"))
    if (auto* button = close->GetComponent<engine::ui::Button>()) button->onClick.Add([this] { ClosePanel(); }, this);
}

void CharacterDetailsPanel::ShowCharacterDetails(int index) {
  engine::GameObject* panel = panelInstance_.get();
  if (!panel || index < 0 || index >= static_cast<int>(characters.size()) || !characters[index]) return;
  const Character& m = *characters[index];
  SetLabel(*panel, "NameText", m.characterName);
  SetLabel(*panel, "HungerText", engine::format("Hunger: {0}%", m.hunger));
  SetLabel(*panel, "HealthText", engine::format("Health: {0}%", m.health));
  SetLabel(*panel, "ThirstText", engine::format("Thirst: {0}%", m.thirst));
  // The colour tag wraps the status word alone, so the "Hunger: " prefix keeps the label's own
  // colour.
  SetLabel(*panel, "StatusHungerText", "Hunger: <color=" + NeedColour(m.hunger) + ">" + m.hungerStatus + "</color>");
  SetLabel(*panel, "StatusThirstText", "Thirst: <color=" + NeedColour(m.thirst) + ">" + m.thirstStatus + "</color>");
}

void CharacterDetailsPanel::ClosePanel() {
  engine::GameObject* panel = panelInstance_.get();
  // Both the background and the close button lead here; a call with no panel open ends without
  // sound or log.
  if (!panel) return;
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->buttonClickSound);
  engine::Log::Info("Closing panel: " + panel->name());
  // The name is logged and the object destroyed before the reference is cleared, and the
  // background is hidden last so it stops catching taps.
  gameObject().world().Destroy(panel);
  panelInstance_.Reset();
  if (engine::GameObject* background = backgroundPanel.get()) background->SetActive(false);
}

// Null while no panel is open.
engine::GameObject* CharacterDetailsPanel::openPanel() const { return panelInstance_.get(); }

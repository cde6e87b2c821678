/*
 * Ties the ration toggles to the shelves and the family: a toggle's place in its list is the
 * member's place in the family list. Opening the panel stores the stock counts, and the toggle
 * handlers compare against these stored counts until the next opening. One test, MayTake, decides
 * who is eligible when toggles are opened, reopened, counted and served. The new day then turns
 * the ticked toggles into removed units and fed, watered or treated members, and leaves all of it
 * switched off.
 */
#include "days/ControlPanel.h"

#include <string>

#include "days/ArrowManager.h"
#include "days/Bunker.h"
#include "days/Character.h"
#include "days/DecisionWindow.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Toggle.h"
#include "shell/AudioManager.h"

ENGINE_REGISTER_TYPE(ControlPanel, "ControlPanel");

namespace {

// A toggle list may be shorter than the family. A missing place gives null, which SetPressable and
// the new day skip.
engine::ui::Toggle* At(const ControlPanel::Toggles& toggles, size_t i) {
  return i < toggles.size() ? toggles[i].get() : nullptr;
}

void SetPressable(engine::ui::Toggle* toggle, bool pressable) {
  if (toggle) toggle->SetInteractable(pressable);
}

const char* TrueFalse(bool v) { return v ? "True" : "False"; }

}  // namespace

// The toggles are put off before the handlers are attached, so this reset cannot reach a handler
// while the stored counts are still 0.
void ControlPanel::OnFirstFrame() {
  for (const Toggles* group : {&foodToggles, &waterToggles, &firstAidToggles})
    for (const auto& t : *group)
      if (engine::ui::Toggle* toggle = t.get()) toggle->SetIsOn(false);
  for (const auto& t : foodToggles)
    if (t) t->onValueChanged.Add([this](bool) { OnToggleFood(); }, this);
  for (const auto& t : waterToggles)
    if (t) t->onValueChanged.Add([this](bool) { OnToggleWater(); }, this);
  for (const auto& t : firstAidToggles)
    if (t) t->onValueChanged.Add([this](bool) { OnToggleFirstAid(); }, this);
}

void ControlPanel::OpenControlPanel() {
  engine::Log::Info("OpenControlPanel called");
  if (Bunker* b = bunker.get()) {
    availableFood = b->CountFood();
    availableWater = b->CountWater();
    availableFirstAid = b->CountFirstAid();
  }
  UpdateToggleAvailability();
}

// Counts the shelves itself instead of using the stored counts; with no bunker all three are 0 and
// nothing is pressable. Stock only matters here as none or some: with one unit of food and three
// members at home, all three food toggles become pressable.
void ControlPanel::UpdateToggleAvailability() {
  Bunker* b = bunker.get();
  const int food = b ? b->CountFood() : 0;
  const int water = b ? b->CountWater() : 0;
  const int aid = b ? b->CountFirstAid() : 0;
  engine::Log::Info("Available Food: " + std::to_string(food));
  engine::Log::Info("Available Water: " + std::to_string(water));
  engine::Log::Info("Available First Aid: " + std::to_string(aid));
  for (size_t i = 0; i < characters.size(); ++i) {
    const bool canEat = MayTake(i, foodToggles) && food > 0;
    const bool canDrink = MayTake(i, waterToggles) && water > 0;
    const bool canBeTreated = MayTake(i, firstAidToggles) && aid > 0;
    SetPressable(At(foodToggles, i), canEat);
    SetPressable(At(waterToggles, i), canDrink);
    SetPressable(At(firstAidToggles, i), canBeTreated);
    const std::string index = std::to_string(i);
    engine::Log::Info("Food Toggle [" + index + "] Interactable: " + TrueFalse(canEat));
    engine::Log::Info("Water Toggle [" + index + "] Interactable: " + TrueFalse(canDrink));
    engine::Log::Info("First Aid Toggle [" + index + "] Interactable: " + TrueFalse(canBeTreated));
  }
}

// The supply is recognised by the address of the list, so callers must pass the panel's own list:
// a copy of firstAidToggles would be judged like food, without the sickness test. An index past
// the family or an empty reference gives false.
bool ControlPanel::MayTake(size_t i, const Toggles& toggles) const {
  const Character* member = i < characters.size() ? characters[i].get() : nullptr;
  if (!member || !member->isAlive || member->isInExpedition) return false;
  return &toggles != &firstAidToggles || member->isSick;
}

// Does not look at the stock; OnToggle calls it only while fewer toggles are on than there are
// units.
void ControlPanel::EnableTogglesOfThoseWhoMayTake(const Toggles& toggles) {
  for (size_t i = 0; i < toggles.size(); ++i) SetPressable(toggles[i].get(), MayTake(i, toggles));
}

// Unlike CountToggles, this leaves out toggles that are on for someone who may not take the
// supply. Toggles on for members 0 and 2 with member 2 away give 1, so one unit is spent.
int ControlPanel::CountServed(const Toggles& toggles) const {
  int n = 0;
  for (size_t i = 0; i < toggles.size(); ++i) n += toggles[i] && toggles[i]->isOn() && MayTake(i, toggles);
  return n;
}

int ControlPanel::CountToggles(const Toggles& toggles) {
  int n = 0;
  for (const auto& t : toggles) n += t && t->isOn();
  return n;
}

void ControlPanel::EnableAllToggles(const Toggles& toggles) {
  for (const auto& t : toggles) SetPressable(t.get(), true);
}

void ControlPanel::DisableRemainingToggles(const Toggles& toggles) {
  for (const auto& t : toggles)
    if (t && !t->isOn()) t->SetInteractable(false);
}

// With 2 units, the first tick gives 1 < 2 and the eligible toggles stay open; the second gives 2,
// which is not below 2, and the toggles still off are blocked.
void ControlPanel::OnToggle(const Toggles& toggles, int available, const char* kind, const char* handler) {
  engine::Log::Info(std::string(handler) + " called");
  const int n = CountToggles(toggles);
  engine::Log::Info(std::string("Toggled ") + kind + " Count: " + std::to_string(n));
  if (n < available) {
    engine::Log::Info(std::string("Enabling all ") + kind + " toggles");
    // Not a dead or away member's: a ration ticked there would spend a unit on no one.
    EnableTogglesOfThoseWhoMayTake(toggles);
    return;
  }
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySFX(audio->buttonClickSound);
  engine::Log::Info(std::string("Disabling remaining ") + kind + " toggles");
  // Toggles that are on stay pressable, so a choice can be taken back, which brings the count
  // under the limit again.
  DisableRemainingToggles(toggles);
}

void ControlPanel::OnToggleFood() { OnToggle(foodToggles, availableFood, "Food", "OnToggleFood"); }
void ControlPanel::OnToggleWater() { OnToggle(waterToggles, availableWater, "Water", "OnToggleWater"); }
void ControlPanel::OnToggleFirstAid() { OnToggle(firstAidToggles, availableFirstAid, "First Aid", "OnToggleFirstAid"); }

// Food and water are counted before the loop, because the loop switches off the toggles that
// CountServed reads. First aid is not removed by count: each treated member takes one object out
// of the first-aid slot inside the loop.
void ControlPanel::OnNewDay() {
  engine::Log::Info("OnNewDay called");
  if (Bunker* b = bunker.get()) {
    b->RemoveMultipleFoodFromBunker(CountServed(foodToggles));
    b->RemoveMultipleWaterFromBunker(CountServed(waterToggles));
  }
  for (size_t i = 0; i < characters.size(); ++i) {
    Character* member = characters[i].get();
    // Asked before anything is served: the first aid cures, and must still count as taken.
    const bool eats = MayTake(i, foodToggles);
    const bool drinks = MayTake(i, waterToggles);
    const bool treated = MayTake(i, firstAidToggles);
    engine::ui::Toggle* food = At(foodToggles, i);
    engine::ui::Toggle* water = At(waterToggles, i);
    engine::ui::Toggle* aid = At(firstAidToggles, i);
    // Off without a notice: a handler here would re-enable toggles on the counts of the panel's
    // last opening, and the next day could feed from an empty shelf.
    if (food && food->isOn()) {
      // MayTake is false for an empty reference, so a true answer also means that the member
      // pointer is not null.
      if (eats) member->UseFood();
      food->SetIsOn(false);
    }
    if (water && water->isOn()) {
      if (drinks) member->UseWater();
      water->SetIsOn(false);
    }
    if (aid && aid->isOn()) {
      if (treated) {
        // Destroyed at once and not at the end of the frame, so a second patient in the same loop
        // finds the next item as child 0.
        if (engine::GameObject* slot = firstAidSlot.get(); slot && slot->childCount() > 0)
          gameObject().world().DestroyImmediate(slot->GetChild(0));
        member->UseAid();
      }
      aid->SetIsOn(false);
    }
    SetPressable(food, false);
    SetPressable(water, false);
    SetPressable(aid, false);
    if (DecisionWindow* window = decisionWindow.get()) window->CloseWindow();
  }
  if (ArrowManager* arrow = arrowManager.get()) arrow->HideArrow();
}

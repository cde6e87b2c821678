/*
 * Shows the day's story with its choice cards and carries out the chosen card when the day
 * changes. OnFirstFrame hooks up the language, new-day and card events, and DisplayScenario
 * redraws everything from the clock's day and the shelves. A card press only stores the choice in
 * selectedChoice and unlocks the next-day button. The supplies move later, in AdvanceToNextDay,
 * which counts on the clock having moved on already. Texts are looked up by keys built from the
 * day and card numbers.
 */
#include "days/ScenarioManager.h"

#include "days/Bunker.h"
#include "days/CardHighlight.h"
#include "days/DayClock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "shell/LocalizationManager.h"

ENGINE_REGISTER_TYPE(ScenarioManager, "ScenarioManager");

namespace {

// Without a localization manager this gives the same marker as a missing key, so callers need a
// single comparison.
std::string Localized(const std::string& key) {
  LocalizationManager* texts = LocalizationManager::instance.get();
  return texts ? texts->GetLocalizedValue(key) : LocalizationManager::kNotFound;
}

// The icon is the first image below the card, not the card's own background.
engine::ui::Image* IconOf(engine::ui::Button& button) {
  for (engine::GameObject* child : button.gameObject().children())
    if (auto* image = child->GetComponentInChildren<engine::ui::Image>(true)) return image;
  return nullptr;
}

}  // namespace

int ScenarioManager::day() const {
  const DayClock* days = dayManager.get();
  return days ? days->GetCurrentDay() : 1;
}

// Entries are indexed by the day itself, so entry 0 is not reached: 5 entries cover days 1 to 4.
// Other days give null, which callers treat as a day without cards.
const Scenario* ScenarioManager::today() const {
  const int d = day();
  if (d < 1 || d >= static_cast<int>(scenarios.size())) return nullptr;
  return &scenarios[d];
}

std::string ScenarioManager::ResultKey(int day, int card) {
  return "day" + std::to_string(day) + "_button" + std::to_string(card) + "_result";
}

void ScenarioManager::OnFirstFrame() {
  if (LocalizationManager* texts = LocalizationManager::instance.get())
    languageToken_ = texts->OnLanguageChanged.Add(
        [this] {
          engine::Log::Info("Language changed event triggered.");
          DisplayScenario();
        },
        this);
  if (DayClock* days = dayManager.get()) days->NewDayEvent().Add([this] { AdvanceToNextDay(); }, this);
  engine::ui::Button* cards[] = {choiceButton1.get(), choiceButton2.get(), choiceButton3.get()};
  for (int k = 0; k < 3; ++k)
    if (cards[k]) cards[k]->onClick.Add([this, k] { HandleButtonPress(k); }, this);
  if (CardHighlight* buttons = buttonManager.get()) buttons->ResetButtons();
  if (engine::ui::Text* welcome = welcomeText.get()) {
    if (day() == 1) {
      welcome->SetText(Localized("welcome_text"));
      welcome->gameObject().SetActive(true);
    } else {
      welcome->gameObject().SetActive(false);
    }
  }
  DisplayScenario();
}

void ScenarioManager::OnRemove() {
  if (languageToken_ && LocalizationManager::instance) LocalizationManager::instance->OnLanguageChanged.Remove(languageToken_);
  languageToken_ = 0;
}

void ScenarioManager::ShowCard(engine::ui::Button* button, const Choice& choice, bool shown) {
  if (!button) return;
  button->gameObject().SetActive(shown);
  if (!shown) return;
  // The enum value is the index into the icons, so Food takes entry 2. A list too short for the
  // type leaves the icon as it is.
  const auto type = static_cast<size_t>(choice.choiceType);
  if (engine::ui::Image* icon = IconOf(*button); icon && type < choiceIcons.size()) icon->sprite = choiceIcons[type];
}

void ScenarioManager::DisplayScenario() {
  const int d = day();
  const Scenario* s = today();
  std::string story = Localized("day" + std::to_string(d) + "_scenario");
  // Past the authored days the player reads nothing rather than the look-up's marker.
  if (!s && story == LocalizationManager::kNotFound) story.clear();
  if (engine::ui::Text* text = scenarioText.get()) text->SetText(story);
  engine::ui::Button* nextDay = dayManager ? dayManager->NextDayButton() : nullptr;
  if (!s) {
    engine::Log::Info("No scenario for day " + std::to_string(d) + ": a day without cards");
    ShowCard(choiceButton1.get(), {}, false);
    ShowCard(choiceButton2.get(), {}, false);
    ShowCard(choiceButton3.get(), {}, false);
    // HandleButtonPress ignores presses on such a day, so the button has to be unlocked here.
    if (nextDay) nextDay->SetInteractable(true);
    return;
  }
  const Bunker* shelves = bunker.get();
  // With no bunker to ask, only Yes and No can be pressed, as they need no supply.
  auto pressable = [&](const Choice& c) {
    return shelves ? shelves->IsItemInSlot(ConvertChoiceTypeToItem(c.choiceType))
                   : (c.choiceType == ChoiceType::Yes || c.choiceType == ChoiceType::No);
  };
  const std::pair<engine::ui::Button*, const Choice*> cards[] = {
      {choiceButton1.get(), &s->choice1}, {choiceButton2.get(), &s->choice2}, {choiceButton3.get(), &s->choice3}};
  for (const auto& [button, choice] : cards)
    if (button) button->SetInteractable(pressable(*choice));
  ShowCard(choiceButton1.get(), s->choice1, s->hasChoice);
  ShowCard(choiceButton2.get(), s->choice2, s->hasChoice);
  // Locked until HandleButtonPress has stored a choice.
  if (s->hasChoice && nextDay) nextDay->SetInteractable(false);
  ShowCard(choiceButton3.get(), s->choice3, s->hasThirdChoice);
}

void ScenarioManager::HandleButtonPress(int choiceIndex) {
  const Scenario* s = today();
  if (!s || choiceIndex < 0 || choiceIndex > 2) return;
  if (CardHighlight* buttons = buttonManager.get()) buttons->ResetButtons();
  pressedButtonIndex = choiceIndex;
  const Choice* choices[] = {&s->choice1, &s->choice2, &s->choice3};
  // A copy, because it is applied after the day has changed, when today() gives another scenario.
  // A further press replaces it, so the last card pressed counts.
  selectedChoice = *choices[choiceIndex];
  if (dayManager)
    if (engine::ui::Button* nextDay = dayManager->NextDayButton()) nextDay->SetInteractable(true);
}

void ScenarioManager::ApplyChoiceEffects() {
  if (!selectedChoice) return;
  if (Bunker* shelves = bunker.get()) {
    for (Item item : selectedChoice->itemsToAdd) shelves->AddItem(item);
    for (Item item : selectedChoice->itemsToRemove) shelves->RemoveItem(item);
  }
  // The clock is a day ahead of the choice, and cards are numbered from 1 in the keys: index 1
  // pressed on day 3 is applied on day 4 and looks up "day3_button2_result". With no such text the
  // old result stays.
  const std::string result = Localized(ResultKey(day() - 1, pressedButtonIndex + 1));
  if (result != LocalizationManager::kNotFound)
    if (engine::ui::Text* text = resultText.get()) text->SetText(result);
  // Cleared so that the next day change cannot apply the same effects again.
  selectedChoice.reset();
}

void ScenarioManager::AdvanceToNextDay() {
  // The effects go first because DisplayScenario reads the shelves: a supply gained here can make
  // the new day's card for it pressable.
  if (selectedChoice) ApplyChoiceEffects();
  DisplayScenario();
  if (CardHighlight* buttons = buttonManager.get()) buttons->ResetButtons();
  if (day() != 1)
    if (engine::ui::Text* welcome = welcomeText.get()) welcome->gameObject().SetActive(false);
}

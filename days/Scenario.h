#pragma once
// The authored records of the day scenarios: one Scenario per day, with up to three choices
// (cards). A choice's type picks its card's icon and the supply the card needs on the shelves
// (Yes and No need none); its effects add, then remove, supplies. The texts shown come from the
// localized resource ("dayN_scenario", "dayN_buttonK_result"); the strings here are notes for
// the author.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"
#include "house/Item.h"

// The names and values of Item; a choice type converts to the Item of the same name.
enum class ChoiceType : int32_t {
  Yes = 0,
  No = 1,
  Food = 2,
  Water = 3,
  FirstAid = 4,
  Gun = 5,
  Flashlight = 6,
  GasMask = 7,
  BodyArmor = 8,
  Radio = 9,
};

template <>
struct engine::EnumNames<ChoiceType> {
  static constexpr std::pair<const char*, ChoiceType> values[] = {
      {"Yes", ChoiceType::Yes},           {"No", ChoiceType::No},
      {"Food", ChoiceType::Food},         {"Water", ChoiceType::Water},
      {"FirstAid", ChoiceType::FirstAid}, {"Gun", ChoiceType::Gun},
      {"Flashlight", ChoiceType::Flashlight}, {"GasMask", ChoiceType::GasMask},
      {"BodyArmor", ChoiceType::BodyArmor}, {"Radio", ChoiceType::Radio},
  };
};

struct Choice {
  std::string choiceText;  // note for the author
  std::string resultText;  // note for the author
  ChoiceType choiceType = ChoiceType::Yes;
  std::vector<Item> itemsToAdd;
  std::vector<Item> itemsToRemove;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("choiceText", &Choice::choiceText);
    t.Field("resultText", &Choice::resultText);
    t.Field("choiceType", &Choice::choiceType);
    t.Field("itemsToAdd", &Choice::itemsToAdd);
    t.Field("itemsToRemove", &Choice::itemsToRemove);
  }
};

struct Scenario {
  std::string todayText;   // note for the author
  bool hasChoice = false;  // cards 1 and 2 are offered
  bool hasThirdChoice = false;
  Choice choice1, choice2, choice3;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("todayText", &Scenario::todayText);
    t.Field("hasChoice", &Scenario::hasChoice);
    t.Field("hasThirdChoice", &Scenario::hasThirdChoice);
    t.Field("choice1", &Scenario::choice1);
    t.Field("choice2", &Scenario::choice2);
    t.Field("choice3", &Scenario::choice3);
  }
};

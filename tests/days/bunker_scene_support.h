#pragma once
// The packaged "Bunker" scene opened in a test's world, with its parts found by name.
#include <gtest/gtest.h>

#include "days/Bunker.h"
#include "days/ButtonManager.h"
#include "days/Character.h"
#include "days/ControlPanel.h"
#include "days/DayManager.h"
#include "days/GameSaveManager.h"
#include "days/ScenarioManager.h"
#include "days_test_support.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "house/BunkerInventory.h"

namespace days_test {

struct BunkerScene {
  engine::World& world;
  DayManager* days = nullptr;
  ScenarioManager* scenarios = nullptr;
  ControlPanel* rations = nullptr;
  Bunker* bunker = nullptr;
  std::vector<Character*> family;

  enum Opened { kAlreadyOpen };

  // Fills the launch's store as an alarm run would have, opens the scene and runs its first frame.
  explicit BunkerScene(engine::World& w, int food = 0, int water = 0, std::vector<Item> equipment = {}) : world(w) {
    BunkerStock& stock = BunkerInventory::StockOf(world);
    stock.itemCounts[Item::Food] = food;
    stock.itemCounts[Item::Water] = water;
    stock.storedItems = std::move(equipment);
    if (!world.LoadSceneNow("Bunker")) {
      ADD_FAILURE() << "no Bunker scene";
      return;
    }
    world.Step(kStep);
    Find();
  }
  // The scene some other way opened (the menu's load button) and past its first frame.
  BunkerScene(engine::World& w, Opened) : world(w) { Find(); }

  void Find() {
    days = world.Find("Days")->GetComponent<DayManager>();
    scenarios = world.Find("Scenarios")->GetComponent<ScenarioManager>();
    rations = world.Find("Rations")->GetComponent<ControlPanel>();
    bunker = world.Find("Shelves")->GetComponent<Bunker>();
    family = days->family();
  }
  engine::ui::Button& card(int k) const {
    engine::ui::Button* cards[] = {scenarios->choiceButton1.get(), scenarios->choiceButton2.get(),
                                   scenarios->choiceButton3.get()};
    return *cards[k];
  }
  engine::ui::Button& nextDay() const { return *days->nextDayButton; }
  std::string result() const { return scenarios->resultText->text; }
  std::string scenarioText() const { return scenarios->scenarioText->text; }
  // Lets the splash of a day go by.
  void Settle() const { RunFor(world, 2.1f); }
};

}  // namespace days_test

// The rations: toggles made pressable by who can take what, capped by the stock on the shelves,
// and served at the new day, after which every toggle is off, unpressable and silent.
#include <gtest/gtest.h>

#include "days/ControlPanel.h"
#include "days_test_support.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Toggle.h"
#include "shell/AudioManager.h"

namespace {

using days_test::CountExact;
using days_test::kStep;
using engine::ui::Toggle;

// Wires a ControlPanel to real shelves, a real AudioManager and three family members, so that the
// stock, the member flags and the toggles meet as they do in play. Index i stands for the same
// member in members, in panel->characters and in the three toggle lists. Tests stock the shelves
// and set member flags first, then open the panel, flip toggles and call OnNewDay, reading the
// outcome from the log, the shelf counts and the members' values.
class RationsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* a = world.CreateObject("Audio");
    // Kept inactive until the click sound is set, so the creation steps already find it.
    a->SetActive(false);
    audio = a->AddComponent<AudioManager>();
    audio->buttonClickSound = engine::AudioClip::Silent("click", 0.05f);
    a->SetActive(true);
    shelves.Activate();
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    engine::GameObject* o = world.CreateObject("Rations");
    panel = o->AddComponent<ControlPanel>();
    panel->bunker.Reset(shelves.bunker);
    // The panel has a first aid slot field of its own; it must name the same slot the shelves use,
    // or the two would disagree about the kit.
    panel->firstAidSlot = shelves.bunker->firstAidSlot;
    for (const char* name : {"Bob", "Betty", "Billy"}) {
      Character* c = days_test::MakeMember(world, name);
      members.push_back(c);
      panel->characters.emplace_back(c);
      // One toggle per ration kind is added for each member in the same pass, which keeps the
      // three lists in step with the characters.
      for (auto* group : {&panel->foodToggles, &panel->waterToggles, &panel->firstAidToggles}) {
        Toggle* t = world.CreateObject(std::string(name) + " toggle", canvas)->AddComponent<Toggle>();
        t->is_on = true;  // authored on: the first frame switches it off
        group->emplace_back(t);
      }
    }
    world.Step(kStep);
  }
  Toggle& food(int i) { return *panel->foodToggles[i]; }
  Toggle& water(int i) { return *panel->waterToggles[i]; }
  Toggle& aid(int i) { return *panel->firstAidToggles[i]; }
  bool Clicking() const { return audio->sfxSource->isPlaying(); }

  // Declaration order matters: the log is built first and destroyed last, so it spans the world's
  // whole life, and shelves needs a built world because its constructor creates objects there.
  engine::LogCapture log;
  engine::World world;
  days_test::Shelves shelves{world};
  AudioManager* audio = nullptr;
  ControlPanel* panel = nullptr;
  std::vector<Character*> members;
};

TEST_F(RationsTest, TogglesAreCappedByTheStockAndReopenWhenOneGoesOff) {
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(food(i).isOn());
  // Stocked before opening, since the panel's available count is expected to be 2 as soon as it
  // opens.
  shelves.bunker->AddCountableItems(Item::Food, 2);
  panel->OpenControlPanel();
  EXPECT_EQ(panel->availableFood, 2);
  EXPECT_TRUE(log.Contains("Available Food: 2"));
  // Two foods for three members still leave the third toggle pressable: the cap counts ticked
  // toggles, and none is ticked yet.
  EXPECT_TRUE(log.Contains("Food Toggle [2] Interactable: True"));
  EXPECT_TRUE(log.Contains("Water Toggle [0] Interactable: False"));

  food(0).Flip();
  // One of two foods is ticked, so the cap is not reached and no click is expected; the second
  // tick reaches it.
  EXPECT_FALSE(Clicking());
  EXPECT_TRUE(food(2).IsInteractable());
  EXPECT_TRUE(log.Contains("Enabling all Food toggles"));
  food(1).Flip();
  EXPECT_TRUE(log.Contains("Toggled Food Count: 2"));
  EXPECT_TRUE(log.Contains("Disabling remaining Food toggles"));
  // Ticked toggles stay pressable at the cap, otherwise a choice could not be taken back.
  EXPECT_TRUE(food(0).IsInteractable());
  EXPECT_TRUE(food(1).IsInteractable());
  EXPECT_FALSE(food(2).IsInteractable());
  EXPECT_TRUE(Clicking());
  food(2).Flip();  // unpressable: nothing
  EXPECT_FALSE(food(2).isOn());

  food(1).Flip();
  EXPECT_TRUE(food(2).IsInteractable());
  // Once for the first tick (1 of 2) and once for the untick that brings the count from 2 back to
  // 1; the flip of the unpressable toggle adds none.
  EXPECT_EQ(CountExact(log, "Enabling all Food toggles"), 2);
}

TEST_F(RationsTest, AwayDeadAndHealthyMembersGetNoPressableToggles) {
  // Enough food and water for all three, so a closed toggle can come from the member's state and
  // not from the stock.
  shelves.bunker->AddCountableItems(Item::Food, 3);
  shelves.bunker->AddCountableItems(Item::Water, 3);
  shelves.bunker->AddItem(Item::FirstAid);
  members[0]->isInExpedition = true;
  members[1]->isAlive = false;
  members[2]->isSick = true;
  panel->OpenControlPanel();
  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(food(i).IsInteractable());
    EXPECT_FALSE(water(i).IsInteractable());
    EXPECT_FALSE(aid(i).IsInteractable());
  }
  EXPECT_TRUE(food(2).IsInteractable());
  EXPECT_TRUE(water(2).IsInteractable());
  EXPECT_TRUE(aid(2).IsInteractable());
  members[2]->isSick = false;
  // Changing isSick does not touch the toggles by itself; this call makes the panel look at the
  // members again.
  panel->UpdateToggleAvailability();
  EXPECT_FALSE(aid(2).IsInteractable()) << "first aid is for the sick only";
}

TEST_F(RationsTest, TheDeadAndTheAwayTakeNothingAndTheHealthyNoFirstAid) {
  shelves.bunker->AddCountableItems(Item::Food, 3);
  shelves.bunker->AddCountableItems(Item::Water, 3);
  shelves.bunker->AddItem(Item::FirstAid);
  members[0]->isSick = true;
  members[1]->isAlive = false;
  // Dead and sick at once, so being dead has to be what withholds the first aid.
  members[1]->isSick = true;
  members[2]->isInExpedition = true;
  for (Character* m : members) m->hunger = m->thirst = 20;
  panel->OpenControlPanel();
  // Ticking (and unticking) a living member's ration reopens the toggles of those who may take it.
  food(0).Flip();
  water(0).Flip();
  aid(0).Flip();
  aid(0).Flip();
  for (int i : {1, 2}) {
    SCOPED_TRACE(i);
    EXPECT_FALSE(food(i).IsInteractable());
    EXPECT_FALSE(water(i).IsInteractable());
    EXPECT_FALSE(aid(i).IsInteractable());
  }
  EXPECT_TRUE(aid(0).IsInteractable());
  members[0]->isSick = false;
  aid(0).Flip();
  aid(0).Flip();
  EXPECT_FALSE(aid(0).IsInteractable()) << "first aid is for the sick only";

  // Toggles left on for them (a member who died or left after the ticking) serve nothing.
  for (int i : {1, 2}) {
    // SetIsOn turns on even an unpressable toggle, which Flip would leave alone.
    food(i).SetIsOn(true);
    water(i).SetIsOn(true);
    aid(i).SetIsOn(true);
  }
  // Member 0 is well again by now, so this tick must not use up the kit.
  aid(0).SetIsOn(true);
  panel->OnNewDay();
  EXPECT_TRUE(log.Contains("1 food items removed."));
  EXPECT_TRUE(log.Contains("1 water items removed."));
  // Three food toggles are on but one member may eat, so 3 - 1 = 2 remain.
  EXPECT_EQ(shelves.bunker->CountFood(), 2);
  EXPECT_EQ(shelves.bunker->CountWater(), 2);
  EXPECT_EQ(shelves.bunker->CountFirstAid(), 1);
  // Hunger and thirst rise when served, so higher is better: food takes 20 to 80, while the
  // unserved stay at 20.
  EXPECT_FLOAT_EQ(members[0]->hunger, 80);
  for (int i : {1, 2}) {
    EXPECT_FLOAT_EQ(members[i]->hunger, 20);
    EXPECT_FLOAT_EQ(members[i]->thirst, 20);
  }
  EXPECT_TRUE(members[1]->isSick);
  for (auto* group : {&panel->foodToggles, &panel->waterToggles, &panel->firstAidToggles})
    for (const auto& t : *group) EXPECT_FALSE(t->isOn());
}

TEST_F(RationsTest, TheNewDayServesTheRationsAndLeavesEveryToggleOffUnpressableAndSilent) {
  shelves.bunker->AddCountableItems(Item::Food, 3);
  shelves.bunker->AddCountableItems(Item::Water, 1);
  shelves.bunker->AddItem(Item::FirstAid);
  members[1]->isSick = true;
  for (Character* m : members) m->hunger = m->thirst = 20;
  panel->OpenControlPanel();
  food(0).Flip();
  food(1).Flip();
  water(2).Flip();
  aid(1).Flip();
  // The flips above log notices of their own; clearing here makes the zero counts below speak for
  // OnNewDay alone.
  log.Clear();
  panel->OnNewDay();
  EXPECT_EQ(CountExact(log, "OnToggleFood called"), 0) << "switched off without a notice";
  EXPECT_EQ(CountExact(log, "OnToggleWater called"), 0);
  EXPECT_EQ(CountExact(log, "OnToggleFirstAid called"), 0);
  EXPECT_TRUE(log.Contains("2 food items removed."));
  EXPECT_TRUE(log.Contains("1 water items removed."));
  EXPECT_EQ(shelves.bunker->CountFood(), 1);
  EXPECT_EQ(shelves.bunker->CountWater(), 0);
  EXPECT_EQ(shelves.bunker->CountFirstAid(), 0);
  EXPECT_FLOAT_EQ(members[0]->hunger, 80);
  EXPECT_FLOAT_EQ(members[1]->hunger, 80);
  // Member 2 ticked water but no food, so thirst goes from 20 to 85 and hunger stays put.
  EXPECT_FLOAT_EQ(members[2]->hunger, 20);
  EXPECT_FLOAT_EQ(members[2]->thirst, 85);
  EXPECT_FALSE(members[1]->isSick);
  for (auto* group : {&panel->foodToggles, &panel->waterToggles, &panel->firstAidToggles})
    for (const auto& t : *group) {
      EXPECT_FALSE(t->isOn());
      EXPECT_FALSE(t->IsInteractable());
    }
  // The next day, with the panel left shut, serves nothing from the empty shelves.
  panel->OnNewDay();
  // The first day logged 1 water item, so this line can only come from the second call, where no
  // toggle is on.
  EXPECT_TRUE(log.Contains("0 water items removed."));
  EXPECT_FLOAT_EQ(members[2]->thirst, 85);
}

}  // namespace

#include <gtest/gtest.h>

#include "colonists_test_support.h"
#include "colony/characters/ColonistDestructible.h"
#include "colony/content/ActionBasic.h"
#include "colony/content/ColonyQueries.h"
#include "colony/content/ItemData.h"

using namespace Quarrow;
using namespace Quarrow::Testing;

namespace {

class TestSleep : public ActionBasic {
 public:
  bool IsSleepAction() const override { return true; }
};

class ColonistNeeds : public ColonistTest {
 protected:
  void SetUp() override {
    ColonistTest::SetUp();
    colonist = MakeAdult(0);
    needs = colonist->GetAttributes();
    ASSERT_TRUE(needs);
  }
  float Value(AttributeType type) const { return needs->GetAttributeValue(type); }

  Colonist* colonist = nullptr;
  ColonistAttribute* needs = nullptr;
};

}  // namespace

TEST_F(ColonistNeeds, DrainByTheHourAndDepletedNeedsCostHealth) {
  StepHours(1);
  EXPECT_NEAR(Value(AttributeType::Hunger), 90, 0.05);
  EXPECT_NEAR(Value(AttributeType::Thirst), 80, 0.05);
  EXPECT_NEAR(Value(AttributeType::Health), 100, 0.001);
  EXPECT_FALSE(needs->IsDepletingHP());

  needs->SetAttribute(AttributeType::Thirst, 0);
  StepHours(1);
  EXPECT_NEAR(Value(AttributeType::Health), 90, 0.05);
  EXPECT_TRUE(needs->IsDepletingHP());
  EXPECT_FLOAT_EQ(needs->GetGatherMult(), 0.5f);
  EXPECT_FLOAT_EQ(needs->GetSpeedMult(), 1.0f);
  EXPECT_TRUE(needs->IsAnyDepleted());
  // Never below 0, never above the maximum.
  needs->AddAttribute(AttributeType::Hunger, 500);
  EXPECT_FLOAT_EQ(Value(AttributeType::Hunger), 100);
  EXPECT_EQ(colonist->GetComponent<ColonistDestructible>()->HP(),
            static_cast<int>(Value(AttributeType::Health)));
}

TEST_F(ColonistNeeds, HealthBelowTheThresholdKillsAndTheRecordGoesWithIt) {
  const std::string uid = colonist->UID();
  engine::Ref<Colonist> ref(colonist);
  needs->SetAttribute(AttributeType::Health, 0.005f);
  world->Step(0.001f);
  // Dead on that frame, and gone with its record.
  EXPECT_TRUE(!ref || ref->IsDead());
  EXPECT_EQ(Colonist::CountPopulation(), 0);
  EXPECT_FALSE(SaveData::Get()->HasColonist(uid));
  EXPECT_TRUE(SaveData::Get()->IsObjectRemoved(uid));
}

// What a colonist carried does not die with it: with no ground to lie on here, it goes to the
// colony's stock, once, and a save and a restart keep it there once.
TEST_F(ColonistNeeds, WhatADeadColonistCarriedIsKeptOnce) {
  const std::string uid = colonist->UID();
  Inventory* carried = colonist->GetComponent<Inventory>();
  ASSERT_TRUE(carried && !carried->global);
  carried->AddItem(ItemData::Get("wood").get(), 3);
  carried->AddItem(ItemData::Get("bread").get(), 2);
  const int bread = Inventory::GetGlobal()->CountItem(ItemData::Get("bread").get());
  colonist->GetComponent<ColonistDestructible>()->Kill();
  world->Step(0.001f);
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    Inventory* stock = Inventory::GetGlobal();
    ASSERT_TRUE(stock);
    EXPECT_EQ(stock->CountItem(ItemData::Get("wood").get()), 3);
    EXPECT_EQ(stock->CountItem(ItemData::Get("bread").get()), bread + 2);
    EXPECT_TRUE(SaveData::Get()->GetInventory(uid)->items.empty());
  };
  check("at once");
  SaveAndReload();  // while the body still lies there
  world->Step(0.001f);
  EXPECT_EQ(Colonist::CountPopulation(), 0);
  check("after a restart");
}

TEST_F(ColonistNeeds, StarvingKillsWithinTheHoursItsHealthAllows) {
  const std::string uid = colonist->UID();
  needs->SetAttribute(AttributeType::Hunger, 0);
  needs->SetAttribute(AttributeType::Thirst, 0);
  Inventory::GetGlobal()->AddItem(ItemData::Get("bread").get(), -5);
  // 60 health an hour: gone after 1 2/3 hours.
  engine::Ref<Colonist> ref(colonist);
  StepHours(1.5f);
  ASSERT_TRUE(ref);
  EXPECT_FALSE(colonist->IsDead());
  EXPECT_NEAR(Value(AttributeType::Health), 10, 0.1);
  StepHours(0.3f);
  EXPECT_EQ(Colonist::CountPopulation(), 0);
  EXPECT_FALSE(SaveData::Get()->HasColonist(uid));
}

TEST_F(ColonistNeeds, EatsOnlyHelpfulFoodAndOnlyWhileHungry) {
  // At the threshold is low: one bread, and it is no longer hungry.
  needs->SetAttribute(AttributeType::Hunger, 25);
  world->Step(0.001f);
  world->Step(0.001f);
  EXPECT_EQ(Stock("bread"), 4);
  EXPECT_NEAR(Value(AttributeType::Hunger), 55, 0.1);

  // Food that adds no hunger is not eaten, however long the colonist stays hungry.
  Inventory::GetGlobal()->AddItem(ItemData::Get("bread").get(), -4);
  Inventory::GetGlobal()->AddItem(ItemData::Get("crumbs").get(), 10);
  needs->SetAttribute(AttributeType::Hunger, 10);
  for (int i = 0; i < 20; ++i) world->Step(0.01f);
  EXPECT_EQ(Stock("crumbs"), 10);

  // The best food of the group for hunger is taken, not the one of highest priority.
  Inventory::GetGlobal()->AddItem(ItemData::Get("bread").get(), 2);
  world->Step(0.001f);
  EXPECT_EQ(Stock("bread"), 1);
  EXPECT_EQ(Stock("crumbs"), 10);
}

TEST_F(ColonistNeeds, DoesNotEatWhileAsleepNorWithoutAStock) {
  auto sleep = std::make_shared<TestSleep>();
  sleep->id = "sleep";
  colonist->GetCharacter()->Order(sleep, nullptr, false);
  ASSERT_TRUE(colonist->GetCharacter()->IsSleeping());
  needs->SetAttribute(AttributeType::Hunger, 5);
  world->Step(0.001f);
  EXPECT_EQ(Stock("bread"), 5);

  colonist->GetCharacter()->CancelOrders();
  world->DestroyImmediate(&Inventory::GetGlobal()->gameObject());
  world->Step(0.001f);
  EXPECT_LT(Value(AttributeType::Hunger), 25.0f);
}

TEST_F(ColonistNeeds, StatusTextListsTheLowNeedsInOrder) {
  EXPECT_EQ(needs->GetStatusText(), "");
  needs->SetAttribute(AttributeType::Hunger, 25.5f);
  needs->SetAttribute(AttributeType::Thirst, 30);
  EXPECT_EQ(needs->GetStatusText(), "Thirsty");
  needs->SetAttribute(AttributeType::Hunger, 20);
  EXPECT_EQ(needs->GetStatusText(), "Hungry, Thirsty");
}

TEST_F(ColonistNeeds, ExperienceStartsAtTheKindsLevelAndGivesItsBonus) {
  // Level 3 of 100 xp a level: 200 xp, 0.2 gather speed for anything (no target named).
  EXPECT_EQ(needs->GetXP("gathering"), 200);
  EXPECT_EQ(needs->GetLevel("gathering"), 3);
  EXPECT_NEAR(colonist->GetLevelBonus(BonusType::GatherSpeed, nullptr, nullptr), 0.2f, 1e-6);
  EXPECT_NEAR(colonist->GetCharacter()->GetBonusValue(BonusType::GatherSpeed), 0.2f, 1e-6);
  // A target without the track's group gets nothing.
  Interactable* post = MakePost(3);
  EXPECT_FLOAT_EQ(colonist->GetLevelBonus(BonusType::GatherSpeed, post, nullptr), 0.0f);
  // Hits teach through AttackExperience, only the tracks of that bonus type.
  needs->AddXP(BonusType::GatherSpeed, 150, nullptr, nullptr);
  needs->AddXP(BonusType::AttackValue, 999, nullptr, nullptr);
  EXPECT_EQ(needs->GetXP("gathering"), 350);
  EXPECT_NEAR(colonist->GetCharacter()->GetBonusValue(BonusType::GatherSpeed), 0.3f, 1e-6);
  // A track it does not have takes nothing.
  needs->AddXP("combat", 10);
  EXPECT_FALSE(needs->HasXP("combat"));
  // The class bonus.
  EXPECT_NEAR(colonist->GetCharacter()->GetBonusValue(BonusType::BuildSpeed), 0.25f, 1e-6);
}

TEST_F(ColonistNeeds, ArmorAddsTheBonusesRoundedHalfToEven) {
  auto* hp = colonist->GetComponent<ColonistDestructible>();
  hp->armor = 3;
  colonist->GetCharacter()->SetTempBonusEffect(BonusType::ArmorPercent, 0.5f, 10);
  EXPECT_EQ(hp->Armor(), 4);
  hp->armor = 5;
  EXPECT_EQ(hp->Armor(), 8);
  EXPECT_EQ(hp->MaxHP(), 100);
}

TEST_F(ColonistNeeds, NamesWornByLivingColonistsAreTaken) {
  Colonist* second = MakeAdult(5);
  const std::vector<std::string> names = ColonyQueries::LivingNames();
  ASSERT_EQ(names.size(), 2u);
  // Two names for two adults: each took the one left.
  EXPECT_NE(colonist->GetName(), second->GetName());
}

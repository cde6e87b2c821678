// The actions that serve a colonist's needs: sleeping restores health and energy by the game clock
// until hunger runs out; using takes one consumable of the group from the colony's stock.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionSleep.h"
#include "colony/behaviour/ActionUse.h"

namespace Quarrow::Testing {
namespace {

// A colonist with needs: attribute values, and the items it was asked to use.
class NeedyColonist : public engine::Component, public ColonistActionLink {
 public:
  // Hunger starts above zero because a depleted one would keep the sleep from starting at all.
  std::map<AttributeType, float> values{{AttributeType::Health, 50}, {AttributeType::Energy, 10},
                                        {AttributeType::Hunger, 40}};
  std::vector<std::pair<std::string, AttributeType>> used;
  void AddXP(BonusType, float, Interactable*, const CraftData*) override {}
  bool HasAttributes() const override { return true; }
  // Zero counts as depleted. An attribute missing from the map throws here, while AddAttribute
  // would insert it at 0.
  bool IsDepleted(AttributeType type) const override { return values.at(type) <= 0; }
  void AddAttribute(AttributeType type, float value) override { values[type] += value; }
  // Records the request and takes one bread from whichever inventory the action passes in, so the
  // stock shows where the action looked.
  void UseItem(Inventory& inventory, const GroupData* group, AttributeType attribute) override {
    used.emplace_back(group ? group->id : "", attribute);
    inventory.AddItem(ItemData::Get("bread").get(), -1);
  }
};

class NeedsActionTest : public ActionTest {
 protected:
  // The component joins a character already placed in the world; its game object owns it.
  NeedyColonist* Needy(Character* c) { return c->gameObject().AddComponent<NeedyColonist>(); }
};

TEST_F(NeedsActionTest, SleepRestoresByTheClockAndEndsWhenHungerRunsOut) {
  Character* sleeper = Place<Character>("Worker", {0, 0, 0});
  NeedyColonist* needs = Needy(sleeper);
  auto sleep = ActionBasic::Get<ActionSleep>();
  sleeper->Order(sleep, nullptr, false);
  EXPECT_EQ(ActionId(sleeper), "sleep") << "no target needed";
  Run(10);  // 0.4 game hours
  // Game speed 144 gives 144 / 3600 = 0.04 game hours a second, so 10 s restore 2 health and 8
  // energy: 52 and 18. The tolerances cover a frame more or less.
  EXPECT_NEAR(needs->values[AttributeType::Health], 50 + 5 * 0.4f, 0.05f);
  EXPECT_NEAR(needs->values[AttributeType::Energy], 10 + 20 * 0.4f, 0.2f);
  EXPECT_TRUE(sleeper->IsSleeping());
  needs->values[AttributeType::Hunger] = 0;
  world->Step(kFrame);
  EXPECT_FALSE(sleeper->IsSleeping()) << "a depleted hunger stops the sleep";
  EXPECT_FALSE(sleep->CanDoAction(sleeper, nullptr)) << "and keeps it from starting";
  Character* plain = Place<Character>("Worker", {5, 0, 0});
  EXPECT_TRUE(sleep->CanDoAction(plain, nullptr)) << "a character without needs always may";
}

TEST_F(NeedsActionTest, UseTakesOneConsumableOfTheGroupFromTheColonysStock) {
  // Placed before the stock is first asked for, as the depot carries the inventory marked global.
  Place<Storage>("Depot", {-10, 0, 0});  // the global inventory
  Character* eater = Place<Character>("Worker", {0, 0, 0});
  NeedyColonist* needs = Needy(eater);
  auto eat = ActionBasic::Get<ActionUse>();
  EXPECT_FALSE(eat->CanDoAction(eater, nullptr)) << "no food in the stock";
  SaveData::Get()->GetGlobalInventory()->AddItem("bread", 2);
  // Bread is in stock by now, so the refusal can only come from the missing colonist component.
  EXPECT_FALSE(eat->CanDoAction(Place<Character>("Worker", {5, 0, 0}), nullptr)) << "only a colonist eats";
  eater->Order(eat, nullptr, false);
  // A timeout returns -1, which fails the next check too.
  const float took = RunUntil([&] { return !needs->used.empty(); }, 2);
  EXPECT_GE(took, ActionUse::kUseSeconds - 1e-3f);
  EXPECT_EQ(needs->used, (std::vector<std::pair<std::string, AttributeType>>{{"food", AttributeType::Hunger}}));
  EXPECT_EQ(Stock("bread"), 1);
  EXPECT_TRUE(eater->IsIdle());
}

}  // namespace
}  // namespace Quarrow::Testing

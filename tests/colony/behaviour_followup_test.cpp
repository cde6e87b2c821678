// The follow-ups of working at a factory, of fighting and of walking to a target: a full load of
// products goes to storage and the worker comes back; a kill is followed by gathering its remains;
// a walk to a target ends in the target's own first action.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "behaviour_test_support.h"
#include "colony/behaviour/ActionAttack.h"
#include "colony/behaviour/ActionFactory.h"
#include "colony/behaviour/ActionMove.h"
#include "colony/behaviour/AttackActionLink.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/Workable.h"
#include "colony/characters/CharacterAttackLink.h"
#include "colony/combat/Destructible.h"
#include "colony/world/Selectable.h"
#include "engine/content/Content.h"

namespace Quarrow::Testing {
namespace {

// A fighter that strikes for 60 within 2 units, whenever asked.
class TestFighter : public engine::Component, public AttackActionLink, public CharacterAttackLink {
 public:
  bool CanAttack(Destructible& target) const override { return target.CanBeAttacked(); }
  bool IsCooldownReady() const override { return true; }
  void AttackStrike(Destructible& target) override { target.TakeDamage(60); }
  bool IsFighting() const override { return false; }
  bool IsAttackTargetInRange(Interactable* target) const override {
    return target && glm::distance(target->transform().position(), transform().position()) < 2;
  }
};

class FollowUpTest : public ActionTest {
 protected:
  // The action ids in the order they became current, over `seconds`.
  std::vector<std::string> Steps(Character* c, float seconds) {
    std::vector<std::string> steps;
    std::string last;
    for (float t = 0; t < seconds; t += kFrame) {
      auto action = c->GetAction();
      Interactable* target = c->GetTarget();
      const std::string now = action && target ? action->id + "@" + target->gameObject().name() : "";
      if (now != last && !now.empty()) steps.push_back(now);
      last = now;
      world->Step(kFrame);
    }
    return steps;
  }
  engine::GameObject* Target(const std::string& name, const glm::vec3& pos) {
    engine::GameObject* o = world->CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<UniqueID>()->SetUID(name + "_uid");
    o->AddComponent<Selectable>();
    o->AddComponent<Interactable>()->use_range = 1;
    return o;
  }
};

TEST_F(FollowUpTest, AFullLoadOfProductsGoesToStorageAndTheWorkerComesBack) {
  Place<Storage>("Depot", {-4, 0, 0})->gameObject().SetName("Depot");
  engine::GameObject* workshop = Target("Workshop", {3, 0, 0});
  Inventory* own = workshop->AddComponent<Inventory>();
  own->global = false;
  own->cargo_max = 10;
  Factory* factory = workshop->AddComponent<Factory>();
  factory->default_item = ItemData::Get("plank");
  world->Step(kFrame);
  Character* worker = Worker({0, 0, 0});
  worker->Order(ActionBasic::Get<ActionFactory>(), factory->GetInteractable(), false);
  // Two planks (4 cargo, the worker's load) in 5 s at 0.04 game hours a second: work, store, back.
  const std::vector<std::string> steps = Steps(worker, 14);
  ASSERT_GE(steps.size(), 3u);
  for (size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], i % 2 ? "store@Depot" : "factory@Workshop") << i;
  EXPECT_EQ(Stock("plank"), 2 * static_cast<int>(steps.size() / 2)) << "a load of two planks a trip";
  EXPECT_GT(XP(worker, BonusType::FactorySpeed), 0);
}

TEST_F(FollowUpTest, AKillIsFollowedByGatheringItsRemains) {
  engine::GameObject* deer = Target("Deer", {3, 0, 0});
  deer->AddComponent<Destructible>()->hp = 100;
  engine::GameObject* carcass = Target("Carcass", {3.5f, 0, 1});
  carcass->GetComponent<Selectable>()->groups = {engine::Content::Load<GroupData>("groups/remains")};
  carcass->AddComponent<Workable>();
  Gatherable* remains = carcass->AddComponent<Gatherable>();
  remains->item = ItemData::Get("wood");
  remains->value = 2;
  Target("Far carcass", {12, 0, 0})->AddComponent<Gatherable>()->item = ItemData::Get("wood");
  world->Step(kFrame);
  // The fighter is there before the character's first frame, when it looks for its siblings.
  engine::GameObject* body = world->Instantiate("Worker", {0, 0, 0}, glm::quat(1, 0, 0, 0));
  body->GetComponent<UniqueID>()->SetUID("fighter");
  body->AddComponent<TestFighter>();
  world->Step(kFrame);
  Character* worker = body->GetComponent<Character>();
  worker->Order(ActionBasic::Get<ActionAttack>(), deer->GetComponent<Interactable>(), false);
  EXPECT_EQ(Steps(worker, 10), (std::vector<std::string>{"attack@Deer", "gather@Carcass"}));
  EXPECT_EQ(Carried(worker, "wood"), 2);
}

TEST_F(FollowUpTest, AMoveOrderOnATargetEndsInTheTargetsOwnFirstAction) {
  Gatherable* tree = Place<Gatherable>("Tree", {4, 0, 0});
  Character* worker = Worker({0, 0, 0});
  worker->Order(ActionBasic::Get<ActionMove>(), tree->GetInteractable(), false);
  EXPECT_TRUE(worker->HasMoveTarget()) << "an approach of the tree";
  EXPECT_GE(RunUntil([&] { return ActionId(worker) == "gather"; }, 3), 0);
  EXPECT_EQ(worker->GetTarget(), tree->GetInteractable());
}

}  // namespace
}  // namespace Quarrow::Testing

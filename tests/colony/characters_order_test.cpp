// The order queue: what runs now, what waits, and what each order operation does to both.
#include <functional>
#include <string>
#include <vector>

#include "characters_test_support.h"
#include "colony/core/TheData.h"

namespace Quarrow::Testing {
namespace {

class CharacterOrderTest : public CharacterTest {
 protected:
  void SetUp() override {
    CharacterTest::SetUp();
    hero = MakeCharacter("Hero", {0, 0, 0}, "hero_1");
    // Far enough that nobody arrives within a test.
    for (const char* name : {"t1", "t2", "t3", "t4"})
      targets.push_back(MakeTarget(name, {40.0f + 10.0f * static_cast<float>(targets.size()), 0, 0}, name));
    for (const char* id : {"A", "B", "C", "D"}) actions.push_back(Action(id));
  }

  // "walk t1" (approach), "A t1" (action order), "move" (move order); a trailing "*" marks
  // automatic orders.
  static std::string Describe(const CharacterOrder& o) {
    std::string s;
    if (o.action) s = o.action->id + (o.target ? " " + o.target->name() : "");
    else if (o.target) s = "walk " + o.target->name();
    else s = "move";
    return s + (o.automatic ? "*" : "");
  }
  // The current order, then "|" and the queue front first; "idle" or "moving" without an order.
  std::string State() const {
    std::string s = hero->GetOrder() ? Describe(*hero->GetOrder()) : hero->IsMoving() ? "moving" : "idle";
    s += " |";
    for (const CharacterOrder& o : hero->GetActionQueue()) s += " " + Describe(o);
    return s;
  }

  Character* hero = nullptr;
  std::vector<Interactable*> targets;
  std::vector<std::shared_ptr<LoggedAction>> actions;
};

TEST_F(CharacterOrderTest, TheQueueFollowsEachOrderOperation) {
  struct Case {
    std::string name;
    std::function<void()> run;
    std::string expected;  // State() afterwards
    std::string next_frame = "";  // State() one frame later, when it matters
  };
  auto& a = actions[0];
  auto& b = actions[1];
  auto& c = actions[2];
  auto& d = actions[3];
  auto& t = targets;
  const std::vector<Case> cases = {
      {"Order walks to the target with the action waiting for arrival",
       [&] { hero->Order(a, t[0], false); }, "walk t1 |"},
      {"Order replaces the current order and the whole queue",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], false);
         hero->Order(c, t[2], false);
       },
       "walk t3 |"},
      {"OrderNext on an idle character starts at once",
       [&] { hero->OrderNext(a, t[0], true); }, "walk t1* |"},
      {"OrderNext on a busy character queues behind",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], true);
         hero->OrderNext(c, t[2], false);
       },
       "walk t1 | B t2* C t3"},
      {"OrderInterupt runs first, then the interrupted order, then the old queue",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], false);
         hero->OrderInterupt(c, t[2], true);
       },
       "walk t3* | walk t1 B t2"},
      {"OrderInterupt on an idle character does not resume a plain walk",
       [&] {
         hero->MoveTo({5, 0, 5});
         hero->OrderInterupt(c, t[2], false);
       },
       "walk t3 |"},
      {"CancelAutoOrders keeps the player's orders in their order",
       [&] {
         hero->Order(a, t[0], true);
         hero->OrderNext(b, t[1], false);
         hero->OrderNext(c, t[2], true);
         hero->OrderNext(d, t[3], false);
         hero->OrderNext(a, t[0], true);
         hero->CancelAutoOrders();
       },
       "idle | B t2 D t4", "walk t2 | D t4"},
      {"CancelAutoOrders leaves a player's current order running",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], true);
         hero->CancelAutoOrders();
       },
       "walk t1 |"},
      {"OrderMoveToNext on an idle character starts on the next frame",
       [&] { hero->OrderMoveToNext({10, 0, 0}); }, "idle | move", "moving |"},
      {"OrderMoveTo drops the queue",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], false);
         hero->OrderMoveTo({3, 0, 3});
       },
       "moving |"},
      {"A queued order whose action cannot be done becomes an approach of its target",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], false);
         b->allowed = false;
         hero->CancelOrders();
         hero->OrderNext(c, t[2], false);
         hero->OrderInterupt(b, t[1], false);
       },
       "walk t2 | walk t3"},
      {"A queued order whose target is gone is dropped",
       [&] {
         hero->Order(a, t[0], false);
         hero->OrderNext(b, t[1], false);
         hero->OrderNext(c, t[2], false);
         world->DestroyImmediate(&t[1]->gameObject());
         hero->StopAction();
         hero->StopMove();
       },
       "idle | B C t3", "walk t3 |"},
  };
  for (const Case& step : cases) {
    SCOPED_TRACE(step.name);
    for (auto& action : actions) action->allowed = true;
    hero->CancelOrders();
    hero->StopMove();
    step.run();
    EXPECT_EQ(State(), step.expected);
    if (!step.next_frame.empty()) {
      Frames(1);
      EXPECT_EQ(State(), step.next_frame);
    }
    if (step.name.find("gone") != std::string::npos) break;  // it destroyed a target: last case
  }
}

TEST_F(CharacterOrderTest, ArrivingStartsTheOrderedActionOrTheTargetsFirstPossibleOne) {
  Interactable* near = MakeTarget("near", {3, 0, 0}, "near_1");
  near->actions = {actions[0], actions[1]};
  actions[0]->allowed = false;
  hero->MoveToTarget(near, true);
  ASSERT_TRUE(hero->HasMoveTarget());
  Frames(90);
  ASSERT_TRUE(hero->GetAction());
  EXPECT_EQ(hero->GetAction()->id, "B") << "the first of the target's actions that can be done";
  EXPECT_TRUE(hero->IsAutoAction());
  EXPECT_EQ(log, (std::vector<std::string>{"start B"}));

  // The action can no longer be done: it stops and the front of the queue starts in the same frame.
  hero->OrderNext(actions[2], targets[0], false);
  actions[1]->allowed = false;
  Frames(1);
  EXPECT_EQ(log.back(), "stop B");
  EXPECT_EQ(State(), "walk t1 |");
}

TEST_F(CharacterOrderTest, ATargetWhoseSlotsAreAllTakenIsNotApproached) {
  Interactable* bench = MakeTarget("bench", {3, 0, 0});
  bench->use_max = 1;
  Character* sitter = MakeCharacter("Sitter", {0, 0, 3});
  sitter->MoveToTarget(bench, false);
  ASSERT_EQ(Character::CountTargetingTarget(bench), 1);
  hero->Order(actions[0], bench, false);
  EXPECT_EQ(State(), "idle |") << "a full target is dropped without a word";
  EXPECT_EQ(Character::GetAllTargeting(bench), (std::vector<Character*>{sitter}));
}

}  // namespace
}  // namespace Quarrow::Testing

namespace Quarrow::Testing {
namespace {

TEST_F(CharacterTest, ActionsLoadAsContentAndTargetsListThem) {
  content.Write("assets/actions/rest.json", R"({ "@type": "ActionBasic", "id": "rest" })");
  content.Write("templates/Bench.json", R"({ "name": "Bench", "components": [
      { "@type": "Interactable", "actions": ["actions/rest"] } ] })");
  TheData::LoadRegistries("");
  ASSERT_TRUE(ActionBasic::Get("rest"));
  EXPECT_EQ(ActionBasic::Get("Rest"), nullptr) << "ids are exact";
  EXPECT_EQ(ActionBasic::Get<ActionBasic>(), ActionBasic::Get("rest"));
  engine::GameObject* bench = world->Instantiate(std::string("Bench"), glm::vec3(3, 0, 0));
  ASSERT_TRUE(bench);
  Interactable* seat = bench->GetComponent<Interactable>();
  ASSERT_EQ(seat->actions.size(), 1u);
  EXPECT_EQ(seat->actions[0], ActionBasic::Get("rest"));

  Character* sitter = MakeCharacter("Sitter", {0, 0, 0});
  EXPECT_EQ(sitter->GetPriorityAction(seat), ActionBasic::Get("rest"));
  sitter->MoveToTarget(seat, false);
  Frames(60);
  EXPECT_EQ(sitter->GetAction(), ActionBasic::Get("rest")) << "chosen from the target's list on arrival";
}

}  // namespace
}  // namespace Quarrow::Testing

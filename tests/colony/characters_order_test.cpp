// The order queue: what runs now, what waits, and what each order operation does to both.
#include <functional>
#include <string>
#include <vector>

#include "characters_test_support.h"

namespace Quarrow::Testing {
namespace {

class CharacterOrderTest : public CharacterTest {
 protected:
  // The base set-up comes first because the characters and targets are made in the world it
  // prepares.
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
    // The target is read when the text is made, so an order whose target was destroyed prints its
    // action alone: "B t2" becomes "B". The case of the vanished target expects exactly that.
    std::string s;
    if (o.action) s = o.action->id + (o.target ? " " + o.target->name() : "");
    else if (o.target) s = "walk " + o.target->name();
    else s = "move";
    return s + (o.automatic ? "*" : "");
  }
  // The current order, then "|" and the queue front first; "idle" or "moving" without an order.
  std::string State() const {
    // A plain walk to a point holds no order, so it prints as "moving"; "walk t1" means an order
    // that is on its way to its target.
    std::string s = hero->GetOrder() ? Describe(*hero->GetOrder()) : hero->IsMoving() ? "moving" : "idle";
    s += " |";
    for (const CharacterOrder& o : hero->GetActionQueue()) s += " " + Describe(o);
    return s;
  }

  Character* hero = nullptr;
  // t1 to t4 stand at x = 40, 50, 60 and 70, and t1 has index 0.
  std::vector<Interactable*> targets;
  // Tests switch `allowed` on these shared objects to make an action impossible, also for orders
  // already given.
  std::vector<std::shared_ptr<LoggedAction>> actions;
};

TEST_F(CharacterOrderTest, TheQueueFollowsEachOrderOperation) {
  struct Case {
    std::string name;
    std::function<void()> run;
    std::string expected;  // State() afterwards
    // Left empty, no further frame is run and only `expected` is compared.
    std::string next_frame = "";  // State() one frame later, when it matters
  };
  auto& A = actions[0];
  auto& B = actions[1];
  auto& C = actions[2];
  auto& D = actions[3];
  auto& t = targets;
  // The lambdas only run in the loop below, one case after another on the same hero, so each must
  // work from the reset state and not from what the case before it left.
  const std::vector<Case> cases = {
      {"Order walks to the target with the action waiting for arrival",
       [&] { hero->Order(A, t[0], false); }, "walk t1 |"},
      {"Order replaces the current order and the whole queue",
       [&] {
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], false);
         hero->Order(C, t[2], false);
       },
       "walk t3 |"},
      {"OrderNext on an idle character starts at once",
       [&] { hero->OrderNext(A, t[0], true); }, "walk t1* |"},
      {"OrderNext on a busy character queues behind",
       [&] {
         // The running order prints as a walk because its action waits for arrival, while queued
         // orders still show their action. The star follows the flag of each order, so only B
         // carries it.
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], true);
         hero->OrderNext(C, t[2], false);
       },
       "walk t1 | B t2* C t3"},
      {"OrderInterupt runs first, then the interrupted order, then the old queue",
       [&] {
         // The interrupted order had already turned into a walk, so it goes back as "walk t1" to
         // the front of the queue, ahead of B.
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], false);
         hero->OrderInterupt(C, t[2], true);
       },
       "walk t3* | walk t1 B t2"},
      {"OrderInterupt on an idle character does not resume a plain walk",
       [&] {
         // MoveTo leaves no order behind, so the interrupt has nothing to put back and the queue
         // stays empty.
         hero->MoveTo({5, 0, 5});
         hero->OrderInterupt(C, t[2], false);
       },
       "walk t3 |"},
      {"CancelAutoOrders keeps the player's orders in their order",
       [&] {
         // The list is A*, B, C*, D, A*, with the first one running. Cancelling removes the three
         // automatic ones, which leaves the hero idle with B and D queued; B starts only on the
         // next frame.
         hero->Order(A, t[0], true);
         hero->OrderNext(B, t[1], false);
         hero->OrderNext(C, t[2], true);
         hero->OrderNext(D, t[3], false);
         hero->OrderNext(A, t[0], true);
         hero->CancelAutoOrders();
       },
       "idle | B t2 D t4", "walk t2 | D t4"},
      {"CancelAutoOrders leaves a player's current order running",
       [&] {
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], true);
         hero->CancelAutoOrders();
       },
       "walk t1 |"},
      {"OrderMoveToNext on an idle character starts on the next frame",
       [&] { hero->OrderMoveToNext({10, 0, 0}); }, "idle | move", "moving |"},
      {"OrderMoveTo drops the queue",
       [&] {
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], false);
         hero->OrderMoveTo({3, 0, 3});
       },
       "moving |"},
      {"A queued order whose action cannot be done becomes an approach of its target",
       [&] {
         // CancelOrders wipes the first two orders, so C starts at once as a walk to t3.
         // Interrupting with B, which is not allowed, gives a walk to t2 and moves the walk to t3
         // into the queue.
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], false);
         B->allowed = false;
         hero->CancelOrders();
         hero->OrderNext(C, t[2], false);
         hero->OrderInterupt(B, t[1], false);
       },
       "walk t2 | walk t3"},
      {"A queued order whose target is gone is dropped",
       [&] {
         // Stopping leaves both queued orders in place, B now without a target. The next frame
         // drops B and starts C in the same pass, hence "walk t3" and an empty queue.
         hero->Order(A, t[0], false);
         hero->OrderNext(B, t[1], false);
         hero->OrderNext(C, t[2], false);
         world->DestroyImmediate(&t[1]->gameObject());
         hero->StopAction();
         hero->StopMove();
       },
       "idle | B C t3", "walk t3 |"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A case may have switched an action off or left a plain walk running, so the reset covers the
    // flags, the orders and the movement.
    for (auto& a : actions) a->allowed = true;
    hero->CancelOrders();
    hero->StopMove();
    c.run();
    EXPECT_EQ(State(), c.expected);
    if (!c.next_frame.empty()) {
      Frames(1);
      EXPECT_EQ(State(), c.next_frame);
    }
    // The match is on the word in the name. targets[1] dangles after that case, so a case that
    // uses t2 must stand before it.
    if (c.name.find("gone") != std::string::npos) break;  // it destroyed a target: last case
  }
}

TEST_F(CharacterOrderTest, ArrivingStartsTheOrderedActionOrTheTargetsFirstPossibleOne) {
  Interactable* near = MakeTarget("near", {3, 0, 0}, "near_1");
  // A comes first in the list but is not allowed, so arrival has to pass over it and take B. The
  // log then holds "start B" alone.
  near->actions = {actions[0], actions[1]};
  actions[0]->allowed = false;
  // The `true` marks the walk as automatic, and the action started on arrival keeps that mark.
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
  // C is still on its way to t1, 40 units out, so it has logged nothing and the stop is the last
  // entry.
  EXPECT_EQ(log.back(), "stop B");
  EXPECT_EQ(State(), "walk t1 |");
}

TEST_F(CharacterOrderTest, ATargetWhoseSlotsAreAllTakenIsNotApproached) {
  Interactable* bench = MakeTarget("bench", {3, 0, 0});
  bench->use_max = 1;
  Character* sitter = MakeCharacter("Sitter", {0, 0, 3});
  sitter->MoveToTarget(bench, false);
  // No frame has run, so the sitter is still walking: a place counts as taken from the moment
  // someone heads for it.
  ASSERT_EQ(Character::CountTargetingTarget(bench), 1);
  hero->Order(actions[0], bench, false);
  EXPECT_EQ(State(), "idle |") << "a full target is dropped without a word";
  EXPECT_EQ(Character::GetAllTargeting(bench), (std::vector<Character*>{sitter}));
}

}  // namespace
}  // namespace Quarrow::Testing

// Interaction points: the look-up by unique id, centres, the circle of positions on the ground,
// and the free position nearest to a character.
#include <gtest/gtest.h>

#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// Adds two builders to WorldTest. Both go through Start, so what they return has already been
// started and the world owns it.
class InteractableTest : public WorldTest {
 protected:
  // The uid has to be set between Make and Start, so that the target starts with its id in place.
  Interactable* MakeTarget(const std::string& name, const glm::vec3& pos, const std::string& uid = "") {
    engine::GameObject* o = Make<UniqueID, Interactable>(name, pos);
    o->GetComponent<UniqueID>()->uid = uid;
    Start(o);
    return o->GetComponent<Interactable>();
  }
  // With a target given, the character claims that slot at once. The claim is independent of pos:
  // standing on a slot doesn't hold it, and holding one doesn't move the character.
  Character* MakeCharacter(const std::string& name, const glm::vec3& pos, Interactable* target = nullptr,
                           int slot = 0) {
    Character* c = Start(Make<Character>(name, pos))->GetComponent<Character>();
    if (target) target->ClaimSlot(c->AsCharacter(), slot);
    return c;
  }
};

TEST_F(InteractableTest, AnEmptyIdFindsNothing) {
  Interactable* nameless = MakeTarget("Nameless", {0, 0, 0});
  Interactable* tree = MakeTarget("Tree", {0, 0, 0}, "tree_1");
  MakeTarget("Tree again", {0, 0, 0}, "tree_1");
  EXPECT_EQ(Interactable::Get(""), nullptr) << "an order saved without a target stays without one";
  // Of two targets with the same id, the one made first is found. The UniqueID registry works the
  // other way round, where the last one registered wins.
  EXPECT_EQ(Interactable::Get("tree_1"), tree);
  EXPECT_EQ(Interactable::Get("tree_2"), nullptr);
  EXPECT_EQ(nameless->UID(), "");
  // The full list still has all three, including the one without an id and the repeated one.
  EXPECT_EQ(Interactable::GetAll().size(), 3u);
  // It brings its Selectable along.
  ASSERT_TRUE(nameless->GetSelectable());
  EXPECT_EQ(nameless->GetSelectable()->GetInteractable(), nameless);
}

// The points are children of the well, but their positions are given and returned in world space.
TEST_F(InteractableTest, CentresComeFromThePointsByIndexModuloTheirNumber) {
  engine::GameObject* o = Make<Interactable>("Well", {10, 0, 0});
  engine::GameObject* p0 = world->CreateObject("P0", o);
  engine::GameObject* p1 = world->CreateObject("P1", o);
  p0->transform().SetPosition({10, 0, 2});
  p1->transform().SetPosition({10, 0, -2});
  Interactable* well = o->GetComponent<Interactable>();
  Start(o);
  EXPECT_EQ(well->GetInteractCenter(), glm::vec3(10, 0, 0)) << "no points: its own place";
  well->interact_points = {engine::Ref<engine::GameObject>(p0), engine::Ref<engine::GameObject>(p1)};
  EXPECT_EQ(well->GetInteractCenter(), glm::vec3(10, 0, 2));
  // Two points: 5 % 2 is 1 and picks P1, and 4 % 2 is 0 and picks P0. A negative index takes no
  // point and falls back to the well's own place.
  EXPECT_EQ(well->GetInteractCenter(5), glm::vec3(10, 0, -2));
  EXPECT_EQ(well->GetInteractCenter(4), glm::vec3(10, 0, 2));
  EXPECT_EQ(well->GetInteractCenter(-1), glm::vec3(10, 0, 0));
}

// Slot i sits at i * 360 / use_max degrees on a circle of radius use_range. With 4 slots and range
// 5 that gives +x, +z, -x and -z, each 5 away. The height comes from the ground at 0, not from the
// rock at 3.
TEST_F(InteractableTest, PositionsLieOnTheCircleAndOnTheGround) {
  Floor(20);
  Interactable* rock = MakeTarget("Rock", {0, 3, 0});
  rock->use_range = 5;
  rock->use_max = 4;
  const engine::LayerMask floor = engine::MaskOf(engine::kFloorLayer);
  const glm::vec3 expected[] = {{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}, {0, 0, -5}};
  std::vector<glm::vec3> all = rock->GetInteractPositions(floor);
  ASSERT_EQ(all.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(glm::distance(all[i], expected[i]), 0.0f, 1e-4f) << i;
    EXPECT_NEAR(glm::distance(rock->GetInteractPosition(floor, i), expected[i]), 0.0f, 1e-4f) << i;
  }
  // Beyond the ground the circle point itself, never the world's origin.
  rock->transform().SetPosition({100, 3, 0});
  EXPECT_NEAR(glm::distance(rock->GetInteractPosition(floor, 0), glm::vec3(105, 3, 0)), 0.0f, 1e-4f);
  // Other layers are not ground.
  rock->transform().SetPosition({0, 3, 0});
  // No ground is found on layer 3, so the slot keeps the rock's own height of 3.
  EXPECT_NEAR(glm::distance(rock->GetInteractPosition(engine::MaskOf(3), 0), glm::vec3(5, 3, 0)), 0.0f, 1e-4f);
}

// The angle of a slot is divided by use_max, so zero and negative counts need their own path. The
// list is then empty, the index is 0 even for a null character, and the target counts as full.
TEST_F(InteractableTest, NoPositionsMeansNoDivisionByZero) {
  Interactable* shrine = MakeTarget("Shrine", {1, 0, 1});
  for (int use_max : {0, -3}) {
    shrine->use_max = use_max;
    const glm::vec3 p = shrine->GetInteractPosition(engine::kAllLayers, 2);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.z)) << use_max;
    EXPECT_TRUE(shrine->GetInteractPositions(engine::kAllLayers).empty());
    EXPECT_EQ(shrine->GetInteractPositionIndex(nullptr, engine::kAllLayers), 0);
    EXPECT_TRUE(shrine->IsInteractFull()) << "nobody may use it";
  }
}

TEST_F(InteractableTest, TheNearestFreeSlotSkipsThoseOthersHold) {
  Interactable* tree = MakeTarget("Tree", {0, 0, 0});
  tree->use_range = 5;
  tree->use_max = 4;  // slots at +x, +z, -x, -z
  MakeCharacter("Holder 0", {5, 0, 0}, tree, 0);
  MakeCharacter("Holder 1", {0, 0, 5}, tree, 1);
  Character* near_minus_x = MakeCharacter("Asker", {-9, 0, 1});
  Character* near_minus_z = MakeCharacter("Asker 2", {1, 0, -9});
  Character* near_plus_x = MakeCharacter("Asker 3", {9, 0, 0});
  EXPECT_EQ(tree->GetInteractPositionIndex(near_minus_x->AsCharacter(), engine::kAllLayers), 2);
  EXPECT_EQ(tree->GetInteractPositionIndex(near_minus_z->AsCharacter(), engine::kAllLayers), 3);
  // The asker is nearest to slot 0, which is taken, as is slot 1. From (9, 0, 0), slot 3 is about
  // 10.3 away and slot 2 is 14 away.
  EXPECT_EQ(tree->GetInteractPositionIndex(near_plus_x->AsCharacter(), engine::kAllLayers), 3)
      << "slot 0 is held: the nearest free one";
  EXPECT_FALSE(tree->IsInteractFull());

  // A character's own slot is not held against it.
  Character* holder = Character::character_list[0];
  EXPECT_EQ(tree->GetInteractPositionIndex(holder->AsCharacter(), engine::kAllLayers), 0);

  MakeCharacter("Holder 2", {-5, 0, 0}, tree, 2);
  MakeCharacter("Holder 3", {0, 0, -5}, tree, 3);
  EXPECT_TRUE(tree->IsInteractFull());
  // Index 0 is also what comes back when nothing is free, so a caller must ask IsInteractFull to
  // tell the two cases apart.
  EXPECT_EQ(tree->GetInteractPositionIndex(near_minus_z->AsCharacter(), engine::kAllLayers), 0) << "all held";
}

TEST_F(InteractableTest, SlotClaimsAreOnePerCharacterAndDieWithTheirClaimant) {
  Interactable* well = MakeTarget("Well", {0, 0, 0});
  well->use_max = 2;
  Character* a = MakeCharacter("A", {1, 0, 0}, well, 0);
  Character* b = MakeCharacter("B", {2, 0, 0}, well, 1);
  EXPECT_TRUE(well->IsInteractFull());
  // B holds slot 1 as well, so two claims now name the same slot. Claims are counted per
  // character, not per slot, and there are still two.
  well->ClaimSlot(a->AsCharacter(), 1);  // a character moves to another slot: still one claim
  ASSERT_EQ(well->GetClaims().size(), 2u);
  EXPECT_EQ(well->GetClaims()[1].index, 1);
  well->ReleaseSlot(a->AsCharacter());
  // Only B's claim is left, one of two.
  EXPECT_FALSE(well->IsInteractFull());
  world->Destroy(&b->gameObject());
  // Destroy takes effect during the step, and only then does B's claim go.
  world->Step(0.1f);
  EXPECT_TRUE(well->GetClaims().empty()) << "a dead claimant holds nothing";
  // A null character makes no claim, so the list stays empty.
  well->ClaimSlot(nullptr, 0);
  EXPECT_TRUE(well->GetClaims().empty());
}

TEST_F(InteractableTest, TargetBlinksAndTellsWhoInteractsAndRangesAreInclusive) {
  Interactable* chest = MakeTarget("Chest", {0, 0, 0});
  Character* who = MakeCharacter("Who", {1, 0, 0});
  // Both callbacks keep a reference to this local, so the events must not fire after the test body
  // ends.
  std::vector<std::string> calls;
  chest->onTarget.Add([&](Character* c) { calls.push_back("target " + c->name()); });
  chest->onInteract.Add([&](Character* c) { calls.push_back("interact " + c->name()); });
  chest->Target(who->AsCharacter());
  chest->Interact(who->AsCharacter());
  EXPECT_EQ(calls, (std::vector<std::string>{"target Who", "interact Who"}));
  chest->use_range = 2;
  // The distance equals use_range exactly and still counts, while 2.01 is outside.
  EXPECT_TRUE(chest->IsInRange({2, 0, 0}));
  EXPECT_TRUE(chest->IsInUseRange({0, 0, -2}));
  EXPECT_FALSE(chest->IsInRange({2.01f, 0, 0}));
  // The second argument replaces use_range, which is still 2 here.
  EXPECT_TRUE(chest->IsInRange({0, 3, 0}, 3));
}

}  // namespace
}  // namespace Quarrow::Testing

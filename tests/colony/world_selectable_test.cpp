// Colony objects and selection: the registries, select / unselect / remove and their callbacks,
// permanent removal across a reload, the nearest searches, and creation from a definition.
#include <gtest/gtest.h>

#include "colony/combat/Destructible.h"
#include "colony/content/ColonistData.h"
#include "colony/content/CraftGroupData.h"
#include "colony/core/TheGame.h"
#include "colony/world/CSObject.h"
#include "colony/core/ColonyKinds.h"
#include "colony/world/Item.h"
#include "colony/world/Killable.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "world_test_support.h"

namespace Quarrow::Testing {
namespace {

// A damageable object's stand-in: it takes the kill over when it says so.
class TestKillable : public engine::Component, public Killable {
 public:
  // Becomes the result of KillObject: true keeps Selectable::Kill from removing the object, false
  // lets the plain removal go ahead.
  bool takes_over = true;
  // Counts every request, the declined ones included.
  int kills = 0;
  bool KillObject() override {
    ++kills;
    return takes_over;
  }
};

// The plainest colony object: made from no definition.
class Prop : public CSObject {
 public:
  // Hook names in the order they ran, so a test can check both which hooks were called and which
  // were not.
  std::vector<std::string> calls;
  void AfterStart() override { calls.push_back("start"); }
  void AfterLoad() override { calls.push_back("load"); }
  void AfterNew() override { calls.push_back("new"); }
  void BeforeSave(const std::string& file) override { calls.push_back("save " + file); }
};

// Fixture for objects that carry a Selectable and a UniqueID, in a world without the controllers
// unless a test loads a scene that has them.
class SelectableTest : public WorldTest {
 protected:
  // The id is set before the object is started. Left empty, the object has no identity in the save
  // data, and removing it leaves no record there.
  Selectable* MakeSelectable(const std::string& name, const glm::vec3& pos, const std::string& uid = "") {
    engine::GameObject* o = Make<Selectable, UniqueID>(name, pos);
    o->GetComponent<UniqueID>()->uid = uid;
    Start(o);
    return o->GetComponent<Selectable>();
  }
};

TEST_F(SelectableTest, SelectAndUnselectRaiseOnceEach) {
  Selectable* a = MakeSelectable("A", {0, 0, 0});
  Selectable* b = MakeSelectable("B", {1, 0, 0});
  std::vector<std::string> calls;
  a->onSelect.Add([&] { calls.push_back("select"); });
  a->onUnselect.Add([&] { calls.push_back("unselect"); });
  // This event is shared by all selectables and the handler refers to a local vector, so the token
  // is kept to take the handler off again before the test ends.
  const engine::CallbackToken any = Selectable::onSelectAny->Add([&] { calls.push_back("any"); });

  a->Unselect();  // not selected: nothing
  a->Select();
  a->Select();
  b->Select();
  // The object's own event comes before the shared one. Selecting A a second time adds nothing,
  // and B has no handler of its own, so it adds only the second "any".
  EXPECT_EQ(calls, (std::vector<std::string>{"select", "any", "any"}));
  EXPECT_EQ(Selectable::GetAllSelected(), (std::vector<Selectable*>{a, b}));
  EXPECT_EQ(Selectable::GetSelectionCount(), 2);
  a->Unselect();
  a->Unselect();
  EXPECT_EQ(calls.back(), "unselect");
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "unselect"), 1);
  EXPECT_FALSE(a->IsSelected());
  Selectable::UnselectAll();
  EXPECT_EQ(Selectable::GetSelectionCount(), 0);
  Selectable::onSelectAny->Remove(any);

  // A destroyed object leaves both lists.
  b->Select();
  // Destruction takes effect during the step, which is why the lists are read after it.
  world->Destroy(&b->gameObject());
  world->Step(0.01f);
  EXPECT_EQ(Selectable::GetSelectionCount(), 0);
  EXPECT_EQ(Selectable::GetAll(), (std::vector<Selectable*>{a}));
}

TEST_F(SelectableTest, RemoveRunsOnceAndForgetsTheObjectsRecords) {
  Selectable* s = MakeSelectable("Crate", {0, 0, 0}, "crate_1");
  UniqueID* id = s->GetUniqueID();
  SaveData* w = SaveData::Get();
  // Plants a record of each kind under the object's id, so that the checks below can tell which of
  // them a removal clears. The look-ups create the records they return.
  w->GetItem("crate_1")->quantity = 3;
  w->GetSpawnedObject("crate_1");
  // Custom values are stored under the object's id, an underscore and the name, here crate_1_hp.
  id->SetInt("hp", 7);
  w->GetInventory("crate_1")->AddItem("wood", 2);
  int removes = 0;
  s->onRemove.Add([&] { ++removes; });

  // The first call does the work at once, marking the object and clearing its records. The second
  // Remove and the Kill find it already removed and must not raise onRemove again.
  s->Remove(0);
  s->Remove(0);
  s->Kill(0);
  EXPECT_EQ(removes, 1);
  EXPECT_TRUE(s->removed);
  EXPECT_TRUE(w->IsObjectRemoved("crate_1"));
  EXPECT_FALSE(w->HasItem("crate_1"));
  EXPECT_FALSE(w->HasSpawnedObject("crate_1"));
  EXPECT_FALSE(w->HasCustomInt("crate_1_hp"));
  EXPECT_TRUE(w->HasInventory("crate_1"));  // inventories stay
  // The reference is taken while the object still exists, since even a delay of 0 leaves it until
  // the next step. It turns empty once the object is destroyed.
  engine::Ref<engine::GameObject> object(&s->gameObject());
  world->Step(0.01f);
  EXPECT_FALSE(object);
}

TEST_F(SelectableTest, RemoveWaitsForItsDelayAndWithoutAnIdTouchesNoRecord) {
  Selectable* s = MakeSelectable("Bush", {0, 0, 0});
  s->Remove(1.0f);
  engine::Ref<engine::GameObject> object(&s->gameObject());
  // After 0.5 s the delay of 1 s is still running; the next step brings the total to 1.1 s and the
  // object goes.
  world->Step(0.5f);
  EXPECT_TRUE(object);
  world->Step(0.6f);
  EXPECT_FALSE(object);
  EXPECT_TRUE(SaveData::Get()->removed_ids.empty());
}

TEST_F(SelectableTest, AnObjectKilledBeforeItsFirstFrameStillWaitsItsDelay) {
  // Removed plainly, and killed through hit points with their removal delay; both with an id,
  // which the removal marks as removed before the object's first frame looks at it.
  Selectable* plain = MakeSelectable("Bush", {0, 0, 0}, "bush_1");
  plain->Remove(1.0f);
  Selectable* mortal = MakeSelectable("Boar", {2, 0, 0}, "boar_1");
  Destructible* body = mortal->gameObject().AddComponent<Destructible>();
  body->destroy_delay = 1.0f;
  // The 0 passed here does not decide the wait: the Destructible takes the kill over and its own
  // destroy_delay of 1 s applies.
  mortal->Kill(0);
  ASSERT_TRUE(body->IsDead());
  EXPECT_TRUE(SaveData::Get()->IsObjectRemoved("boar_1"));
  engine::Ref<engine::GameObject> bush(&plain->gameObject()), boar(&mortal->gameObject());
  world->Step(0.5f);
  EXPECT_TRUE(bush) << "the first frame must not cut the delay short";
  EXPECT_TRUE(boar) << "the first frame must not cut the delay short";
  world->Step(0.6f);
  EXPECT_FALSE(bush);
  EXPECT_FALSE(boar);
}

// Three outcomes: a component that accepts the kill leaves the Selectable unremoved, one that
// declines hands it back to the plain removal, and without such a component the removal happens
// directly.
TEST_F(SelectableTest, KillGoesThroughTheDestructibleWhenThereIsOne) {
  Selectable* s = MakeSelectable("Wall", {0, 0, 0}, "wall_1");
  TestKillable* wall = s->gameObject().AddComponent<TestKillable>();
  s->Kill(0);
  EXPECT_EQ(wall->kills, 1);
  EXPECT_FALSE(s->removed);
  Selectable* other = MakeSelectable("Fence", {0, 0, 0}, "fence_1");
  TestKillable* fence = other->gameObject().AddComponent<TestKillable>();
  fence->takes_over = false;
  other->Kill(0);
  EXPECT_EQ(fence->kills, 1);
  EXPECT_TRUE(other->removed) << "declined: the plain removal";
  Selectable* bare = MakeSelectable("Stone", {0, 0, 0}, "stone_1");
  bare->Kill(0);
  EXPECT_TRUE(bare->removed);
}

TEST_F(SelectableTest, AColonistIsSelectedWhenAnySelectedObjectLinksAColonist) {
  Selectable* crate = MakeSelectable("Crate", {0, 0, 0});
  Selectable* walker = MakeSelectable("Walker", {1, 0, 0});
  walker->gameObject().AddComponent<Character>();
  crate->Select();
  walker->Select();
  EXPECT_FALSE(Selectable::IsColonistSelected()) << "a character, not a colonist";
  // The object is already selected when it becomes a colonist, and the answer changes without
  // selecting it again.
  walker->gameObject().AddComponent<TestColonist>();
  EXPECT_TRUE(Selectable::IsColonistSelected());
  walker->Unselect();
  EXPECT_FALSE(Selectable::IsColonistSelected());
}

TEST_F(SelectableTest, ARemovedScenePlacedObjectStaysGoneAfterAReload) {
  // The scene gives both objects fixed ids, because a removal is remembered by id and has to match
  // the same object when the scene is read again. The controllers are included so that the game
  // can be saved.
  content.Write("scenes/WorldPlaced.json", R"({ "objects": [)" + ColonyControllers() + R"(,
      { "name": "Crate", "components": [ { "@type": "Selectable" }, { "@type": "UniqueID", "uid": "crate_1" } ] },
      { "name": "Barrel", "components": [ { "@type": "Selectable" }, { "@type": "UniqueID", "uid": "barrel_1" } ] } ] })");
  SaveData::Unload();
  ASSERT_TRUE(world->LoadSceneNow("WorldPlaced"));
  world->Step(0.1f);
  engine::GameObject* crate = world->Find("Crate");
  ASSERT_TRUE(crate);
  crate->GetComponent<Selectable>()->Remove(0);
  world->Step(0.1f);
  ASSERT_TRUE(TheGame::Get()->Save());

  // Dropping the data in memory and the old world forces the second load to take the removal from
  // the saved file.
  SaveData::Unload();
  NewWorld();
  ASSERT_TRUE(world->LoadSceneNow("WorldPlaced"));
  EXPECT_TRUE(SaveData::Get()->IsObjectRemoved("crate_1"));
  // The scene still creates the crate, and its first frame takes it away because its id is marked
  // as removed. The barrel shows that objects without that mark stay.
  world->Step(0.1f);
  EXPECT_FALSE(world->Find("Crate"));
  EXPECT_TRUE(world->Find("Barrel"));
}

TEST_F(SelectableTest, TheMarkerIsMadeHiddenScaledAndBlinksBackToTheSelection) {
  content.Write("scenes/WorldMarker.json", R"({ "objects": [)" + ColonyControllers() + R"(,
      { "name": "Crate", "position": [2, 0, 3],
        "components": [ { "@type": "Selectable", "selection_size": 3 } ] } ] })");
  ASSERT_TRUE(world->LoadSceneNow("WorldMarker"));
  Selectable* s = world->Find("Crate")->GetComponent<Selectable>();
  // The marker is created by the Selectable itself, as a hidden child at the object's position,
  // scaled by selection_size.
  engine::GameObject* marker = s->select_fx.get();
  ASSERT_TRUE(marker);
  EXPECT_EQ(marker->parent(), &s->gameObject());
  EXPECT_FALSE(marker->activeSelf());
  EXPECT_EQ(marker->transform().localScale(), glm::vec3(3.0f));
  EXPECT_EQ(marker->transform().position(), glm::vec3(2, 0, 3));
  s->Select();
  EXPECT_TRUE(marker->activeSelf());
  s->DoSelectFX();
  EXPECT_FALSE(marker->activeSelf());  // the blink starts hidden
  // Unselecting in the middle of the blink checks that it ends on the current selection state, not
  // on the one it began with.
  s->Unselect();
  // Twenty steps of 0.05 s give the blink one second to run out.
  for (int i = 0; i < 20; ++i) world->Step(0.05f);
  EXPECT_FALSE(marker->activeSelf());  // and ends as the selection is
  s->Select();
  s->DoSelectFX();
  for (int i = 0; i < 20; ++i) world->Step(0.05f);
  EXPECT_TRUE(marker->activeSelf());
}

TEST_F(SelectableTest, OutlineFollowsItsFlag) {
  engine::GameObject* o = Make<Selectable>("Lamp");
  engine::GameObject* glow = world->CreateObject("Glow", o);
  // The outline object has to be assigned before the start, since that is when it gets switched
  // off.
  o->GetComponent<Selectable>()->outline.Reset(glow);
  Start(o);
  Selectable* s = o->GetComponent<Selectable>();
  EXPECT_FALSE(glow->activeSelf());  // switched off at creation
  Selectable::SetOutlineAll(true);
  EXPECT_TRUE(s->outlined);
  EXPECT_TRUE(glow->activeSelf());
  s->SetOutline(false);
  EXPECT_FALSE(glow->activeSelf());
}

// A and B are both 3 away from the origin and A was registered first, so A wins the tie. A range
// of 3 excludes them both, and 3.001 lets them in.
TEST_F(SelectableTest, NearestSearchesUseAStrictBoundAndTheEarlierObjectWinsATie) {
  Selectable* a = MakeSelectable("A", {3, 0, 0});
  Selectable* b = MakeSelectable("B", {-3, 0, 0});
  Selectable* far = MakeSelectable("Far", {0, 0, 10});
  struct Case {
    const char* what;
    glm::vec3 pos;
    float range;
    Selectable* expected;
  };
  // In the last row only z separates the candidates: Far is about 3.2 away, A is 9 and B about
  // 10.8. A search that ignored depth would pick A.
  const Case cases[] = {
      {"a tie goes to the earlier", {0, 0, 0}, 5, a},
      {"exactly at the range is out", {0, 0, 0}, 3, nullptr},
      {"just inside the range", {0, 0, 0}, 3.001f, a},
      {"nearer wins", {-1, 0, 0}, 50, b},
      {"three dimensions", {3, 0, 9}, 50, far},
  };
  for (const Case& c : cases) EXPECT_EQ(Selectable::GetNearest(c.pos, c.range), c.expected) << c.what;

  // A is only 0.1 away from the first position but is skipped, so B wins at 5.9 against about 10.4
  // for Far. Standing on A with a range of 1 finds nothing.
  a->selection_active = false;
  EXPECT_EQ(Selectable::GetNearest({2.9f, 0, 0}, 50), b) << "an inactive one is never the best";
  EXPECT_EQ(Selectable::GetNearest({3, 0, 0}, 1), nullptr);
}

TEST_F(SelectableTest, NearestBySizeNeedsThePositionInsideTheSelectionSize) {
  Selectable* s = MakeSelectable("Tree", {0, 0, 0});
  s->selection_size = 5;
  // The range of 100 would allow both positions; it is the object's own size of 5 that accepts 4
  // and rejects 6. The plain search below ignores that size.
  EXPECT_EQ(Selectable::GetNearestBySize({4, 0, 0}, 100), s);
  EXPECT_EQ(Selectable::GetNearestBySize({6, 0, 0}, 100), nullptr);
  EXPECT_EQ(Selectable::GetNearest({6, 0, 0}, 100), s);
}

TEST_F(SelectableTest, ARayPicksTheFirstHitThatIsSelectable) {
  Box("Wall", {0, 1, 5}, {4, 2, 1});  // nearest, but nothing to select
  engine::GameObject* crate = Box("Crate", {0, 1, 10}, {1, 1, 1});
  crate->AddComponent<Selectable>();
  engine::GameObject* barrel = Box("Barrel", {0, 1, 15}, {1, 1, 1});
  barrel->AddComponent<Selectable>();
  engine::Ray ray;
  ray.origin = {0, 1, 0};
  ray.direction = {0, 0, 1};
  // The wall is hit first but has no Selectable, so the search goes on past it to the crate and
  // stops there, before the barrel.
  EXPECT_EQ(Selectable::GetRaycast(ray), crate->GetComponent<Selectable>());
  ray.direction = {0, 0, -1};
  EXPECT_EQ(Selectable::GetRaycast(ray), nullptr);
}

TEST_F(SelectableTest, GroupsFilterTheSearchesAndRandomPicksAreDistinct) {
  auto workers = engine::Content::Load<GroupData>("groups/workers");
  Selectable* a = MakeSelectable("A", {1, 0, 0});
  Selectable* b = MakeSelectable("B", {2, 0, 0});
  Selectable* c = MakeSelectable("C", {3, 0, 0});
  b->groups = {workers};
  c->groups = {workers};
  // A null group matches every object, even one that belongs to no group.
  EXPECT_TRUE(a->HasGroup(nullptr));
  EXPECT_FALSE(a->HasGroup(workers.get()));
  // A is closer at distance 1 but is not a worker, so the nearest member, B at 2, is returned.
  EXPECT_EQ(Selectable::GetNearest(workers.get(), {0, 0, 0}, 10), b);
  EXPECT_EQ(Selectable::GetAllGroup(workers.get()), (std::vector<Selectable*>{b, c}));
  EXPECT_EQ(Selectable::GetAllGroup(nullptr).size(), 3u);
  for (int i = 0; i < 10; ++i) {
    Selectable* pick = Selectable::GetRandom(workers.get());
    EXPECT_TRUE(pick == b || pick == c);
    // Five are asked for but only two match, so the result is shortened to two and not filled up
    // with repeats.
    std::vector<Selectable*> two = Selectable::GetRandom(workers.get(), 5);
    ASSERT_EQ(two.size(), 2u);
    EXPECT_NE(two[0], two[1]);
  }
  auto food = engine::Content::Load<GroupData>("groups/food");
  // When nothing matches, the single pick gives null and the list form gives an empty list.
  EXPECT_EQ(Selectable::GetRandom(food.get()), nullptr);
  EXPECT_TRUE(Selectable::GetRandom(food.get(), 3).empty());
}

TEST_F(SelectableTest, ColonyObjectsRegisterAndFollowTheControllersHooks) {
  content.Write("scenes/WorldHooks.json", R"({ "objects": [)" + ColonyControllers() + "] }");
  // With no save data in memory the controller begins a new game, so the early object gets its
  // start and new hooks and no load hook.
  SaveData::Unload();
  ASSERT_TRUE(world->LoadSceneNow("WorldHooks"));
  Prop* early = Start(Make<Prop>("Early"))->GetComponent<Prop>();
  world->Step(0.1f);  // the controller's start
  EXPECT_EQ(early->calls, (std::vector<std::string>{"start", "new"}));
  // Created after the controller's start, this object gets no start or new hook late, but it does
  // hear about the save.
  Prop* late = Start(Make<Prop>("Late", {5, 0, 0}))->GetComponent<Prop>();
  ASSERT_TRUE(TheGame::Get()->Save("slot"));
  EXPECT_EQ(early->calls.back(), "save slot");
  EXPECT_EQ(late->calls, (std::vector<std::string>{"save slot"}));  // the start hooks were over
  EXPECT_EQ(CSObject::GetAll(), (std::vector<CSObject*>{early, late}));
  // Late stands at x = 5, exactly 1 away from the search point. A range of 2 finds it and a range
  // of 1 does not, since the bound is strict here too.
  EXPECT_EQ(CSObject::GetNearest({4, 0, 0}, 2), late);
  EXPECT_EQ(CSObject::GetNearest({4, 0, 0}, 1), nullptr);

  // Removed, an object is out of the registry and of the hooks.
  world->Destroy(&late->gameObject());
  world->Step(0.1f);
  EXPECT_EQ(CSObject::GetAll(), (std::vector<CSObject*>{early}));
  // One handler is left, the early object's. Had the destroyed one stayed subscribed, the next
  // save would call into an object that no longer exists.
  EXPECT_EQ(TheGame::Get()->beforeSave.size(), 1u);
  // Without a Selectable, Kill destroys the object.
  early->Kill();
  world->Step(0.1f);
  EXPECT_TRUE(CSObject::GetAll().empty());
}

TEST_F(SelectableTest, CreateDispatchesOnTheDefinitionsKind) {
  SaveData::Get()->current_scene = "";
  auto rock = SpawnData::Get("rock");
  auto wild = SpawnData::Get("wild");
  auto wood = ItemData::Get("wood");
  ASSERT_TRUE(rock && wild && wood);

  // Without a rotation argument the template's own 90 degrees are kept; the call with a quaternion
  // further down replaces them.
  engine::GameObject* made = CSObject::Create(rock, {1, 0, 2});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetComponent<Spawnable>()->data, rock);
  EXPECT_NEAR(made->transform().eulerAngles().y, 90.0f, 1e-3f) << "the template's rotation";
  made = CSObject::Create(wild, {1, 0, 2}, glm::quat(glm::vec3(0, 1, 0)));
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetComponent<Spawnable>()->data, rock) << "a spawn group makes one of its members";
  // A dot product of 1 between two unit quaternions means the same rotation, which avoids
  // comparing Euler angles.
  EXPECT_NEAR(glm::dot(made->transform().rotation(), glm::quat(glm::vec3(0, 1, 0))), 1.0f, 1e-5f);
  made = CSObject::Create(wood, {0, 0, 0});
  ASSERT_TRUE(made);
  EXPECT_EQ(made->GetComponent<Item>()->quantity, 1);
  // Both rocks, the one made directly and the one from the spawn group, stand at this spot. From x
  // = 10 they are exactly 9 away, so a radius of 9 counts none.
  EXPECT_EQ(CSObject::CountObjectsInRadius(rock.get(), {1, 0, 2}, 0.5f), 2);
  EXPECT_EQ(CSObject::CountObjectsInRadius(rock.get(), {10, 0, 2}, 9.0f), 0) << "strictly below the radius";
  EXPECT_EQ(CSObject::CountObjectsInRadius(nullptr, {0, 0, 0}, 100), 0);
  // No definition, or a kind that nothing can be created from such as a plain group, gives null
  // instead of an object.
  EXPECT_EQ(CSObject::Create(nullptr, {0, 0, 0}), nullptr);
  EXPECT_EQ(CSObject::Create(engine::Content::Load<GroupData>("groups/food"), {0, 0, 0}), nullptr);
}

TEST_F(SelectableTest, CreateWithACraftGroupOfColonistKindsMakesOneOfThem) {
  content.Write("assets/colonists/adult.json", R"({ "@type": "ColonistData", "id": "adult", "title": "Adult" })");
  content.Write("assets/colonists/child.json", R"({ "@type": "ColonistData", "id": "child", "title": "Child" })");
  content.Write("assets/craft_groups/people.json", R"({ "@type": "CraftGroupData", "id": "people", "title": "People",
      "values": ["colonists/adult", "colonists/child"] })");
  content.Write("assets/craft_groups/nobody.json", R"({ "@type": "CraftGroupData", "id": "nobody", "title": "Nobody" })");
  test_support::LoadAllRegistries();
  std::vector<std::string> created;
  // Registers a creator that only notes the id and makes an empty object, so the test sees which
  // member was chosen without needing a colonist template.
  ColonyKinds::Of(*world).SetCreator<ColonistData>(
      [&](const std::shared_ptr<CSData>& data, const glm::vec3&, const std::optional<glm::quat>&) {
        const std::string id = std::static_pointer_cast<CraftData>(data)->id;
        created.push_back(id);
        return world->CreateObject(id);
      });
  auto people = CraftGroupData::Get("people");
  ASSERT_TRUE(people);
  // The choice is random, so it is repeated. If both members are equally likely, 20 draws miss one
  // of them about twice in a million runs.
  for (int i = 0; i < 20; ++i) ASSERT_TRUE(CSObject::Create(people, {0, 0, 0}));
  EXPECT_NE(std::find(created.begin(), created.end(), "adult"), created.end());
  EXPECT_NE(std::find(created.begin(), created.end(), "child"), created.end());
  // A group without members has nothing to choose from and creates nothing.
  EXPECT_EQ(CSObject::Create(CraftGroupData::Get("nobody"), {0, 0, 0}), nullptr);
}

}  // namespace
}  // namespace Quarrow::Testing

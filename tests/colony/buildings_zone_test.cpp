// Zones: the inside rule, the placement preview, its cancel and a save while it is open, the
// refresh and the priority item, the searches over the cached lists, and restoring a placed zone.
#include <gtest/gtest.h>

#include <optional>

#include "buildings_gather_test_support.h"
#include "colony/buildings/BuildControls.h"
#include "colony/buildings/Buildable.h"
#include "colony/buildings/Workable.h"
#include "colony/buildings/Zone.h"
#include "colony/combat/Destructible.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "engine/content/Content.h"
#include "engine/core/Log.h"

namespace Quarrow::Testing {
namespace {

// The controls a preview works with: the floor point and the scroll wheel.
class ZoneControls : public engine::Component, public BuildControls {
 public:
  glm::vec3 floor{0.0f};
  float scroll = 0;
  void SetBuildMode(Buildable&) override {}
  void SetSelectMode() override {}
  bool IsMouseHold() const override { return true; }
  bool IsShiftHold() const override { return false; }
  // It always holds a value, so no preview in these tests ever lacks a floor point. The tests
  // steer it by writing `floor` before the preview is opened.
  std::optional<glm::vec3> GetFloorPosition() const override { return floor; }
  float GetScrollValue() const override { return scroll; }
};

class ZoneTest : public GatherTest {
 protected:
  ZoneControls* Controls() {
    // The Ref reads empty once its object is destroyed, so a call after that makes a new component
    // instead of returning a dangling pointer.
    if (!controls) controls = world->CreateObject("Controls")->AddComponent<ZoneControls>();
    return controls.get();
  }
  // A zone placed at `pos` with radius `size`, through its first frame.
  Zone* Placed(const glm::vec3& pos, float size) {
    // The floor point has to be set before the preview opens, because no frame runs between
    // CreateBuildMode and FinishBuild in which the zone could follow a later one.
    Controls()->floor = pos;
    Zone* zone = Zone::CreateBuildMode(ZoneType::Harvest);
    if (!zone) return nullptr;
    // Written straight to the field instead of scrolled, and before the first frame, so that the
    // record of the placed zone holds this size.
    zone->zone_size = size;
    zone->buildable->FinishBuild();
    // Callers rely on this frame: right after Placed they read the finished record, the worker
    // amount, the selection and the cached lists. It is kept short so that hardly any of the time
    // to the next refresh is used up.
    world->Step(0.01f);
    return zone;
  }
  // Returns a copy, which stays valid after the zone is destroyed. Tests take it before a cancel,
  // a kill or a reload and look the record up with it afterwards.
  static std::string Uid(const Zone* zone) { return zone->GetComponent<UniqueID>()->uid; }

  engine::Ref<ZoneControls> controls;
};

TEST_F(ZoneTest, InsideIsStrictlyWithinTheRadiusOnTheGround) {
  Zone* zone = Zone::Create(ZoneType::Harvest, {10, 3, 10}, 4);
  ASSERT_TRUE(zone);
  struct Case {
    glm::vec3 pos;
    bool inside;
  };
  // The radius is 4 around (10, 10) on the ground. (14, 10) and (10, 6) lie exactly 4 away and are
  // outside. (12, 12) is about 2.83 away and inside at any height. (12.9, 12.9) is less than 4
  // away on each axis but about 4.10 in a straight line, which tells a circle from a square.
  for (const Case c : {Case{{10, 3, 10}, true}, Case{{14, 3, 10}, false}, Case{{13.99f, 3, 10}, true},
                       Case{{10, 3, 6}, false}, Case{{12, 500, 12}, true}, Case{{12, -80, 12}, true},
                       Case{{12.9f, 3, 12.9f}, false}})
    EXPECT_EQ(zone->IsInsideZone(c.pos), c.inside) << c.pos.x << " " << c.pos.y << " " << c.pos.z;
}

TEST_F(ZoneTest, APreviewStartsAtItsSmallestSizeScrollsAndLeavesNoRecordWhenCancelled) {
  Controls()->floor = {30, 0, 30};
  Zone* zone = Zone::CreateBuildMode(ZoneType::Harvest);
  ASSERT_TRUE(zone);
  const std::string uid = Uid(zone);
  EXPECT_EQ(zone->GetSize(), 10);
  EXPECT_TRUE(zone->buildable->IsBuilding());
  // The record exists as soon as the preview opens, but its scene stays empty until the zone is
  // placed. Both halves matter: code that finds a record must not take it for a placed zone.
  EXPECT_TRUE(SaveData::Get()->HasZone(uid));
  EXPECT_TRUE(SaveData::Get()->GetZone(uid)->scene.empty());
  world->Step(0.1f);
  EXPECT_TRUE(zone->zone_circle->activeSelf()) << "shown while placing";
  EXPECT_EQ(zone->zone_circle->transform().localScale(), glm::vec3(10, 1, 10));
  // Scrolling down grows it, up shrinks it, within its bounds.
  Controls()->scroll = -0.1f;
  // One second at -0.1 adds 20 to the starting 10, so the size is near 30; the tolerance allows
  // for float rounding.
  world->Step(1);
  EXPECT_NEAR(zone->GetSize(), 30, 1e-3);
  Controls()->scroll = 10;
  // This scroll is a hundred times stronger and goes the other way, so only the lower bound can
  // leave the size at exactly 10.
  world->Step(1);
  EXPECT_EQ(zone->GetSize(), 10);

  // The raw pointer cannot tell whether the zone still exists, but the Ref turns false when it is
  // destroyed. From here on `zone` is used only for the cancel itself.
  engine::Ref<Zone> ref(zone);
  zone->buildable->CancelBuild();
  world->Step(0.01f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(SaveData::Get()->HasZone(uid));
  SaveAndReload();
  EXPECT_FALSE(SaveData::Get()->HasZone(uid)) << "not in the file either";
  EXPECT_TRUE(Zone::GetAll().empty());
}

TEST_F(ZoneTest, APreviewOpenAtASaveStaysOutOfTheFileAndPlacesWholeAfterIt) {
  Controls()->floor = {30, 0, 30};
  Zone* zone = Zone::CreateBuildMode(ZoneType::Harvest);
  ASSERT_TRUE(zone);
  const std::string placed_uid = Uid(zone);
  // The save happens between opening and placing, so the checks below show that keeping the
  // preview out of the file does not cost the zone its record later.
  ASSERT_TRUE(TheGame::Get()->Save());
  // Placed after that save, it still gets its whole record.
  zone->buildable->FinishBuild();
  world->Step(0.01f);
  ASSERT_TRUE(SaveData::Get()->HasZone(placed_uid));
  std::shared_ptr<SaveZoneData> record = SaveData::Get()->GetZone(placed_uid);
  EXPECT_EQ(record->scene, "GatherTest");
  EXPECT_EQ(record->pos.ToVector(), glm::vec3(30, 0, 30));
  EXPECT_EQ(record->size, 10);
  EXPECT_TRUE(record->spawned);

  // A second preview still open at the next save is neither written nor re-created.
  Controls()->floor = {-30, 0, -30};
  Zone* preview = Zone::CreateBuildMode(ZoneType::Harvest);
  ASSERT_TRUE(preview);
  const std::string preview_uid = Uid(preview);
  // The reload replaces both zones, so `zone` and `preview` must not be used after it; only the
  // two copied ids are.
  SaveAndReload();
  world->Step(0.01f);
  EXPECT_FALSE(SaveData::Get()->HasZone(preview_uid)) << "a preview is not part of the world";
  // This has to be an ASSERT, since the lines below index the first element. One zone is left: the
  // placed one came back and the preview did not.
  ASSERT_EQ(Zone::GetAll().size(), 1u);
  EXPECT_EQ(Uid(Zone::GetAll()[0]), placed_uid);
  EXPECT_EQ(Zone::GetAll()[0]->GetSize(), 10);
}

TEST_F(ZoneTest, PlacingRecordsItWantsOneWorkerAndSelectsIt) {
  Zone* zone = Placed({0, 0, 0}, 12);
  ASSERT_TRUE(zone);
  std::shared_ptr<SaveZoneData> record = SaveData::Get()->GetZone(Uid(zone));
  EXPECT_EQ(record->scene, "GatherTest");
  EXPECT_EQ(record->size, 12);
  EXPECT_TRUE(record->spawned);
  // Nothing in the test asked for a worker, so the one comes from placing the zone.
  EXPECT_EQ(zone->GetWorkable()->GetWorkerAmount(), 1);
  EXPECT_TRUE(zone->GetSelectable()->IsSelected());
  // The authored tree at (5, 0, 0) is inside, and outlined while the zone is selected.
  EXPECT_EQ(zone->GetGatherablesInZone(), std::vector<Gatherable*>{Authored()});
  // Outlines are brought up to date by a frame, not by the selection call, so a step is needed
  // here and again after Unselect.
  world->Step(0.01f);
  EXPECT_TRUE(Authored()->GetSelectable()->outlined);
  zone->GetSelectable()->Unselect();
  world->Step(0.01f);
  EXPECT_FALSE(Authored()->GetSelectable()->outlined);
  EXPECT_FALSE(zone->zone_circle->activeSelf());

  // A zone is handed out while it has something inside and wants a worker.
  EXPECT_EQ(Zone::GetNearestUnassigned({0, 0, 0}, 100), zone);
  // The tree is still inside, so the worker amount alone is what takes the zone out of the search.
  zone->GetWorkable()->SetWorkerAmount(0);
  EXPECT_EQ(Zone::GetNearestUnassigned({0, 0, 0}, 100), nullptr);

  const std::string uid = Uid(zone);
  zone->Kill();
  world->Step(0.01f);
  EXPECT_FALSE(SaveData::Get()->HasZone(uid));
  EXPECT_TRUE(Zone::GetAll().empty());
}

TEST_F(ZoneTest, APriorityNothingInsideAnswersIsClearedWithinASecond) {
  Zone* zone = Placed({0, 0, 0}, 12);
  ASSERT_TRUE(zone);
  zone->SetPriority(ItemData::Get("wood"));
  // Read without a step in between: SetPriority stores the item id in the zone's UniqueID data at
  // once, and a restored zone gets its priority back.
  EXPECT_EQ(zone->GetComponent<UniqueID>()->GetString("priority"), "wood");
  // Two steps of 0.6 add up to 1.2 seconds, longer than the second in which a refresh is due, so a
  // priority that is still set has survived one.
  world->Step(0.6f);
  world->Step(0.6f);
  EXPECT_EQ(zone->GetPriority(), ItemData::Get("wood")) << "the tree inside yields wood";

  zone->SetPriority(ItemData::Get("stone"));
  world->Step(0.6f);
  world->Step(0.6f);
  EXPECT_EQ(zone->GetPriority(), nullptr);
  EXPECT_EQ(zone->GetComponent<UniqueID>()->GetString("priority"), "");
}

TEST_F(ZoneTest, SearchesSkipWhatWentSinceTheLastRefreshAndThePriorityLeavesHostilesAlone) {
  // Everything is placed before the zone so that its first frame lists it. Distances from the
  // centre are 2 for the friend, 3 for the rock, 4 for the enemy and 5 for the authored tree, all
  // within the radius of 12.
  Gatherable* rock = Place<Gatherable>("Rock", {-3, 0, 0});
  auto* enemy_object = world->CreateObject("Enemy");
  enemy_object->transform().SetPosition({0, 0, 4});
  auto* enemy = enemy_object->AddComponent<Destructible>();
  enemy->target_team = AttackTeam::Enemy;
  auto* friend_object = world->CreateObject("Friend");
  friend_object->transform().SetPosition({0, 0, 2});
  friend_object->AddComponent<Destructible>()->target_team = AttackTeam::Ally;
  Zone* zone = Placed({0, 0, 0}, 12);
  ASSERT_TRUE(zone);
  // At 60 from the centre the worker stands outside the zone and cannot add to its counts.
  TestTools* worker = Worker({0, 0, 60});
  ASSERT_TRUE(worker);
  worker->equipped = rock->harvest_tool.get();
  Character* character = CharacterOf(worker);
  ASSERT_TRUE(character);

  EXPECT_EQ(zone->CountGatherablesInZone(), 2);
  EXPECT_EQ(zone->GetDestructiblesInZone(), std::vector<Destructible*>{enemy}) << "allies are not cleared";
  // Two gatherables, the tree and the rock, and one enemy make three; the ally is left out
  // although it is the nearest of all.
  EXPECT_EQ(zone->CountAllInZone(), 3);
  EXPECT_EQ(zone->GetNearestGatherable(character, {0, 0, 0}, 999), rock);
  EXPECT_EQ(zone->CountGatherablesInZone(nullptr), 1) << "the rock needs a pick";
  zone->SetPriority(ItemData::Get("wood"));
  // The rock at 3 is nearer than the tree at 5, so the tree is returned only because the priority
  // filters the candidates.
  EXPECT_EQ(zone->GetNearestGatherable(character, {0, 0, 0}, 999), Authored());
  EXPECT_EQ(zone->GetNearestDestructible({0, 0, 0}, 999), enemy) << "the priority does not apply";

  // Gone between two refreshes: the cached entries read empty.
  world->Destroy(&Authored()->gameObject());
  world->Destroy(enemy_object);
  world->Step(0.01f);
  // The rock is still there and the worker can mine it, but it does not yield wood, so the
  // priority leaves nothing to return.
  EXPECT_EQ(zone->GetNearestGatherable(character, {0, 0, 0}, 999), nullptr);
  EXPECT_EQ(zone->GetNearestDestructible({0, 0, 0}, 999), nullptr);
  EXPECT_EQ(zone->CountAllInZone(), 1);
  zone->SetPriority(nullptr);
  EXPECT_EQ(zone->GetNearestGatherable(character, {0, 0, 0}, 999), rock);
  // With the character its equipped tool counts, and it fits the rock. A null character has no
  // tool, so the rock is refused. The overload without an argument does not ask about tools.
  EXPECT_TRUE(zone->CanBeGathered(character));
  EXPECT_FALSE(zone->CanBeGathered(nullptr));
  EXPECT_TRUE(zone->CanBeGathered());
}

TEST_F(ZoneTest, ARestoredZoneKeepsItsSizePriorityAndWorkers) {
  // 23.5 has an exact float form, so the size can be compared for equality after the reload. The
  // tree at (5, 0, 0) is 3 away from the centre, so the wood priority set below has something to
  // answer it.
  Zone* zone = Placed({2, 0, 0}, 23.5f);
  ASSERT_TRUE(zone);
  zone->SetPriority(ItemData::Get("wood"));
  zone->GetWorkable()->SetWorkerAmount(3);
  const std::string uid = Uid(zone);
  SaveAndReload();
  world->Step(0.01f);  // the re-created zone's first frame
  ASSERT_EQ(Zone::GetAll().size(), 1u);
  Zone* back = Zone::GetAll()[0];
  EXPECT_EQ(Uid(back), uid);
  EXPECT_EQ(back->GetSize(), 23.5f);
  EXPECT_EQ(back->transform().position(), glm::vec3(2, 0, 0));
  EXPECT_EQ(back->zone_circle->transform().localScale(), glm::vec3(23.5f, 1, 23.5f));
  EXPECT_EQ(back->GetPriority(), ItemData::Get("wood"));
  EXPECT_EQ(back->GetWorkable()->GetWorkerAmount(), 3);
  EXPECT_EQ(back->type, ZoneType::None) << "the type is not kept";

  // A record of another scene stays where it is.
  SaveData::Get()->GetZone(uid)->scene = "Elsewhere";
  SaveAndReload();
  EXPECT_TRUE(Zone::GetAll().empty());
  EXPECT_TRUE(SaveData::Get()->HasZone(uid));
}

TEST(PackagedZone, TheTemplateCarriesEveryPartAZoneNeeds) {
  // Emptied before the capture so that the template is loaded afresh and whatever its loading logs
  // is seen below.
  engine::Content::ClearCache();
  engine::LogCapture log;
  {
    // The world lives in its own block, so it is torn down before the log is read and the cache is
    // cleared; lines logged during its destruction fail the test too.
    engine::World world;
    engine::GameObject* object = world.Instantiate("Zone", {0, 0, 0});
    ASSERT_TRUE(object);
    Zone* zone = object->GetComponent<Zone>();
    ASSERT_TRUE(zone);
    EXPECT_TRUE(zone->zone_circle);
    EXPECT_TRUE(zone->select && zone->interact && zone->buildable && zone->workable && zone->uid);
  }
  for (const engine::LogLine& line : log.lines()) ADD_FAILURE() << line.text;
  engine::Content::ClearCache();
}

}  // namespace
}  // namespace Quarrow::Testing

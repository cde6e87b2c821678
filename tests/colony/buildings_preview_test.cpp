// The placement preview: what build mode switches off and on, the tint, and what confirming and
// cancelling leave behind, with stand-in controls.
#include <optional>

#include "buildings_test_support.h"
#include "colony/buildings/BuildControls.h"
#include "colony/buildings/Buildable.h"
#include "colony/core/UniqueID.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"

namespace Quarrow::Testing {
namespace {

// Stands in for the player's input: the tests set the public fields to play finger, shift key and
// floor position, and read back which preview was handed over and how often select mode was asked
// for.
class TestControls : public engine::Component, public BuildControls {
 public:
  // Held as a Ref because a preview can be destroyed while the controls live on.
  engine::Ref<Buildable> preview;
  int select_modes = 0;
  bool mouse_hold = false;
  bool shift = false;
  std::optional<glm::vec3> floor;

  void SetBuildMode(Buildable& p) override { preview.Reset(&p); }
  void SetSelectMode() override {
    preview.Reset();
    ++select_modes;
  }
  bool IsMouseHold() const override { return mouse_hold; }
  bool IsShiftHold() const override { return shift; }
  std::optional<glm::vec3> GetFloorPosition() const override { return floor; }
};

class PreviewTest : public BuildingTest {
 protected:
  void SetUp() override {
    BuildingTest::SetUp();
    // The base SetUp has to run first, since it provides the world. The controls and their floor
    // position must be there before a preview is made, because CreateBuildMode places it at that
    // position.
    controls = world->CreateObject("Controls")->AddComponent<TestControls>();
    controls->floor = glm::vec3(3, 0, 3);
  }
  static std::string Uid(const Construction* c) { return c->GetComponent<UniqueID>()->uid; }

  TestControls* controls = nullptr;
};

TEST_F(PreviewTest, BuildModeMakesAPreviewAndConfirmingMakesASite) {
  Construction* preview = Construction::CreateBuildMode(Kind("hut"));
  ASSERT_TRUE(preview);
  EXPECT_EQ(preview->transform().position(), glm::vec3(3, 0, 3));
  // The id is read before confirming and stays the same afterwards, so one key serves to show
  // first that no record exists and later that FinishBuild made one.
  const std::string uid = Uid(preview);
  world->Step(0.1f);
  EXPECT_FALSE(SaveData::Get()->HasBuilding(uid)) << "a preview has no record";
  EXPECT_EQ(Construction::CountConstructions(Kind("hut").get()), 0);
  EXPECT_EQ(Construction::GetNearestUnassigned({3, 0, 3}, 100), nullptr);

  Buildable* buildable = preview->GetBuildable();
  ASSERT_TRUE(buildable);
  engine::Collider* collider = preview->GetComponent<engine::Collider>();
  engine::MeshRenderer* render = preview->GetComponent<engine::MeshRenderer>();
  // Keeps hold of the authored material, since the renderer's slot is switched to the tinted
  // copies below and would no longer lead back to it.
  const std::shared_ptr<engine::Material> own = render->materials.at(0);
  // StartBuild hands the buildable to the controls, makes the collider a trigger and disables the
  // Selectable and the Destructible. FinishBuild has to undo each of these, as checked further
  // down.
  buildable->StartBuild();
  EXPECT_TRUE(preview->IsBuildMode());
  EXPECT_FALSE(preview->IsConstructing());
  EXPECT_EQ(controls->preview.get(), buildable);
  EXPECT_TRUE(collider->isTrigger());
  EXPECT_FALSE(preview->GetSelectable()->enabled());
  EXPECT_FALSE(preview->GetComponent<Destructible>()->enabled());
  EXPECT_FALSE(preview->GetComponent<Destructible>()->CanBeAttacked()) << "nothing attacks a building being placed";
  // On a touch screen it shows only while the finger is down.
  EXPECT_FALSE(render->enabled());
  // The renderer follows the finger during the frame update, so each change needs a step before it
  // shows.
  controls->mouse_hold = true;
  world->Step(0.1f);
  EXPECT_TRUE(render->enabled());
  controls->mouse_hold = false;
  world->Step(0.1f);
  EXPECT_FALSE(render->enabled());

  // A see-through tint uses the fading copy, over the material's own colour; a solid one the
  // opaque copy; the authored material is never touched.
  buildable->SetModelColor({1, 0.5f, 1, 0.5f}, false);
  // The see-through call multiplies: the authored green of 128/255, about 0.502, times 0.5 gives
  // about 0.251, while alpha is 0.5. The solid call below takes 0.2, 0.3 and 0.4 as they are
  // given.
  ASSERT_EQ(render->materials.at(0), buildable->materials_transparent.at(0));
  EXPECT_NEAR(render->materials[0]->color.g, own->color.g * 0.5f, 1e-6f);
  EXPECT_EQ(render->materials[0]->color.a, 0.5f);
  EXPECT_EQ(render->materials[0]->mode, engine::BlendMode::Fade);
  buildable->SetModelColor({0.2f, 0.3f, 0.4f, 1}, true);
  ASSERT_EQ(render->materials.at(0), buildable->materials.at(0));
  EXPECT_EQ(render->materials[0]->color, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_EQ(own->color, (engine::Color{128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1}));

  // Confirmed: solid, selectable, shown and untinted again, and a fresh unpaid site.
  int built = 0;
  // The callback captures a local by reference, so it may only fire within this test.
  buildable->onBuild.Add([&] { ++built; });
  buildable->FinishBuild();
  EXPECT_EQ(built, 1);
  EXPECT_FALSE(preview->IsBuildMode());
  EXPECT_FALSE(collider->isTrigger());
  EXPECT_TRUE(preview->GetSelectable()->enabled());
  EXPECT_TRUE(preview->GetComponent<Destructible>()->enabled());
  EXPECT_TRUE(render->enabled());
  EXPECT_EQ(render->materials[0]->color, own->color);
  EXPECT_EQ(controls->select_modes, 1);
  // The null fallback lets a missing record fail the assertion below instead of being read.
  std::shared_ptr<SaveConstructionData> record = SaveData::Get()->buildings.GetOr(uid, nullptr);
  ASSERT_TRUE(record);
  EXPECT_TRUE(record->spawned);
  EXPECT_FALSE(record->built || record->paid);
  EXPECT_TRUE(preview->IsConstructing());
  // The same query returned null before build mode; the confirmed site now counts as one that
  // wants workers.
  EXPECT_EQ(Construction::GetNearestUnassigned({3, 0, 3}, 100), preview);
}

TEST_F(PreviewTest, ShiftMakesACopyAndCancellingLeavesNothing) {
  Construction* first = Construction::CreateBuildMode(Kind("store"));
  ASSERT_TRUE(first);
  first->GetBuildable()->StartBuild();
  controls->shift = true;
  // Moved off the floor position (3, 0, 3) so that the copy's place shows where it comes from: the
  // confirmed building, not the controls.
  first->transform().SetPosition({6, 0, 6});
  first->GetBuildable()->FinishBuild();
  ASSERT_EQ(Construction::GetAll().size(), 2u);
  Construction* copy = Construction::GetAll()[1];
  EXPECT_EQ(copy->transform().position(), glm::vec3(6, 0, 6));
  EXPECT_FALSE(copy->IsBuildMode()) << "the copy is made, not put into build mode";
  const std::string copy_uid = Uid(copy);
  EXPECT_FALSE(SaveData::Get()->HasBuilding(copy_uid));

  // Cancelling works only in build mode; then the preview goes and leaves no record.
  engine::Ref<Construction> ref(copy);
  // The copy has not entered build mode, so this call must leave it standing; the step gives a
  // wrongly started removal time to show.
  copy->GetBuildable()->CancelBuild();
  world->Step(0.1f);
  ASSERT_TRUE(ref);
  copy->GetBuildable()->StartBuild();
  // Read after StartBuild, so the comparison covers just the two calls that follow. Cancelling
  // adds one, and a FinishBuild that still took effect would add a second and leave a record.
  const int select_modes = controls->select_modes;
  copy->GetBuildable()->CancelBuild();
  copy->GetBuildable()->FinishBuild();  // too late: it is going
  EXPECT_EQ(controls->select_modes, select_modes + 1);
  world->Step(0.1f);
  EXPECT_FALSE(ref);
  EXPECT_FALSE(SaveData::Get()->HasBuilding(copy_uid));
  // The one left is the store confirmed first; cancelling the copy does not touch it.
  EXPECT_EQ(Construction::GetAll().size(), 1u);
}

}  // namespace
}  // namespace Quarrow::Testing

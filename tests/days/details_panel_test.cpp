// The detail panel of a family member: placed beside the member and kept whole on the screen
// (also when larger than it), labels filled by name with colour markup, closed by the tap catcher.
#include <gtest/gtest.h>

#include "days/CharacterDetailsPanel.h"
#include "days/Character.h"
#include "days_test_support.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/window/Screen.h"

namespace {

using days_test::kStep;

TEST(DetailsPanelPlacementTest, APanelStaysWholeOnTheScreen) {
  struct Case {
    glm::vec2 point, size, expected;
  };
  const glm::vec2 screen(1280, 720);
  const Case cases[] = {
      {{640, 360}, {300, 200}, {640, 360}},
      {{1252, 360}, {300, 200}, {1130, 360}},  // at the right edge: pushed left to end at it
      {{-50, 700}, {300, 200}, {150, 620}},
      {{10, 10}, {300, 200}, {150, 100}},
      // Larger than the screen: its left and bottom edges stay on the screen's, never undefined.
      {{900, 300}, {1600, 900}, {800, 450}},
  };
  for (const Case& c : cases) {
    const glm::vec2 at = CharacterDetailsPanel::KeepOnScreen(c.point, c.size, screen);
    EXPECT_FLOAT_EQ(at.x, c.expected.x);
    EXPECT_FLOAT_EQ(at.y, c.expected.y);
  }
}

class DetailsPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Screen::SetSize(1280, 720);
    engine::GameObject* cam = world.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetLocalPosition({0, 0, -10});
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->projection = engine::CameraProjection::Orthographic;
    camera->orthographic_size = 5;
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>()->scale_mode = engine::ui::CanvasScaleMode::ConstantPixelSize;
    background = world.CreateObject("Background", canvas);
    engine::ui::EnsureRectTransform(*background);
    background->SetActive(false);
    member = days_test::MakeMember(world, "Betty");
    member->transform().SetLocalPosition({7.5f, 0, 0});
    member->hunger = 40;
    member->thirst = 80;
    member->health = 64;
    engine::GameObject* ui = world.CreateObject(Character::kPanelOwner);
    panel = ui->AddComponent<CharacterDetailsPanel>();
    panel->panelTemplate = {"CharacterDetailsPanel"};
    panel->characters.emplace_back(days_test::MakeMember(world, "Bob"));
    panel->characters.emplace_back(member);
    panel->backgroundPanel.Reset(background);
    world.Step(kStep);
  }
  std::string Label(const char* name) const {
    for (auto* text : panel->openPanel()->GetComponentsInChildren<engine::ui::Text>())
      if (text->gameObject().name() == name) return text->text;
    return "<missing>";
  }

  engine::LogCapture log;
  engine::World world;
  engine::GameObject* background = nullptr;
  Character* member = nullptr;
  CharacterDetailsPanel* panel = nullptr;
};

TEST_F(DetailsPanelTest, TappingAMemberOpensItsPanelAtTheScreensEdge) {
  member->OnPointerClick({});
  EXPECT_TRUE(log.Contains("Character clicked!"));
  ASSERT_NE(panel->openPanel(), nullptr);
  EXPECT_TRUE(log.Contains("Opening panel: CharacterDetailsPanel"));
  EXPECT_TRUE(background->activeSelf());
  auto* rect = panel->openPanel()->GetComponent<engine::ui::RectTransform>();
  // 8.5 units right of the centre is past the edge: the 300-pixel panel ends at x = 1280.
  EXPECT_NEAR(rect->position().x, 1280 - 150, 0.5f);
  EXPECT_EQ(Label("NameText"), "Betty");
  EXPECT_EQ(Label("HungerText"), "Hunger: 40%");
  EXPECT_EQ(Label("ThirstText"), "Thirst: 80%");
  EXPECT_EQ(Label("HealthText"), "Health: 64%");
  EXPECT_EQ(Label("StatusHungerText"), "Hunger: <color=#FFA500>Hungry</color>");
  EXPECT_EQ(Label("StatusThirstText"), "Thirst: <color=#00FF00>Great</color>");

  background->GetComponent<engine::ui::Button>()->Press();
  EXPECT_EQ(panel->openPanel(), nullptr);
  EXPECT_FALSE(background->activeSelf());
  EXPECT_TRUE(log.Contains("Closing panel: CharacterDetailsPanel"));
  panel->ClosePanel();  // nothing open: nothing more
  EXPECT_EQ(days_test::CountStarting(log, "Closing panel"), 1);
  panel->OpenPanel(7);  // not a member: logged, nothing opens
  EXPECT_EQ(panel->openPanel(), nullptr);
}

}  // namespace

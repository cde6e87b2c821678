// The bunker-days game over: the count of new days after the family is first found dead, the
// exact message, the fade, the menu afterwards, and only once per scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/GameOverManager.h"
#include "shell/GameOverSources.h"
#include "shell_test_support.h"
#include "support/temp_content.h"

namespace {

using shell_test::kStep;
using shell_test::RunFor;

// It is a component so that it can sit on an object in the manager's list, and it implements the
// interface through which the manager asks who is alive.
class FakeMember : public engine::Component, public FamilyMemberState {
 public:
  bool alive = true;
  bool IsAlive() const override { return alive; }
};

class FakeDays : public engine::Component, public NewDaySource {
 public:
  int day = 1;
  engine::CallbackList<> new_day;
  engine::CallbackList<>& NewDayEvent() override { return new_day; }
  int GetCurrentDay() const override { return day; }
  void Advance() {
    // The day goes up before the event fires, so a listener that calls GetCurrentDay reads the new
    // day, not the one that ended.
    ++day;
    new_day.Invoke();
  }
};

class GameOverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content.Write("scenes/Menu.json", R"({ "objects": [ { "name": "Nothing" } ] })");
    engine::GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    splash = world.CreateObject("Splash", canvas);
    splash->AddComponent<engine::ui::Image>()->color = engine::Color::Black();
    splash->SetActive(false);
    text = world.CreateObject("GameOverText", canvas)->AddComponent<engine::ui::Text>();
    days = world.CreateObject("Days")->AddComponent<FakeDays>();
    for (const char* name : {"Bob", "Betty", "Billy"})
      members.push_back(world.CreateObject(name)->AddComponent<FakeMember>());
    engine::GameObject* o = world.CreateObject("GameOver");
    // The manager stays inactive until its references are set, because it subscribes to the day
    // event when it starts and needs dayManager for that.
    o->SetActive(false);
    manager = o->AddComponent<GameOverManager>();
    for (FakeMember* m : members) manager->characters.emplace_back(&m->gameObject());
    // This entry has no member state. It must be passed over: counted as alive, it would hold off
    // the game over in the tests below.
    manager->characters.emplace_back(world.CreateObject("Not a member"));
    manager->gameOverSplashScreen.Reset(splash);
    manager->gameOverText.Reset(text);
    manager->dayManager.Reset(&days->gameObject());
    manager->menuSceneName = "Menu";
    o->SetActive(true);
    world.Step(kStep);
  }
  void SetAlive(bool bob, bool betty, bool billy) {
    members[0]->alive = bob;
    members[1]->alive = betty;
    members[2]->alive = billy;
  }

  // The content is declared before the world, so it is destroyed after it and the scene file lasts
  // as long as the world may load it.
  testing_support::TempContent content;
  engine::World world;
  engine::GameObject* splash = nullptr;
  engine::ui::Text* text = nullptr;
  FakeDays* days = nullptr;
  std::vector<FakeMember*> members;
  GameOverManager* manager = nullptr;
};

// Each string is one new day: 'D' everyone dead, 'A' someone alive. The screen comes at the
// fourth day in a row that finds everyone dead, counting the first.
TEST_F(GameOverTest, TheScreenComesOnTheFourthNewDayOfAnAllDeadRun) {
  struct Case {
    const char* days;
    int shown_after;  // 1-based day of the string; 0: never
  };
  // One living day sets the count back to zero. In DDADDDD the first two days are lost at the A,
  // and the new run reaches four on day 7; DDDADDD has two runs of three and never gets there.
  const Case cases[] = {
      {"DDDD", 4}, {"DDD", 0}, {"ADDDD", 5}, {"DDADDDD", 7}, {"DDDADDD", 0}, {"DADADADA", 0}, {"DDDDDDDD", 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.days);
    // Each row needs a new manager, since the count and the shown flag last as long as the
    // component. It has no day source, splash or text, so OnNewDay is called by hand and has to
    // cope without them.
    GameOverManager* fresh = world.CreateObject("GameOver")->AddComponent<GameOverManager>();
    fresh->characters = manager->characters;
    int shown_at = 0, index = 0;
    for (const char* d = c.days; *d; ++d) {
      ++index;
      // For an 'A' only Bob lives, so a single survivor is enough to break the run.
      SetAlive(*d == 'A', false, false);
      fresh->OnNewDay();
      if (fresh->gameOverShown() && !shown_at) shown_at = index;
    }
    EXPECT_EQ(shown_at, c.shown_after);
    world.DestroyImmediate(&fresh->gameObject());
  }
}

TEST_F(GameOverTest, TheDayManagersEventDrivesItOnceWithTheExactMessage) {
  // Four advances from day 8 end on day 12. The message gives the current day at that moment, not
  // the day on which the family died.
  days->day = 8;
  SetAlive(false, false, false);
  for (int i = 0; i < 3; ++i) days->Advance();  // days 9, 10, 11
  EXPECT_FALSE(splash->activeSelf());
  EXPECT_FALSE(manager->gameOverShown());
  days->Advance();  // day 12
  EXPECT_TRUE(manager->gameOverShown());
  EXPECT_TRUE(splash->activeSelf());
  EXPECT_EQ(text->text, "Game Over\nYou survived 12 days.");
  // Fading in over one second, splash and text together.
  EXPECT_NEAR(text->color.a, 0, 1e-6f);
  RunFor(world, 0.5f);
  EXPECT_NEAR(text->color.a, 0.5f, 0.03f);
  EXPECT_NEAR(splash->GetComponent<engine::ui::Image>()->color.a, text->color.a, 1e-6f);
  EXPECT_FLOAT_EQ(splash->GetComponent<engine::ui::Image>()->color.r, 0);  // only the alpha changes
  // Later days change nothing: it runs once.
  for (int i = 0; i < 5; ++i) days->Advance();
  EXPECT_EQ(text->text, "Game Over\nYou survived 12 days.");
  RunFor(world, 0.6f);
  EXPECT_FLOAT_EQ(text->color.a, 1);
  // The time since the fade began is now 0.5 + 0.6 + 2.8 = 3.9 s, and the next run makes it 4.1 s.
  // The menu therefore opens at about 4 s, some 3 s after the fade is complete.
  RunFor(world, 2.8f);  // 3.9 s after the fade began
  EXPECT_EQ(world.activeSceneName(), "");
  RunFor(world, 0.2f);
  EXPECT_EQ(world.activeSceneName(), "Menu");
}

TEST_F(GameOverTest, AMissingMenuSceneFallsBackToTheMenu) {
  // Only Menu exists in the content. The name is changed after the manager has started, so it has
  // to be read when the scene is opened.
  manager->menuSceneName = "MainMenu";
  engine::LogCapture log;
  SetAlive(false, false, false);
  for (int i = 0; i < 4; ++i) days->Advance();
  RunFor(world, 4.1f);
  EXPECT_EQ(world.activeSceneName(), "Menu");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "MainMenu"));
}

TEST_F(GameOverTest, ItStopsListeningWhenRemoved) {
  // This must hold first: an empty list at the end proves nothing if the manager never subscribed.
  ASSERT_EQ(days->new_day.size(), 1u);
  world.Destroy(&manager->gameObject());
  world.Step(kStep);
  SetAlive(false, false, false);
  for (int i = 0; i < 4; ++i) days->Advance();  // nobody left to call
  EXPECT_EQ(days->new_day.size(), 0u);
}

}  // namespace

// The bunker-days save that goes wrong: a bad value costs that value only, a save that cannot be
// read is kept aside and the day before goes on, a save that could not be written says so on
// screen, and the day counter stays in its range.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>

#include "bunker_scene_support.h"
#include "days/GameSaveCodec.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

namespace {

using days_test::BunkerScene;
using days_test::CountExact;
using engine::Preferences;

// Puts good, damaged or missing saves into the preferences, opens a bunker scene on them, and
// checks what the day manager, the shelves, the family and the log make of it. Opening the scene
// is what loads, so the stored text has to be in place before the scene is built. Going to the
// next day is what saves, and it moves the save before it to the previous key. Unreadable texts
// pile up under numbered keys, counted from 1. All of this outlives a scene, so the fixture clears
// it before and after each test.
std::string Aside(int n) { return GameSaveManager::kUnreadablePrefix + std::to_string(n); }

void ForgetSaves() {
  Preferences::DeleteKey(GameSaveManager::kSaveKey);
  Preferences::DeleteKey(GameSaveManager::kPreviousKey);
  // The fullest test here uses numbers 1 to 4; a test that sets aside more than eight would leak
  // into the next one.
  for (int n = 1; n <= 8; ++n) Preferences::DeleteKey(Aside(n));
}

// Clearing on both sides keeps a save left by another test out of this one, and this one's saves
// out of later tests, even if an assert ends it early.
class SaveRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { ForgetSaves(); }
  void TearDown() override { ForgetSaves(); }
  engine::LogCapture log;
};

std::string Save(const std::string& day, const std::string& food, const std::string& health,
                 const std::string& hunger) {
  // Only Bob is listed, and the scenario's day stays 7. A day of -3 must therefore come out as 1,
  // its own value brought into range, and not as the scenario's 7.
  return R"({"currentDay":)" + day + R"(,"charactersData":[{"characterName":"Bob","health":)" + health +
         R"(,"hunger":)" + hunger + R"(,"thirst":30,"isSick":true,"isDead":false,"isInExpedition":false}],)" +
         R"("scenarioData":{"currentDay":7,"resultText":"Quiet night."},"foodCount":)" + food +
         R"(,"waterCount":0,"firstAidCount":1})";
}

TEST_F(SaveRecoveryTest, OneBadValueKeepsTheRestOfTheSaveAndNumbersInTheirRanges) {
  struct Case {
    const char* what;
    std::string text;
    int32_t day;
    // A count of 2147483648 is brought into range and then fills the rows, giving 6. A count given
    // as text is absent, so the 2 from the launch stay on the shelf.
    int food;  // the launch carried 2, the rows hold 6
    float health, hunger;
  };
  const Case cases[] = {
      {"a count past 32 bits", Save("7", "2147483648", "55", "40"), 7, 6, 55, 40},
      {"a count as text", Save("7", "\"1\"", "55", "40"), 7, 2, 55, 40},
      {"a negative day", Save("-3", "1", "55", "40"), 1, 1, 55, 40},
      {"health and hunger out of range", Save("7", "1", "1e39", "-500"), 7, 1, 100, 0},
      {"health as text", Save("7", "1", "\"55\"", "40"), 7, 1, 100, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Preferences::SetString(GameSaveManager::kSaveKey, c.text);
    // Cleared before the scene is built, because the load messages checked below are logged while
    // it opens.
    log.Clear();
    engine::World world;
    BunkerScene s(world, 2, 0);
    EXPECT_EQ(s.days->currentDay, c.day);
    EXPECT_EQ(s.days->dayDisplay->text, "Day " + std::to_string(c.day));
    EXPECT_EQ(s.bunker->CountFood(), c.food);
    EXPECT_EQ(s.bunker->CountFirstAid(), 1);
    EXPECT_EQ(s.result(), "Quiet night.");
    EXPECT_FLOAT_EQ(s.family[0]->health, c.health);
    EXPECT_FLOAT_EQ(s.family[0]->hunger, c.hunger);
    EXPECT_TRUE(s.family[0]->isSick);
    // At least one, since opening a scene can read the save more than once.
    EXPECT_GE(CountExact(log, "Game Loaded"), 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "The bunker-days save: "));
    EXPECT_FALSE(Preferences::HasKey(Aside(1))) << "a save that reads is not set aside";

    // The next day writes every number back in range, so the save reads whole again.
    s.days->AdvanceToNextDay();
    // Read from the store rather than from the scene, to show that the repaired values were
    // written back. Day 7 gives 8 here, and the day brought up to 1 gives 2.
    const GameSaveReading again = GameSaveCodec::Read(Preferences::GetString(GameSaveManager::kSaveKey));
    EXPECT_EQ(again.outcome, GameSaveReading::Outcome::Read);
    EXPECT_TRUE(again.problems.empty()) << again.problems[0];
    EXPECT_EQ(again.data.currentDay, c.day + 1);
  }
}

// The order of choice: a whole save of the day before wins over the pieces of the damaged one,
// those pieces win over nothing, and the damaged text is kept in each case.
TEST_F(SaveRecoveryTest, AnUnreadableSaveIsKeptAsideAndTheSaveBeforeItGoesOn) {
  {
    engine::World world;
    BunkerScene s(world, 3, 0);
    s.days->AdvanceToNextDay();  // saves day 2
    // Makes the two saves differ in food as well as in day, so a mix of them would show.
    s.bunker->RemoveFoodFromBunker();
    s.days->AdvanceToNextDay();  // saves day 3, keeps day 2's
  }
  const GameSaveReading day2 = GameSaveCodec::Read(Preferences::GetString(GameSaveManager::kPreviousKey));
  ASSERT_EQ(day2.data.currentDay, 2);
  // The disk filled up in the middle of a write.
  const std::string full = Preferences::GetString(GameSaveManager::kSaveKey);
  const std::string damaged = full.substr(0, full.size() / 2);
  Preferences::SetString(GameSaveManager::kSaveKey, damaged);

  {
    engine::World world;
    // This launch brings 5 food where the first brought 3, so a count equal to day 2's has to come
    // from the save.
    BunkerScene s(world, 5, 0);
    // The damaged text still holds day 3, as the first case further down shows, but the whole save
    // of day 2 is preferred.
    EXPECT_EQ(s.days->currentDay, 2);
    EXPECT_EQ(s.bunker->CountFood(), day2.data.foodCount);
    EXPECT_EQ(Preferences::GetString(Aside(1)), damaged) << "the damaged save, kept as it was";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "kept it as \"" + Aside(1) + "\""));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "of day 2"));
    // The good save is written back under the main key, so a later reading does not meet the
    // damaged text again.
    EXPECT_EQ(GameSaveCodec::Read(Preferences::GetString(GameSaveManager::kSaveKey)).outcome,
              GameSaveReading::Outcome::Read);
    EXPECT_FALSE(Preferences::HasKey(Aside(2))) << "the day manager's second reading finds the save restored";
  }

  // Without a save before it: what the damaged one still holds, else none (and it is kept too).
  struct Case {
    std::string text;
    int32_t day;
    bool loaded;
  };
  const Case cases[] = {
      {damaged, 3, true},
      {"\x01garbage", 1, false},
      {"", 1, false},
  };
  // Number 1 is already taken by the damaged save above, so the three cases land in 2, 3 and 4; a
  // text set aside earlier is not overwritten.
  int kept = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Takes away the day before, which leaves the stored text itself as the one source.
    Preferences::DeleteKey(GameSaveManager::kPreviousKey);
    Preferences::SetString(GameSaveManager::kSaveKey, c.text);
    log.Clear();
    engine::World world;
    BunkerScene s(world, 1, 0);
    EXPECT_EQ(s.days->currentDay, c.day);
    EXPECT_EQ(Preferences::GetString(Aside(++kept)), c.text);
    EXPECT_EQ(CountExact(log, "Game Loaded") > 0, c.loaded);
    EXPECT_EQ(CountExact(log, "No save data found") > 0, !c.loaded);
    // After a salvage there is a save under the main key again; a text that gave nothing is
    // removed from it.
    EXPECT_EQ(Preferences::HasKey(GameSaveManager::kSaveKey), c.loaded);
  }
}

// A previous save with no main save belongs to a finished game. It is ignored at the start, and
// the first save of the new game removes it. If it stayed, the unreadable "{" stored below would
// bring back day 9.
TEST_F(SaveRecoveryTest, ANewGameNeverGoesOnFromTheLastGamesSave) {
  Preferences::SetString(GameSaveManager::kPreviousKey, GameSaveCodec::Write(GameData{.currentDay = 9}));
  engine::World world;
  BunkerScene s(world);
  EXPECT_EQ(s.days->currentDay, 1);
  s.days->AdvanceToNextDay();
  EXPECT_FALSE(Preferences::HasKey(GameSaveManager::kPreviousKey));
  Preferences::SetString(GameSaveManager::kSaveKey, "{");
  engine::World later;
  BunkerScene again(later);
  EXPECT_EQ(again.days->currentDay, 1);
}

// Runs two failing saves and then a working one, and follows the notice through showing, timing
// out, showing again and being taken away.
TEST_F(SaveRecoveryTest, ASaveThatCouldNotBeWrittenIsReportedAsFailedOnScreenToo) {
  engine::World world;
  BunkerScene s(world);
  engine::GameObject* notice = s.days->saveFailedNotice.get();
  ASSERT_NE(notice, nullptr);
  EXPECT_FALSE(notice->activeSelf());
  // A folder where the store's file goes makes its replacing write fail, as a full disk would.
  const std::string file = engine::PersistentDataPath() + "/preferences.json";
  // The file has to go first, as a folder cannot be created under a name that a file holds.
  std::filesystem::remove(file);
  ASSERT_TRUE(engine::CreateDirectories(file + "/blocker"));
  log.Clear();
  s.days->AdvanceToNextDay();
  EXPECT_EQ(CountExact(log, "Game Saved"), 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Game not saved"));
  ASSERT_TRUE(notice->activeSelf());
  world.Step(days_test::kStep);
  const engine::ui::Text* label = notice->GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text, "Game not saved");
  // The extra tenth of a second carries the clock past the end of the notice rather than right
  // onto it.
  days_test::RunFor(world, s.days->saveNoticeTime + 0.1f);
  EXPECT_FALSE(notice->activeSelf()) << "a short message";

  s.days->AdvanceToNextDay();
  EXPECT_TRUE(notice->activeSelf());
  // The folder holds another one, so a plain remove would fail; remove_all clears both and frees
  // the name for the file.
  std::filesystem::remove_all(file);
  log.Clear();
  s.days->AdvanceToNextDay();
  EXPECT_EQ(CountExact(log, "Game Saved"), 1);
  EXPECT_FALSE(notice->activeSelf()) << "a save that works takes the message away";
  Preferences::Reload();
  // The failed saves still moved the day on, from 1 to 2 and 3, so the first save that works is
  // that of day 4.
  EXPECT_EQ(GameSaveCodec::Read(Preferences::GetString(GameSaveManager::kSaveKey)).data.currentDay, 4);
}

// Going past 2147483647 would overflow a signed 32-bit number, which is undefined in C++. The
// counter holds there instead, with a warning, and that day is saved as it is.
TEST_F(SaveRecoveryTest, TheDayCounterStaysAtItsLastDay) {
  constexpr int32_t kLast = std::numeric_limits<int32_t>::max();
  engine::World world;
  BunkerScene s(world);
  s.days->SetCurrentDay(kLast - 1);
  s.days->AdvanceToNextDay();
  EXPECT_EQ(s.days->currentDay, kLast);
  s.days->AdvanceToNextDay();
  EXPECT_EQ(s.days->currentDay, kLast);
  EXPECT_EQ(s.days->dayDisplay->text, "Day 2147483647");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "the day stays"));
  EXPECT_EQ(GameSaveCodec::Read(Preferences::GetString(GameSaveManager::kSaveKey)).data.currentDay, kLast);
  // The setter has a lower end too: days start at 1.
  s.days->SetCurrentDay(-3);
  EXPECT_EQ(s.days->currentDay, 1);
}

}  // namespace

// The bunker-days save: the record's members in their order, a round trip through a new launch
// that brings the shelves to the saved counts, saves with fewer or more members than the scene,
// and saves that do not read.
#include <gtest/gtest.h>

#include "bunker_scene_support.h"
#include "engine/core/JsonLimits.h"
#include "engine/platform/Preferences.h"

namespace {

using days_test::BunkerScene;

// Stores a save, by playing a day or by writing its text directly, then opens a bunker scene in a
// new world and compares the two. The scene brings its own stock and family, so each test gives
// the launch and the save different values to see which one wins. Saved counts replace what the
// launch carried, while the family's names and number stay those of the scene. The preferences are
// the one link between the two launches, so they are cleared around each test.
class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override { Forget(); }
  void TearDown() override { Forget(); }
  // The save, the one before it and the unreadable ones kept aside.
  static void Forget() {
    engine::Preferences::DeleteKey(GameSaveManager::kSaveKey);
    engine::Preferences::DeleteKey(GameSaveManager::kPreviousKey);
    // Each text that cannot be read takes a number of its own, and the last test here stores four
    // of them.
    for (int n = 1; n <= 8; ++n)
      engine::Preferences::DeleteKey(GameSaveManager::kUnreadablePrefix + std::to_string(n));
  }
  engine::LogCapture log;
};

TEST_F(SaveTest, ARoundTripBringsTheShelvesToTheSavedCounts) {
  std::vector<CharacterData> saved;
  {
    engine::World world;
    BunkerScene s(world, 2, 0);
    // One flag for each member, all different, so flags swapped with one another or given to the
    // wrong person would show.
    s.family[1]->isSick = true;
    s.family[2]->isInExpedition = true;
    s.family[0]->isAlive = false;
    // Set to 6 because the save is made by going on to the next day, which stores 7.
    s.days->currentDay = 6;
    s.scenarios->resultText->SetText("We kept the hatch shut.");
    s.days->AdvanceToNextDay();
    // Taken after the advance, since the save holds the family as the new day leaves it. The sixth
    // field is isDead, hence the negated isAlive.
    for (Character* c : s.family)
      saved.push_back({c->characterName, c->health, c->hunger, c->thirst, c->isSick, !c->isAlive, c->isInExpedition});
  }
  const std::string json = engine::Preferences::GetString(GameSaveManager::kSaveKey);
  // The members in the record's order, and the day twice.
  const std::vector<std::string> members = {"\"currentDay\":7", "\"charactersData\":", "\"characterName\":\"Bob\"",
                                            "\"isInExpedition\"", "\"scenarioData\":{\"currentDay\":7",
                                            "\"resultText\":\"We kept the hatch shut.\"", "\"foodCount\":2",
                                            "\"waterCount\":0", "\"firstAidCount\":0"};
  // Each search starts where the last member was found, so a member that exists but comes too
  // early fails as well.
  size_t at = 0;
  for (const std::string& m : members) {
    const size_t found = json.find(m, at);
    ASSERT_NE(found, std::string::npos) << m << " in order in " << json;
    at = found;
  }

  // A later launch that brought more from the house: the save's counts win.
  engine::World world;
  // The launch brings 4 food and 1 water against a saved 2 and 0, so loading has to take things
  // off the shelves.
  BunkerScene s(world, 4, 1);
  EXPECT_EQ(s.days->currentDay, 7);
  EXPECT_EQ(s.days->dayDisplay->text, "Day 7");
  EXPECT_EQ(s.bunker->CountFood(), 2);
  EXPECT_EQ(s.bunker->CountWater(), 0);
  EXPECT_EQ(s.bunker->CountFirstAid(), 0);
  EXPECT_EQ(s.result(), "We kept the hatch shut.");
  // An assert, because the loop below indexes both lists by the same number.
  ASSERT_EQ(s.family.size(), saved.size());
  for (size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(saved[i].characterName);
    EXPECT_EQ(s.family[i]->characterName, saved[i].characterName);
    EXPECT_FLOAT_EQ(s.family[i]->health, saved[i].health);
    EXPECT_FLOAT_EQ(s.family[i]->hunger, saved[i].hunger);
    EXPECT_FLOAT_EQ(s.family[i]->thirst, saved[i].thirst);
    EXPECT_EQ(s.family[i]->isSick, saved[i].isSick);
    EXPECT_EQ(!s.family[i]->isAlive, saved[i].isDead);
    EXPECT_EQ(s.family[i]->isInExpedition, saved[i].isInExpedition);
  }
  // Bob was saved as dead, and loading has to change his picture too, not just the flag.
  EXPECT_EQ(s.family[0]->GetComponent<engine::SpriteRenderer>()->sprite, "bunker/bob_dead");
}

// The food count fits in 32 bits, so it is the row's number of slots that limits it. The water
// count of -4 becomes 0, which clears the 3 brought by the launch.
TEST_F(SaveTest, TheSavedFirstAidComesBackAndAnAbsurdCountFillsTheRowOnly) {
  engine::Preferences::SetString(GameSaveManager::kSaveKey,
                                 R"({"currentDay":3,"charactersData":[],"scenarioData":{"currentDay":3,"resultText":""},)"
                                 R"("foodCount":2000000000,"waterCount":-4,"firstAidCount":1})");
  engine::World world;
  BunkerScene s(world, 0, 3);
  EXPECT_EQ(s.bunker->CountFood(), static_cast<int>(s.bunker->foodSlots.size()));
  EXPECT_EQ(s.bunker->CountWater(), 0);
  EXPECT_EQ(s.bunker->CountFirstAid(), 1);
  EXPECT_EQ(s.days->currentDay, 3);
}

TEST_F(SaveTest, MembersAreSetOverTheShorterOfTheTwoLists) {
  // None, fewer, as many and more than the family of three. With 2 saved, Billy keeps his authored
  // values; with 5, the last two entries are passed over.
  for (int n : {0, 2, 3, 5}) {
    SCOPED_TRACE(n);
    std::string members;
    for (int i = 0; i < n; ++i)
      members += std::string(i ? "," : "") + R"({"characterName":"M","health":)" + std::to_string(10 + i) +
                 R"(,"hunger":40,"thirst":30,"isSick":true,"isDead":false,"isInExpedition":false})";
    engine::Preferences::SetString(GameSaveManager::kSaveKey, R"({"currentDay":5,"charactersData":[)" + members +
                                                                  R"(],"scenarioData":{"currentDay":5,"resultText":""},"foodCount":0,"waterCount":0,"firstAidCount":0})");
    engine::World world;
    BunkerScene s(world);
    ASSERT_EQ(s.family.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      if (i < n) {
        EXPECT_FLOAT_EQ(s.family[i]->health, 10 + i);
        EXPECT_TRUE(s.family[i]->isSick);
      } else {
        EXPECT_FLOAT_EQ(s.family[i]->health, 100) << "the authored value stays";
        EXPECT_FALSE(s.family[i]->isSick);
      }
      // The saved name is "M" throughout and is not taken over: entries are matched by position,
      // and the names stay the scene's.
      EXPECT_EQ(s.family[i]->characterName, (std::vector<std::string>{"Bob", "Betty", "Billy"})[i]);
    }
  }
}

// None of these texts holds a complete member, so nothing can be salvaged and the game starts at
// day 1.
TEST_F(SaveTest, ASaveThatDoesNotReadIsNoSave) {
  for (const char* text : {"{not json", "[1, 2]", "\"day 9\"", ""}) {
    SCOPED_TRACE(text);
    engine::Preferences::SetString(GameSaveManager::kSaveKey, text);
    log.Clear();
    engine::World world;
    BunkerScene s(world, 1, 1);
    EXPECT_EQ(s.days->currentDay, 1);
    EXPECT_GE(days_test::CountExact(log, "No save data found"), 1);
    EXPECT_EQ(days_test::CountExact(log, "Game Loaded"), 0);
    // The food brought by the launch stays, as there is no saved count to replace it.
    EXPECT_EQ(s.bunker->CountFood(), 1);
  }
}

}  // namespace

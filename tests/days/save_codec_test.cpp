// The bunker-days save text read member by member: a bad value costs that value only, numbers are
// kept in their ranges on reading and on writing, and text cut short keeps what came before the
// cut. Also writes the seed corpus of the save reader's fuzz target.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "days/GameSaveCodec.h"
#include "engine/platform/Files.h"

namespace {

using Outcome = GameSaveReading::Outcome;

// A save as the game writes it on day 7, with one member's text replaced where asked.
std::string Save(const std::string& day = "7", const std::string& food = "3", const std::string& health = "55",
                 const std::string& hunger = "40", const std::string& aid = "1") {
  // The arguments are spliced in as raw JSON, so the caller picks the type as well as the value: 3
  // gives a number, the same digit in escaped quotes gives a text, and null gives a null. Betty,
  // the water count and the scenario's own day 7 are fixed, which lets a test see that the
  // neighbours of a bad value come through.
  return R"({"currentDay":)" + day + R"(,"charactersData":[{"characterName":"Bob","health":)" + health +
         R"(,"hunger":)" + hunger + R"(,"thirst":30,"isSick":true,"isDead":false,"isInExpedition":false},)" +
         R"({"characterName":"Betty","health":20,"hunger":10,"thirst":5,"isSick":false,"isDead":true,)" +
         R"("isInExpedition":false}],"scenarioData":{"currentDay":7,"resultText":"We kept the hatch shut."},)" +
         R"("foodCount":)" + food + R"(,"waterCount":2,"firstAidCount":)" + aid + "}";
}

bool Mentions(const GameSaveReading& r, const std::string& member) {
  // A problem starts with the member's path and a colon. Matching at position 0 with the colon
  // included keeps currentDay from also matching scenarioData.currentDay or a longer name that
  // starts the same way.
  for (const std::string& p : r.problems)
    if (p.rfind(member + ":", 0) == 0) return true;
  return false;
}

// Each row spoils one value of a good save and expects one problem naming it. A number out of
// range goes to the nearest end of its range and still counts as present. A value of the wrong
// type is dropped: the food count is then absent, and hunger falls back to 100.
TEST(GameSaveCodecTest, OneBadValueCostsThatValueOnly) {
  struct Case {
    const char* what;
    std::string text;
    const char* member;  // the one problem expected
    int32_t day, food, first_aid;
    // False where the count held no usable number; the food column of such a row is a filler and
    // is not compared.
    bool food_present;
    float health, hunger;
  };
  // The largest finite float, about 3.4e38. to_string writes it in fixed digits, so its row fits a
  // float and only breaks the range, while 1e39 does not fit a float at all. Both have to end at
  // 100.
  const float kMax = std::numeric_limits<float>::max();
  const Case cases[] = {
      {"a count past 32 bits", Save("7", "2147483648"), "foodCount", 7, 2147483647, 1, true, 55, 40},
      {"a count below 0", Save("7", "-4"), "foodCount", 7, 0, 1, true, 55, 40},
      {"a count as text", Save("7", "\"3\""), "foodCount", 7, 0, 1, false, 55, 40},
      {"a count of null", Save("7", "null"), "foodCount", 7, 0, 1, false, 55, 40},
      {"a fraction for a count", Save("7", "2.75"), "foodCount", 7, 2, 1, true, 55, 40},
      {"two first aids", Save("7", "3", "55", "40", "7"), "firstAidCount", 7, 3, 1, true, 55, 40},
      {"a negative day", Save("-3"), "currentDay", 1, 3, 1, true, 55, 40},
      {"day 0", Save("0"), "currentDay", 1, 3, 1, true, 55, 40},
      {"a day past 32 bits", Save("2147483648"), "currentDay", 2147483647, 3, 1, true, 55, 40},
      // The scenario's copy of the day stands in.
      {"the day as text", Save("\"seven\""), "currentDay", 7, 3, 1, true, 55, 40},
      {"health beyond a float", Save("7", "3", "1e39"), "charactersData[0].health", 7, 3, 1, true, 100, 40},
      {"health at the float's end", Save("7", "3", std::to_string(kMax)), "charactersData[0].health", 7, 3, 1, true,
       100, 40},
      {"hunger below 0", Save("7", "3", "55", "-500"), "charactersData[0].hunger", 7, 3, 1, true, 55, 0},
      {"hunger as text", Save("7", "3", "55", "\"40\""), "charactersData[0].hunger", 7, 3, 1, true, 55, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const GameSaveReading r = GameSaveCodec::Read(c.text);
    ASSERT_EQ(r.outcome, Outcome::Read) << r.error;
    // Exactly one, so a bad value may not set off complaints about its neighbours. Being an
    // assert, it also covers the problems[0] used just below.
    ASSERT_EQ(r.problems.size(), 1u) << (r.problems.empty() ? "" : r.problems[0]);
    EXPECT_TRUE(Mentions(r, c.member)) << r.problems[0];
    EXPECT_EQ(r.data.currentDay, c.day);
    // Holds in every row, even with the day as text, because the scenario's copy then supplies it.
    EXPECT_TRUE(r.present.currentDay);
    EXPECT_EQ(r.present.foodCount, c.food_present);
    if (c.food_present) {
      EXPECT_EQ(r.data.foodCount, c.food);
    }
    EXPECT_EQ(r.data.firstAidCount, c.first_aid);
    EXPECT_EQ(r.data.waterCount, 2);
    ASSERT_EQ(r.data.charactersData.size(), 2u);
    EXPECT_FLOAT_EQ(r.data.charactersData[0].health, c.health);
    EXPECT_FLOAT_EQ(r.data.charactersData[0].hunger, c.hunger);
    EXPECT_FLOAT_EQ(r.data.charactersData[0].thirst, 30);
    EXPECT_TRUE(r.data.charactersData[0].isSick);
    EXPECT_TRUE(r.data.charactersData[1].isDead);
    EXPECT_EQ(r.data.scenarioData.resultText, "We kept the hatch shut.");
  }
  // The control: with nothing spoiled there is no problem to report, so the ones counted above
  // come from the spoiled values.
  const GameSaveReading whole = GameSaveCodec::Read(Save());
  EXPECT_TRUE(whole.problems.empty());
  EXPECT_TRUE(whole.present.foodCount && whole.present.waterCount && whole.present.firstAidCount &&
              whole.present.resultText && whole.present.charactersData);
}

// A number at the very end of cut text may have lost digits, so it counts only when something
// after it shows that it ended. Text with no member proven complete is Unreadable; with at least
// one it is Salvaged.
TEST(GameSaveCodecTest, TextCutShortKeepsWhatCameBeforeTheCut) {
  const std::string save = Save("7", "3", "55", "40", "1");
  struct Case {
    size_t cut_after;  // characters of the save kept
    Outcome outcome;
    bool day, members, food;
  };
  // Cutting here leaves {"currentDay":7, with its comma, 16 characters, and the day is kept. The
  // row before it cuts one character earlier, without the comma, and yields nothing.
  const size_t at_members = save.find("\"charactersData\"");
  const size_t at_food = save.find("\"foodCount\"");
  const Case cases[] = {
      {0, Outcome::Unreadable, false, false, false},
      {1, Outcome::Unreadable, false, false, false},
      {save.find(','), Outcome::Unreadable, false, false, false},  // "{"currentDay":7": the 7 may be cut
      {at_members, Outcome::Salvaged, true, false, false},
      {save.find("\"hunger\""), Outcome::Salvaged, true, true, false},
      {at_food + 13, Outcome::Salvaged, true, true, false},  // "foodCount":3 cut after the digit
      {save.size() - 1, Outcome::Salvaged, true, true, true},  // only the closing brace missing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(save.substr(0, c.cut_after));
    const GameSaveReading r = GameSaveCodec::Read(save.substr(0, c.cut_after));
    EXPECT_EQ(r.outcome, c.outcome);
    // A salvaged save carries an error as well, so a filled error alone does not mean that nothing
    // was read.
    EXPECT_FALSE(r.error.empty());
    EXPECT_EQ(r.present.currentDay, c.day);
    if (c.day) {
      EXPECT_EQ(r.data.currentDay, 7);
    }
    // In the row cut at hunger, Bob's object is still open after his health, yet the list counts
    // as present.
    EXPECT_EQ(r.present.charactersData, c.members);
    EXPECT_EQ(r.present.foodCount, c.food);
    if (c.food) {
      EXPECT_EQ(r.data.foodCount, 3);
    }
  }
  // Valid JSON is not enough: an array, a text, a number and null parse, but hold no members to
  // read.
  for (const char* text : {"{not json", "[1, 2]", "\"day 9\"", "", "7", "null"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(GameSaveCodec::Read(text).outcome, Outcome::Unreadable);
  }
  // Nested past any save of the game: refused before it costs stack or memory.
  EXPECT_NE(GameSaveCodec::Read(std::string(100000, '[')).outcome, Outcome::Read);
  // The same depth inside a member of an object. Only a full Read is ruled out here, as the outer
  // object has begun properly.
  EXPECT_NE(GameSaveCodec::Read(R"({"charactersData":)" + std::string(100000, '[')).outcome, Outcome::Read);
}

// Write has to bring values into range by itself, whatever state the game hands it, so that its
// own output reads back with no problem.
TEST(GameSaveCodecTest, WhatIsWrittenIsInRangeAndReadsBackWhole) {
  GameData d;
  d.currentDay = -3;
  d.scenarioData.currentDay = 0;
  d.foodCount = -1;
  d.waterCount = 12;
  d.firstAidCount = 5;
  // The byte 0xff occurs in no valid UTF-8 text, and the written save must still parse with it in
  // the result. The space after it ends the hex escape; a b directly behind would be taken as
  // another digit.
  d.scenarioData.resultText = std::string("bad \xff bytes");
  const float inf = std::numeric_limits<float>::infinity();
  // Infinity ends at 100 and minus infinity at 0, like any number beyond the range. Betty's thirst
  // of 42.5 is valid and must pass unchanged; her three flags keep their defaults.
  d.charactersData = {{"Bob", inf, -inf, std::nanf(""), true, false, true}, {"Betty", 1e30f, -500, 42.5f}};
  std::vector<std::string> problems;
  // Done on a copy, so that Write below still receives the raw values.
  GameData kept = d;
  GameSaveCodec::KeepInRange(kept, &problems);
  // Both days, the food and first aid counts, Bob's three needs, and Betty's health and hunger
  // make nine. The bad byte in the text is not counted.
  EXPECT_EQ(problems.size(), 9u);

  const std::string text = GameSaveCodec::Write(d);
  // JSON has no form for infinity or NaN, and a null in their place would read back as a bad
  // value.
  EXPECT_EQ(text.find("null"), std::string::npos) << text;
  const GameSaveReading r = GameSaveCodec::Read(text);
  ASSERT_EQ(r.outcome, Outcome::Read) << text;
  // The streamed problems[0] is evaluated only when the check fails, that is, when the list has an
  // entry.
  EXPECT_TRUE(r.problems.empty()) << r.problems[0];
  EXPECT_EQ(r.data.currentDay, 1);
  EXPECT_EQ(r.data.scenarioData.currentDay, 1);
  EXPECT_EQ(r.data.foodCount, 0);
  EXPECT_EQ(r.data.waterCount, 12);
  EXPECT_EQ(r.data.firstAidCount, 1);
  ASSERT_EQ(r.data.charactersData.size(), 2u);
  const CharacterData& bob = r.data.charactersData[0];
  EXPECT_EQ(bob.characterName, "Bob");
  EXPECT_FLOAT_EQ(bob.health, 100);
  EXPECT_FLOAT_EQ(bob.hunger, 0);
  EXPECT_FLOAT_EQ(bob.thirst, 100) << "NaN has no place: the authored start";
  EXPECT_TRUE(bob.isSick);
  EXPECT_TRUE(bob.isInExpedition);
  EXPECT_FLOAT_EQ(r.data.charactersData[1].health, 100);
  EXPECT_FLOAT_EQ(r.data.charactersData[1].hunger, 0);
  EXPECT_FLOAT_EQ(r.data.charactersData[1].thirst, 42.5f);
  EXPECT_EQ(GameSaveCodec::Write(r.data), text) << "a save read back writes the same text";

  // Only the members a salvaged save held are written back.
  GameSavePresence only_day;
  // With a presence given, Write leaves out the members not marked in it. The shorter save still
  // reads as Read: a missing member is absent, not an error.
  only_day.currentDay = true;
  const GameSaveReading day_only = GameSaveCodec::Read(GameSaveCodec::Write(r.data, &only_day));
  ASSERT_EQ(day_only.outcome, Outcome::Read);
  EXPECT_TRUE(day_only.present.currentDay);
  EXPECT_FALSE(day_only.present.foodCount || day_only.present.charactersData || day_only.present.scenarioData);
}

// Seeds for the save reader's fuzz target: QUARROW_FUZZ_CORPUS=DIR tests_days --gtest_filter='BunkerSaveFuzzCorpus.*'
TEST(BunkerSaveFuzzCorpus, WritesSeeds) {
  const char* dir = std::getenv("QUARROW_FUZZ_CORPUS");
  // An unset and an empty variable both skip, so an ordinary test run writes no files.
  if (!dir || !*dir) GTEST_SKIP() << "set QUARROW_FUZZ_CORPUS to a folder to write the seed corpus";
  ASSERT_TRUE(engine::CreateDirectories(dir));
  const std::string save = Save();
  // One seed for each kind of input: a good save, a default one, one with all five replaceable
  // values bad, and one cut in half.
  const std::pair<const char*, std::string> seeds[] = {
      {"day7", save},
      {"fresh", GameSaveCodec::Write(GameData{})},
      {"bad_values", Save("-3", "2147483648", "1e39", "\"40\"", "7")},
      {"cut", save.substr(0, save.size() / 2)},
  };
  for (const auto& [name, text] : seeds)
    EXPECT_TRUE(engine::WriteFileAtomic(std::string(dir) + "/bunker_seed_" + name, text)) << name;
}

}  // namespace

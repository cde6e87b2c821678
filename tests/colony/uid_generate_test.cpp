/*
 * Checks the static id generators of UniqueID without a world or a save. GenerateUniqueID draws
 * its length and letters from engine::Random, so seeding that shared generator just before a call
 * makes the result repeatable. GenerateAllIds builds on such draws and edits a list of ids in
 * place, with a parallel list of prefixes matched by index.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "colony/core/UniqueID.h"
#include "engine/platform/Random.h"

using Quarrow::UniqueID;

// The upper bound is exclusive: the range 11 to 17 gives lengths 11 to 16.
TEST(UniqueIDGenerate, IdsAre11To16LettersOfTheAlphabet) {
  const std::string alphabet = UniqueID::kAlphabet;
  ASSERT_EQ(alphabet.size(), 62u);
  engine::Random::Seed(2024);
  std::set<size_t> lengths;
  std::set<char> letters;
  // 2000 ids give at least 22000 letters, ample for all six lengths and all 62 letters to turn up,
  // and the fixed seed keeps the outcome the same on each run.
  for (int i = 0; i < 2000; ++i) {
    const std::string id = UniqueID::GenerateUniqueID(11, 17);
    ASSERT_GE(id.size(), 11u);
    ASSERT_LE(id.size(), 16u);
    ASSERT_EQ(id.find_first_not_of(alphabet), std::string::npos) << id;
    lengths.insert(id.size());
    letters.insert(id.begin(), id.end());
  }
  EXPECT_EQ(lengths, (std::set<size_t>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(letters.size(), 62u);

  EXPECT_EQ(UniqueID::GenerateUniqueID(0, 1), "");
  EXPECT_EQ(UniqueID::GenerateUniqueID(-4, 0), "");
  EXPECT_EQ(UniqueID::GenerateUniqueID(3, 3).size(), 3u);  // an empty range takes its start
}

// Entries 0 and 3 are first uses and stay. Entries 1 and 4 repeat "x" and entry 2 is empty, so
// these three are replaced.
TEST(UniqueIDGenerate, RepeatedIdsKeepTheFirstAndEmptyOnesAreFilled) {
  std::vector<std::string> ids = {"x", "x", "", "y", "x"};
  const std::vector<std::string> prefixes = {"", "", "door_", "", ""};
  UniqueID::GenerateAllIds(prefixes, ids);
  EXPECT_EQ(ids[0], "x");
  EXPECT_EQ(ids[3], "y");
  EXPECT_EQ(ids[2].rfind("door_", 0), 0u);
  // Five characters of "door_" plus at least eleven drawn ones.
  EXPECT_GE(ids[2].size(), 5u + 11u);
  const std::set<std::string> distinct(ids.begin(), ids.end());
  // The set folds equal ids together, so matching sizes mean that all five differ.
  EXPECT_EQ(distinct.size(), ids.size());
  for (size_t i : {1u, 4u}) {
    EXPECT_GE(ids[i].size(), 11u);
    EXPECT_LE(ids[i].size(), 16u);
  }
}

TEST(UniqueIDGenerate, TheSameSeedGivesTheSameIdsInTheSameOrder) {
  auto run = [](uint64_t seed) {
    // This declares two vectors: six empty ids and their six prefixes.
    std::vector<std::string> ids(6), prefixes = {"a", "", "b", "", "", "c"};
    ids[3] = "kept";
    engine::Random::Seed(seed);
    UniqueID::GenerateAllIds(prefixes, ids);
    return ids;
  };
  const auto first = run(77);
  EXPECT_EQ(run(77), first);
  EXPECT_NE(run(78), first);
  EXPECT_EQ(first[3], "kept");
}

// A fresh draw that collides with an id of the set is drawn again.
TEST(UniqueIDGenerate, ADrawThatIsAlreadyUsedIsDrawnAgain) {
  engine::Random::Seed(5);
  const std::string first_draw = UniqueID::GenerateUniqueID(11, 17);
  std::vector<std::string> ids = {first_draw, ""};
  // Reseeding replays the same sequence, so the draw for the empty entry first yields first_draw
  // again, which ids[0] already holds. This works only while both calls draw with the same length
  // range.
  engine::Random::Seed(5);
  UniqueID::GenerateAllIds({"", ""}, ids);
  EXPECT_EQ(ids[0], first_draw);
  EXPECT_FALSE(ids[1].empty());
  EXPECT_NE(ids[1], first_draw);
}

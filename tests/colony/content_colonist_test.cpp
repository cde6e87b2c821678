/*
 * Checks the rules that colonist content follows: levels from experience, starting levels, skins
 * and names, attribute defaults, and when a bonus counts. Data objects are mostly filled by hand
 * and asked directly. Look-ups by id or type instead write temporary assets and call Load first,
 * because the static getters answer from what was loaded. The bonus rule is tested as a free
 * function and then through the equipment, level and colonist data that share it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <set>
#include <string>

#include "colony/content/AttributeData.h"
#include "colony/content/BonusEffectData.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonyQueries.h"
#include "colony/content/ItemEquipData.h"
#include "colony/content/LevelData.h"
#include "content_test_support.h"
#include "engine/core/World.h"
#include "engine/platform/Random.h"

using namespace Quarrow;

namespace {

LevelData Track(int xp_per_level, int level_max, float bonus_value = 0) {
  LevelData t;
  t.xp_per_level = xp_per_level;
  t.level_max = level_max;
  t.bonus_value = bonus_value;
  return t;
}

// A world object that carries a fixed set of groups.
struct Target : GroupCarrier {
  // Plain pointers that are compared by address and not owned, so the groups must outlive the
  // target.
  std::set<const GroupData*> groups;
  // A null group means "no restriction" and is matched by everything.
  bool HasGroup(const GroupData* g) const override { return !g || groups.count(g) > 0; }
};

}  // namespace

// The level is 1 plus the whole steps of experience, kept between 1 and level_max. With 100 a
// level, 450 gives 4 steps and level 5, 1000 would give 11 and is cut to 5, and -500 would give -4
// and is raised to 1.
TEST(LevelData, LevelsFromExperience) {
  const LevelData t = Track(100, 5);
  struct Case {
    int xp, level;
  };
  const Case cases[] = {{0, 1}, {99, 1}, {100, 2}, {199, 2}, {450, 5}, {1000, 5}, {-1, 1}, {-500, 1},
                        {INT_MAX, 5}, {INT_MIN, 1}};
  for (const Case& c : cases) EXPECT_EQ(t.GetLevel(c.xp), c.level) << "xp " << c.xp;

  // A step of zero must be caught before the division.
  EXPECT_EQ(Track(0, 5).GetLevel(12345), 1);  // no experience per level: never climbs
  // A negative step turns negative experience into levels; the lowest int must not trap.
  EXPECT_EQ(Track(-1, 5).GetLevel(INT_MIN), 5);
  // INT_MAX steps plus 1 does not fit in an int, so the limit has to be applied before the result
  // is narrowed.
  EXPECT_EQ(Track(1, INT_MAX).GetLevel(INT_MAX), INT_MAX);
}

// The inverse of the level: the level is first brought into 1 to 5, then the steps above level 1
// are multiplied. Level 3 needs 2 * 100 = 200 and gives 2 * 0.1 = 0.2; level 9 counts as 5 and
// needs 400.
TEST(LevelData, RequiredExperienceAndBonusPerLevel) {
  const LevelData t = Track(100, 5, 0.1f);
  struct Case {
    int level, xp;
    float bonus;
  };
  const Case cases[] = {{1, 0, 0.0f},  {2, 100, 0.1f}, {3, 200, 0.2f}, {5, 400, 0.4f},
                        {9, 400, 0.4f}, {0, 0, 0.0f},   {-2, 0, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.GetRequiredXP(c.level), c.xp) << "level " << c.level;
    EXPECT_FLOAT_EQ(t.GetBonusValue(c.level), c.bonus) << "level " << c.level;
  }
  // The product would not fit in an int: it stops at the largest one.
  EXPECT_EQ(Track(INT_MAX, 1000).GetRequiredXP(1000), INT_MAX);
}

// Two tracks share an id to show which one answers. For 25 experience the first gives 25 / 10 + 1
// = 3, while the second would give 26. An unknown id gives 0, which no real track returns.
TEST(LevelData, StaticLevelByTrackId) {
  test_support::TempContent content;
  content.Asset("levels/a", R"({ "@type": "LevelData", "id": "mining", "xp_per_level": 10, "level_max": 3 })");
  content.Asset("levels/b", R"({ "@type": "LevelData", "id": "mining", "xp_per_level": 1, "level_max": 99 })");
  LevelData::Load();
  EXPECT_EQ(LevelData::GetLevel("mining", 25), 3);  // the first track with the id
  EXPECT_EQ(LevelData::GetLevel("fishing", 25), 0);
  EXPECT_EQ(LevelData::GetLevelData("mining")->assetPath(), "levels/a");
}

TEST(ColonistData, StartingLevelsSkinsAndNames) {
  auto skin = std::make_shared<ColonistSkinData>();
  skin->id = "red";
  skin->skin_template.name = "ColonistRed";
  skin->names = {"Ada", "Bo"};
  ColonistData adult;
  adult.title = "Survivor";
  adult.template_.name = "Colonist";
  // The same id twice: the first entry, 3, is the one used. An id that is not listed starts at 1.
  adult.starting_levels = {{"gathering", 3}, {"gathering", 7}};

  EXPECT_EQ(adult.GetStartingLevel("gathering"), 3);
  EXPECT_EQ(adult.GetStartingLevel("combat"), 1);

  // Without skins the random choice is null, and the calls below must accept that null: template
  // and name then come from the colonist's own data.
  EXPECT_EQ(adult.GetRandomSkin(), nullptr);
  EXPECT_EQ(ColonistData::GetSkinID(nullptr), "");
  EXPECT_EQ(adult.GetTemplate(nullptr).name, "Colonist");
  EXPECT_EQ(adult.GetRandomName(nullptr), "Survivor");
  EXPECT_EQ(adult.GetRandomUniqueName(nullptr), "Survivor");

  adult.skins = {skin};
  EXPECT_EQ(adult.GetRandomSkin(), skin);
  EXPECT_EQ(ColonistData::GetSkinID(skin.get()), "red");
  EXPECT_EQ(adult.GetTemplate(skin.get()).name, "ColonistRed");
  const std::string name = adult.GetRandomName(skin.get());
  EXPECT_TRUE(name == "Ada" || name == "Bo") << name;
  // A skin without names gives an empty name and must not pick from the empty list.
  EXPECT_EQ(ColonistSkinData().GetRandomName(), "");
}

// A name already worn is avoided as long as another is free; when none is, a repeat is accepted.
TEST(ColonistSkinData, UniqueNamesAvoidLivingColonists) {
  ColonistSkinData skin;
  skin.names = {"Ada", "Bo", "Cy"};
  // A fixed seed makes the repeated draws below the same on each run.
  engine::Random::Seed(3);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(skin.GetRandomUniqueName({"Ada", "Cy"}), "Bo");

  // Every name worn: any of them.
  skin.names = {"Ada", "Bo"};
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) seen.insert(skin.GetRandomUniqueName({"Bo", "Ada"}));
  EXPECT_EQ(seen, (std::set<std::string>{"Ada", "Bo"}));

  // The installed source of living names is asked when none are given.
  engine::World world;
  // Installed for this world, which must still exist when the call without a list asks for the
  // names.
  ColonyQueries::Of(world).living_names = [] { return std::vector<std::string>{"Ada"}; };
  for (int i = 0; i < 50; ++i) EXPECT_EQ(skin.GetRandomUniqueName(), "Bo");
}

TEST(AttributeData, DefaultsAndLookUpByType) {
  // These defaults matter because an asset may leave fields out, as the three below do: they set
  // only a type and a title.
  const AttributeData fresh;
  EXPECT_EQ(fresh.type, AttributeType::None);
  EXPECT_FLOAT_EQ(fresh.start_value, 100);
  EXPECT_FLOAT_EQ(fresh.max_value, 100);
  EXPECT_FLOAT_EQ(fresh.value_per_hour, -100);
  EXPECT_FLOAT_EQ(fresh.low_threshold, 25);
  EXPECT_FLOAT_EQ(fresh.deplete_hp_loss, -100);
  EXPECT_FLOAT_EQ(fresh.deplete_move_mult, 1);
  EXPECT_FLOAT_EQ(fresh.deplete_gather_mult, 1);

  test_support::TempContent content;
  content.Asset("attributes/a", R"({ "@type": "AttributeData", "type": "Hunger", "title": "Food" })");
  content.Asset("attributes/b", R"({ "@type": "AttributeData", "type": 6, "title": "Second food" })");
  content.Asset("attributes/c", R"({ "@type": "AttributeData", "type": "Thirst", "title": "Water" })");
  AttributeData::Load();
  ASSERT_NE(AttributeData::Get(AttributeType::Hunger), nullptr);
  EXPECT_EQ(AttributeData::Get(AttributeType::Hunger)->title, "Food");
  EXPECT_EQ(AttributeData::Get(AttributeType::Thirst)->title, "Water");
  // A type that no loaded asset has gives null, so callers must check.
  EXPECT_EQ(AttributeData::Get(AttributeType::Heat), nullptr);
}

// Whether a carrier's bonus counts, for queries with and without targets.
TEST(BonusApplies, TheApplicabilityTable) {
  // The groups are told apart by address, so two separate objects are enough and need no ids.
  auto trees = std::make_shared<GroupData>();
  auto rocks = std::make_shared<GroupData>();
  Target tree;
  tree.groups = {trees.get()};
  Target bare;
  ItemData log_item;
  log_item.groups = {trees};
  ItemData plain_item;

  struct Case {
    const char* what;
    BonusType bonus;
    const GroupData* limit;
    BonusType asked;
    const GroupCarrier* target;
    const CraftData* target_data;
    bool expected;
  };
  // The types must match first. After that the bonus counts if it has no limit, if there is no
  // target of either kind, or if the object or its definition has the group; one of the two is
  // enough.
  const Case cases[] = {
      {"other type", BonusType::GatherSpeed, nullptr, BonusType::MoveSpeed, nullptr, nullptr, false},
      {"None asked of None", BonusType::None, nullptr, BonusType::None, nullptr, nullptr, true},
      {"no limit, no target", BonusType::GatherSpeed, nullptr, BonusType::GatherSpeed, nullptr, nullptr, true},
      {"no limit, bare target", BonusType::GatherSpeed, nullptr, BonusType::GatherSpeed, &bare, nullptr, true},
      {"limited, no target at all", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, nullptr, nullptr, true},
      {"limited, target has it", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, &tree, nullptr, true},
      {"limited, target lacks it", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, &bare, nullptr, false},
      {"limited, definition has it", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, nullptr, &log_item, true},
      {"limited, definition lacks it", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, nullptr, &plain_item, false},
      {"limited, object lacks, definition has", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, &bare, &log_item, true},
      {"limited, object has, definition lacks", BonusType::GatherSpeed, trees.get(), BonusType::GatherSpeed, &tree, &plain_item, true},
      {"limited to another group", BonusType::GatherSpeed, rocks.get(), BonusType::GatherSpeed, &tree, &log_item, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(BonusApplies(c.bonus, c.limit, c.asked, c.target, c.target_data), c.expected) << c.what;

  // The carriers use the same rule with their own fields.
  ItemEquipData axe;
  axe.bonus = BonusType::GatherSpeed;
  axe.bonus_target = trees;
  EXPECT_TRUE(axe.BonusAppliesTo(BonusType::GatherSpeed, &tree, nullptr));
  EXPECT_FALSE(axe.BonusAppliesTo(BonusType::GatherSpeed, &bare, nullptr));
  LevelData combat;
  combat.bonus = BonusType::AttackPercent;
  // No bonus_target is set, so even a target without groups gets the bonus.
  EXPECT_TRUE(combat.BonusAppliesTo(BonusType::AttackPercent, &bare, &plain_item));
  ColonistData child;
  child.bonus = BonusType::MoveSpeed;
  EXPECT_FALSE(child.BonusAppliesTo(BonusType::BuildSpeed, nullptr, nullptr));
}

TEST(BonusEffectData, ConstructorSetsAllThree) {
  const BonusEffectData e(BonusType::MoveSpeed, 0.5f, 2.0f);
  EXPECT_EQ(e.type, BonusType::MoveSpeed);
  EXPECT_FLOAT_EQ(e.value, 0.5f);
  EXPECT_FLOAT_EQ(e.duration, 2.0f);
  // Pins the number itself, which would shift unnoticed if an entry were added or removed ahead of
  // it.
  EXPECT_EQ(static_cast<int>(BonusType::InventorySize), 32);
}

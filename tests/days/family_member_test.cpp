// A family member's day: the need bands and their health changes, sickness taken before the clamp,
// death after two zero-health days in a row and the count's reset, the looks, and the rations.
#include <gtest/gtest.h>

#include "days/Character.h"
#include "days/NeedBands.h"
#include "days_test_support.h"
#include "engine/render/SpriteRenderer.h"

namespace {

using days_test::kStep;

// Every test works on a lone member called Bob, with no shelves or day manager around him. Tests
// set his needs and health directly, call the day or ration methods themselves, and read the
// result from his fields, the sprite on his renderer and the log. The step in SetUp gives him his
// first frame, so a test starts from a member who already shows a look.
class FamilyMemberTest : public ::testing::Test {
 protected:
  void SetUp() override {
    member = days_test::MakeMember(world, "Bob");
    world.Step(kStep);
  }
  std::string look() const { return member->GetComponent<engine::SpriteRenderer>()->sprite; }

  engine::LogCapture log;
  engine::World world;
  Character* member = nullptr;
};

// A day first lowers hunger by 10 and thirst by 15, not below 0, and only then picks the bands. In
// the fourth case hunger 55 would still be "OK", but it falls to 45 and counts as "Hungry". Both
// bands then change health, sickness takes 25, and the sum is held between 0 and 100.
TEST_F(FamilyMemberTest, ANewDayFollowsTheBandsInItsOrder) {
  struct Case {
    float health, hunger, thirst;
    bool sick;
    float health_after, hunger_after, thirst_after;
    const char *hunger_status, *thirst_status;
    int zero_days;
  };
  const Case cases[] = {
      // The worked example: both needs fall into the last band, -7 and -7 take 3 health to 0.
      {3, 30, 40, false, 0, 20, 25, "Dies", "Dies", 1},
      {50, 100, 100, false, 70, 90, 85, "Great", "Great", 0},   // +10 +10
      {50, 70, 80, false, 66, 60, 65, "OK", "OK", 0},           // +8 +8
      {50, 55, 60, false, 40, 45, 45, "Hungry", "Thirsty", 0},  // -5 -5
      // Sickness comes off before the clamp: 95 + 20 - 25 = 90, not 100 - 25.
      {95, 100, 100, true, 90, 90, 85, "Great", "Great", 0},
      {20, 100, 100, true, 15, 90, 85, "Great", "Great", 0},
      {10, 30, 30, true, 0, 20, 15, "Dies", "Dies", 1},  // below 0 before the clamp
      {0, 0, 0, false, 0, 0, 0, "Dies", "Dies", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.health << " " << c.hunger << " " << c.thirst << " sick " << c.sick);
    member->health = c.health;
    member->hunger = c.hunger;
    member->thirst = c.thirst;
    member->isSick = c.sick;
    // The cases share one member, and the last two both end at zero health. Without this reset the
    // last would be his second such day in a row and would kill him.
    member->daysWithZeroHealth = 0;
    member->NewDay();
    EXPECT_FLOAT_EQ(member->health, c.health_after);
    EXPECT_FLOAT_EQ(member->hunger, c.hunger_after);
    EXPECT_FLOAT_EQ(member->thirst, c.thirst_after);
    EXPECT_EQ(member->hungerStatus, c.hunger_status);
    EXPECT_EQ(member->thirstStatus, c.thirst_status);
    EXPECT_EQ(member->daysWithZeroHealth, c.zero_days);
    EXPECT_TRUE(member->isAlive);
  }
  EXPECT_TRUE(log.Contains("Hunger: 20, Status: Dies"));
  EXPECT_TRUE(log.Contains("Thirst: 25, Status: Dies"));
}

TEST_F(FamilyMemberTest, TwoZeroHealthDaysInARowKillAndABetterDayResetsTheCount) {
  member->health = 3;
  member->hunger = 30;
  member->thirst = 40;
  member->NewDay();
  EXPECT_EQ(member->daysWithZeroHealth, 1);
  // Fed and watered in between: health comes back above 0 and the count starts again.
  member->UseFood();
  member->UseWater();
  EXPECT_FLOAT_EQ(member->hunger, 80);
  EXPECT_FLOAT_EQ(member->thirst, 90);
  // The needs fall to 70 and 75, both in the "OK" band, so health rises from 0 by 8 and 8 to 16
  // and the count goes back to 0.
  member->NewDay();
  EXPECT_GT(member->health, 0);
  EXPECT_EQ(member->daysWithZeroHealth, 0);

  member->health = 0;
  member->hunger = 10;
  member->thirst = 10;
  // Both needs drop to 0 and health stays at 0: the first zero day leaves him alive, the next one
  // kills.
  member->NewDay();
  EXPECT_TRUE(member->isAlive);
  member->NewDay();
  EXPECT_FALSE(member->isAlive);
  EXPECT_FALSE(member->IsAlive());
  // Death clears the count as well, so a dead member does not keep a 2 here.
  EXPECT_EQ(member->daysWithZeroHealth, 0);
  EXPECT_TRUE(log.Contains("Bob died."));
  EXPECT_EQ(look(), "dead");
  // Four more days are long enough for two further pairs of zero-health days, yet death must not
  // be logged again.
  for (int i = 0; i < 4; ++i) member->NewDay();
  EXPECT_EQ(days_test::CountExact(log, "Bob died."), 1) << "dead once";
  EXPECT_EQ(look(), "dead");
}

TEST_F(FamilyMemberTest, TheLookFollowsDeathSicknessAndNeeds) {
  EXPECT_EQ(look(), "default");
  // The hungry look starts just below 50; a need of exactly 50, set further down, still gives the
  // default look.
  member->hunger = 49;
  member->UpdateSprite();
  EXPECT_EQ(look(), "hungry");
  member->SetSick(true);
  member->UpdateSprite();
  EXPECT_EQ(look(), "sick");
  // UseAid refreshes the sprite itself, so no UpdateSprite call is needed before the look is read.
  // With sickness gone, the hunger of 49 shows again.
  member->UseAid();
  EXPECT_FALSE(member->isSick);
  EXPECT_EQ(look(), "hungry");
  member->hunger = 50;
  member->thirst = 50;
  member->UpdateSprite();
  EXPECT_EQ(look(), "default");
}

TEST_F(FamilyMemberTest, AnExpeditionHidesTheMemberAndDeathShowsItAgain) {
  member->StartExpedition();
  EXPECT_FALSE(member->gameObject().activeSelf());
  member->ReturnFromExpedition();
  EXPECT_TRUE(member->gameObject().activeSelf());
  EXPECT_FALSE(member->isInExpedition);
  member->StartExpedition();
  // Dying while away must bring the hidden object back, or the dead member would stay invisible in
  // the bunker.
  member->Die();
  EXPECT_TRUE(member->gameObject().activeSelf());
}

TEST(NeedBandsTest, ValuesBetweenBandsMatchNoneAndColoursFollowTheBounds) {
  // The bands have whole-number bounds, so 75.5 lies between 75 and 76 and gets no band. Callers
  // must check the optional before using it; NeedColour answers such gaps with an empty string.
  EXPECT_FALSE(NeedBandOf(75.5f).has_value());
  EXPECT_FALSE(NeedBandOf(50.5f).has_value());
  EXPECT_STREQ(NeedBandOf(76)->hungerStatus, "Great");
  EXPECT_STREQ(NeedBandOf(51)->hungerStatus, "OK");
  EXPECT_STREQ(NeedBandOf(50)->thirstStatus, "Thirsty");
  EXPECT_STREQ(NeedBandOf(25)->thirstStatus, "Dies");
  EXPECT_EQ(NeedColour(51), "#00FF00");
  EXPECT_EQ(NeedColour(50.5f), "");
  EXPECT_EQ(NeedColour(26), "#FFA500");
  EXPECT_EQ(NeedColour(25.5f), "");
  EXPECT_EQ(NeedColour(0), "#FF0000");
}

}  // namespace

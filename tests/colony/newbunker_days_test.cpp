// "NewBunker" left alone for four game days: the survivors eat and sleep by themselves, so every
// day they are alive with no need run out, and they go on gathering; the storage site the scene
// begins with gets built.
#include <gtest/gtest.h>

#include "colony/buildings/Construction.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "newbunker_test_support.h"

namespace Quarrow::Testing {
namespace {

class NewBunkerDays : public NewBunkerTest {
 protected:
  static Construction* Building(const std::string& id) {
    for (Construction* c : Construction::GetAll())
      if (c->data && c->data->id == id) return c;
    return nullptr;
  }
  static int Gathered() { return Stock("wood") + Stock("rock"); }
};

TEST_F(NewBunkerDays, FourDaysAloneTheSurvivorsLiveRestAndKeepGathering) {
  Open();
  Construction* site = Building("storage");
  ASSERT_TRUE(site) << "the scene begins with a storage site";
  EXPECT_FALSE(site->IsCompleted());

  int slept = 0;  // hours a survivor was found asleep
  int gathered = Gathered();
  for (int day = 1; day <= 4; ++day) {
    // Hour by hour, to see who sleeps; 30 times the normal speed keeps the frames few.
    for (int hour = 0; hour < 24; ++hour) {
      ASSERT_TRUE(Run(1, 30).reached);
      for (Colonist* c : Colonist::colonist_list) slept += c->GetCharacter()->IsSleeping();
    }
    ASSERT_EQ(Colonist::colonist_list.size(), 3u) << "day " << day;
    for (Colonist* c : Colonist::colonist_list) {
      const ColonistAttribute* needs = c->GetAttributes();
      ASSERT_TRUE(needs);
      for (AttributeType type : {AttributeType::Health, AttributeType::Energy, AttributeType::Hunger,
                                 AttributeType::Thirst, AttributeType::Happiness, AttributeType::Heat})
        EXPECT_FALSE(needs->IsDepleted(type)) << "day " << day << " " << c->GetName() << " "
                                              << AttributeTypeName(type);
      EXPECT_GT(needs->GetAttributeValue(AttributeType::Health), 90) << "day " << day << " " << c->GetName();
    }
    if (day > 1) {
      EXPECT_GT(Gathered(), gathered) << "still gathering on day " << day;
    }
    gathered = Gathered();
  }
  site = Building("storage");
  ASSERT_TRUE(site);
  EXPECT_TRUE(site->IsCompleted());
  // Four nights each: a few hours, not the whole time.
  EXPECT_GT(slept, 3 * 4 * 3);
  EXPECT_LT(slept, 3 * 96 / 2);
  EXPECT_GT(Stock("food") + Stock("canned_food") + Stock("food_soup"), 0) << "food lasted";
}

}  // namespace
}  // namespace Quarrow::Testing

// The packaged character scene, run headless: a colonist ordered to gather walks round a wall on
// the navigation mesh to the tree, gathers a load, stores it at the nearest storage, goes back for
// the rest and then on to the next tree, until the wood is all in the colony's stock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "colony/behaviour/ActionAttack.h"
#include "colony/behaviour/ActionBuild.h"
#include "colony/behaviour/ActionFactory.h"
#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/ActionMove.h"
#include "colony/behaviour/ActionShop.h"
#include "colony/behaviour/ActionSleep.h"
#include "colony/behaviour/ActionStore.h"
#include "colony/behaviour/ActionTake.h"
#include "colony/behaviour/ActionUse.h"
#include "colony/buildings/Gatherable.h"
#include "colony/characters/Character.h"
#include "colony/characters/CharacterPathfind.h"
#include "colony/content/ActionBasic.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony_scene_test_support.h"
#include "engine/core/GameObject.h"

namespace Quarrow::Testing {
namespace {

class TestCharactersScene : public ColonySceneTest {
 protected:
  TestCharactersScene() : ColonySceneTest("TestCharacters", 1.0f / 30, 1.0f / 30) {}
  static Interactable* Named(const std::string& name) {
    for (Interactable* i : Interactable::GetAll())
      if (i->gameObject().name() == name) return i;
    return nullptr;
  }
  template <class T>
  static bool IsOf(const std::string& id) {
    return std::dynamic_pointer_cast<T>(ActionBasic::Get(id)) != nullptr;
  }
};

TEST_F(TestCharactersScene, AColonistWalksToATreeGathersStoresAtTheNearestStorageAndGoesBack) {
  Open();
  Character* colonist = Character::Get("TestCharactersColonist");
  ASSERT_TRUE(colonist);
  ASSERT_TRUE(Named("Tree A") && Named("Tree B") && Named("Near storage"));
  auto gather = ActionBasic::Get<ActionGather>();
  ASSERT_TRUE(gather) << "the packaged actions are loaded";
  colonist->Order(gather, Named("Tree A"), false);

  std::vector<std::string> steps;
  std::string last;
  size_t most_corners = 0;
  bool through_wall = false;
  for (int frame = 0; frame < 90 * 30; ++frame) {
    world->Step(1.0f / 30);
    const glm::vec3 p = colonist->transform().position();
    // The wall stands across x -6..6 at z -4.5..-3.5.
    through_wall = through_wall || (std::abs(p.x) < 6 && std::abs(p.z + 4) < 0.5f);
    most_corners = std::max(most_corners, colonist->GetPathfind()->nav_paths.size());
    auto action = colonist->GetAction();
    Interactable* target = colonist->GetTarget();
    const std::string now = action && target ? action->id + "@" + target->gameObject().name() : "";
    if (now != last && !now.empty()) steps.push_back(now);
    last = now;
  }
  EXPECT_FALSE(through_wall) << "it walks round the wall";
  EXPECT_GE(most_corners, 3u) << "along a path with a turn";
  // A load of 3 from the tree of 4, back for the last unit, then on to the next tree.
  EXPECT_EQ(steps, (std::vector<std::string>{"gather@Tree A", "store@Near storage", "gather@Tree A",
                                             "store@Near storage", "gather@Tree B", "store@Near storage",
                                             "gather@Tree B", "store@Near storage"}));
  EXPECT_EQ(SaveData::Get()->GetGlobalInventory()->GetQuantity("wood"), 8);
  EXPECT_EQ(colonist->GetInventory()->CountItems(), 0);
  EXPECT_TRUE(Gatherable::GetAll().empty()) << "both trees are used up";
  EXPECT_TRUE(colonist->IsIdle());
}

// The packaged actions: one asset per id, each of its class, the take's return a store action.
TEST_F(TestCharactersScene, EveryPackagedActionLoadsAsItsClass) {
  Open();
  EXPECT_TRUE(IsOf<ActionGather>("gather"));
  EXPECT_TRUE(IsOf<ActionBuild>("build"));
  EXPECT_TRUE(IsOf<ActionFactory>("factory"));
  EXPECT_TRUE(IsOf<ActionStore>("store"));
  EXPECT_TRUE(IsOf<ActionTake>("take"));
  EXPECT_TRUE(IsOf<ActionAttack>("attack"));
  EXPECT_TRUE(IsOf<ActionSleep>("sleep"));
  EXPECT_TRUE(IsOf<ActionUse>("eat"));
  EXPECT_TRUE(IsOf<ActionUse>("drink"));
  EXPECT_TRUE(IsOf<ActionMove>("move"));
  EXPECT_TRUE(IsOf<ActionShop>("shop"));
  EXPECT_EQ(ActionBasic::GetAll().size(), 11u);
  auto take = ActionBasic::Get<ActionTake>();
  EXPECT_EQ(take->action_return, ActionBasic::Get("store"));
  auto eat = std::dynamic_pointer_cast<ActionUse>(ActionBasic::Get("eat"));
  EXPECT_EQ(eat->item_attribute, AttributeType::Hunger) << "attributes are read by name";
  ASSERT_TRUE(eat->item_group);
  EXPECT_EQ(eat->item_group->id, "food");
}

}  // namespace
}  // namespace Quarrow::Testing

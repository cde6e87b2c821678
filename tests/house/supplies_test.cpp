// Supplies in the alarm run: the four-place pocket, collecting only during the alarm, dropping
// into the launch's bunker store in pick-up order, the pocket on screen, and a second alarm run
// of the same launch that ends as the first did.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "house/BunkerInventory.h"
#include "house/CollectibleItem.h"
#include "house/GameStateManager.h"
#include "house/InventoryUI.h"
#include "house/ItemInteraction.h"
#include "house/ItemManager.h"
#include "house/Player.h"
#include "house/PlayerInventory.h"
#include "house_test_support.h"
#include "support/temp_content.h"

namespace {

using house_test::CountStarting;
using house_test::kStep;
using house_test::RunFor;
using State = GameStateManager::GameState;

// Plays the supply run by calling the trigger handlers and clicking the buttons directly. Entering
// a supply binds it to the collect button, and a click moves it into the pocket only during the
// alarm; entering the bunker area with a filled pocket offers the drop button, which empties the
// pocket into the store. The store belongs to the world and not to a scene, so the last test can
// load the house repeatedly and see what remains. Each run's outcome depends on where the player
// stands when the alarm ends.
class SuppliesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::GameObject* area = world.CreateObject("Bunker");
    area_box = area->AddComponent<engine::BoxCollider>();
    area_box->SetTrigger(true);
    area->AddComponent<BunkerInventory>();
    collect = world.CreateObject("Collect")->AddComponent<engine::ui::Button>();
    drop = world.CreateObject("Drop")->AddComponent<engine::ui::Button>();
    engine::GameObject* p = world.CreateObject("Player");
    p->AddComponent<Player>();
    pocket = p->AddComponent<PlayerInventory>();
    hands = p->AddComponent<ItemInteraction>();
    hands->collectButton.Reset(collect);
    hands->dropButton.Reset(drop);
    run = world.CreateObject("Run")->AddComponent<GameStateManager>();
    // One frame starts the components, which among other things hides both buttons before a test
    // looks at them.
    world.Step(kStep);
  }
  // Returns the collider because the trigger handlers take one; the supply's object is reached
  // through it.
  engine::BoxCollider* Supply(Item kind, const std::string& name) {
    engine::GameObject* o = world.CreateObject(name);
    o->AddComponent<CollectibleItem>()->itemType = kind;
    auto* box = o->AddComponent<engine::BoxCollider>();
    box->SetTrigger(true);
    return box;
  }
  // Walks into the supply and presses collect.
  void Take(engine::BoxCollider* supply) {
    // The order matters: collect acts on the supply entered last. No frame may run before the exit
    // call, as a taken supply is destroyed and the exit still uses its collider.
    hands->OnTriggerEnter(*supply);
    collect->onClick.Invoke();
    hands->OnTriggerExit(*supply);
  }
  static bool Shown(engine::ui::Button* b) { return b->gameObject().activeSelf(); }

  engine::World world;
  engine::BoxCollider* area_box = nullptr;
  engine::ui::Button *collect = nullptr, *drop = nullptr;
  PlayerInventory* pocket = nullptr;
  ItemInteraction* hands = nullptr;
  GameStateManager* run = nullptr;
};

TEST_F(SuppliesTest, BeforeTheAlarmTheButtonShowsButNothingIsTaken) {
  EXPECT_FALSE(Shown(collect));
  EXPECT_FALSE(Shown(drop));
  // Leaves the start screen without sounding the alarm, so the run is in a phase where collecting
  // is refused.
  run->CloseStartUI();
  engine::BoxCollider* food = Supply(Item::Food, "Tin");
  // The reference shows whether the object still exists, which a plain pointer could not do once
  // it is destroyed.
  engine::Ref<engine::GameObject> food_ref(&food->gameObject());
  hands->OnTriggerEnter(*food);
  EXPECT_TRUE(Shown(collect));
  collect->onClick.Invoke();
  // A taken supply would be gone after this frame, so finding it alive afterwards means the click
  // was refused.
  world.Step(kStep);
  EXPECT_TRUE(food_ref);
  EXPECT_FALSE(pocket->HasItems());
  EXPECT_TRUE(Shown(collect));
  // The same button works once the alarm sounds.
  run->ChangeState(State::AlarmState);
  // The trigger is not entered again: the refused click has to leave the supply bound to the
  // button.
  collect->onClick.Invoke();
  world.Step(kStep);
  EXPECT_FALSE(food_ref);
  EXPECT_EQ(pocket->GetItems(), std::vector<Item>{Item::Food});
  EXPECT_FALSE(Shown(collect));
}

TEST_F(SuppliesTest, AFifthSupplyIsRefusedAndTheDropKeepsThePickUpOrder) {
  engine::LogCapture log;
  run->ChangeState(State::AlarmState);
  // Counted kinds (water, food) alternate with kinds stored one by one (radio, gun), so an order
  // that groups them would be noticed.
  const Item kinds[] = {Item::Radio, Item::Water, Item::Gun, Item::Food};
  for (Item kind : kinds) Take(Supply(kind, "Supply"));
  engine::BoxCollider* fifth = Supply(Item::GasMask, "Mask");
  engine::Ref<engine::GameObject> fifth_ref(&fifth->gameObject());
  // The fifth supply is not passed through Take, because its exit would hide the button that has
  // to stay visible after the refusal.
  hands->OnTriggerEnter(*fifth);
  collect->onClick.Invoke();
  world.Step(kStep);
  EXPECT_TRUE(fifth_ref);
  EXPECT_TRUE(Shown(collect));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "Not enough space to add item: GasMask"));
  EXPECT_EQ(pocket->GetItems(), std::vector<Item>(std::begin(kinds), std::end(kinds)));
  hands->OnTriggerExit(*fifth);

  hands->OnTriggerEnter(*area_box);
  ASSERT_TRUE(Shown(drop));
  drop->onClick.Invoke();
  EXPECT_FALSE(pocket->HasItems());
  EXPECT_FALSE(Shown(drop));
  BunkerStock& stock = BunkerInventory::StockOf(world);
  // Only the radio and the gun are listed, in pick-up order; food and water go into counts
  // instead.
  EXPECT_EQ(stock.storedItems, (std::vector<Item>{Item::Radio, Item::Gun}));
  EXPECT_EQ(BunkerInventory::Instance->GetItemCount(Item::Food), 1);
  EXPECT_EQ(BunkerInventory::Instance->GetItemCount(Item::Water), 1);
  EXPECT_EQ(BunkerInventory::Instance->GetItemCount(Item::FirstAid), 0);
  std::vector<std::string> dropped;
  // The store splits the items in two, so the full drop order can be read only from the log. The
  // prefix is 26 characters long, and what follows it is the item's name.
  for (const engine::LogLine& l : log.lines())
    if (l.text.rfind("Dropped item into bunker: ", 0) == 0) dropped.push_back(l.text.substr(26));
  EXPECT_EQ(dropped, (std::vector<std::string>{"Radio", "Water", "Gun", "Food"}));
  // With an empty pocket the bunker shows no drop button; dropping works in any phase.
  hands->OnTriggerExit(*area_box);
  // The button is decided on entering the area, so the player has to leave and come back for the
  // empty pocket to count.
  hands->OnTriggerEnter(*area_box);
  EXPECT_FALSE(Shown(drop));
}

TEST_F(SuppliesTest, AnotherTriggerMakesTheShownButtonForgetTheSupply) {
  run->ChangeState(State::AlarmState);
  engine::BoxCollider* food = Supply(Item::Food, "Tin");
  hands->OnTriggerEnter(*food);
  hands->OnTriggerEnter(*Supply(Item::Water, "Bottle"));
  // Leaving a supply clears the button only if it is the bound one. Otherwise overlapping supplies
  // would hide the button for the one still in reach.
  hands->OnTriggerExit(*food);  // not the current one: the button stays, bound to the bottle
  EXPECT_TRUE(Shown(collect));
  collect->onClick.Invoke();
  EXPECT_EQ(pocket->GetItems(), std::vector<Item>{Item::Water});
}

TEST_F(SuppliesTest, ThePocketShowsIconsAndClearsSlotsWithOrWithoutAnIconManager) {
  engine::GameObject* canvas = world.CreateObject("Pocket");
  auto* ui = canvas->AddComponent<InventoryUI>();
  ui->playerInventory.Reset(pocket);
  // One slot for each of the pocket's four places; slot i shows the item at index i.
  for (int i = 0; i < 4; ++i) {
    auto* image = world.CreateObject("Slot", canvas)->AddComponent<engine::ui::Image>();
    ui->inventorySlots.emplace_back(image);
  }
  // Filled directly, which skips the phase and space checks that this test is not about.
  pocket->inventory = {Item::Gun, Item::Radio};
  world.Step(kStep);
  // No icon manager: nothing shown, nothing stale.
  for (auto& slot : ui->inventorySlots) EXPECT_FALSE(slot->enabled());

  auto gun = std::make_shared<engine::ui::Sprite>();
  engine::GameObject* icons = world.CreateObject("Icons");
  icons->SetActive(false);
  auto* manager = icons->AddComponent<ItemManager>();
  // The gun is listed twice, the second time without a sprite; the slot has to show the first
  // entry's icon. The list is set while the object is inactive, so it is complete on activation.
  manager->allItemData = {{Item::Gun, gun}, {Item::Gun, nullptr}};
  icons->SetActive(true);
  world.Step(kStep);
  EXPECT_TRUE(ui->inventorySlots[0]->enabled());
  EXPECT_EQ(ui->inventorySlots[0]->sprite, gun);
  EXPECT_FALSE(ui->inventorySlots[1]->enabled());  // the radio has no icon
  pocket->ClearInventory();
  world.Step(kStep);
  EXPECT_FALSE(ui->inventorySlots[0]->enabled());
  // The sprite has to be cleared as well as the image disabled, or the slot would keep the old
  // icon.
  EXPECT_EQ(ui->inventorySlots[0]->sprite, nullptr);
}

// A whole house as content, played twice in one launch: game over, menu, new game.
const char* kHouseScene = R"({ "scene": "House", "objects": [
  { "name": "Bunker", "position": [10, 0, 0],
    "components": [ { "@type": "BoxCollider", "size": [4, 2, 4], "is_trigger": true },
                    { "@type": "BunkerInventory" } ] },
  { "name": "Player", "position": [10, 0, 1], "components": [ { "@type": "Player" } ] },
  { "name": "Run", "components": [ { "@type": "GameStateManager", "bunkerArea": "Bunker" } ] } ] })";

TEST(SecondAlarmRunTest, ASecondRunInOneLaunchEndsNormallyAndKeepsTheStore) {
  testing_support::TempContent content;
  content.Write("scenes/House.json", kHouseScene);
  // The run loads this scene when it ends; a single object is enough for the load to succeed.
  content.Write("scenes/StartCutscene.json", R"({ "objects": [ { "name": "Nothing" } ] })");
  engine::LogCapture log;
  engine::World world;
  // Both rounds share one world and one log, so what must survive a scene change adds up while the
  // scene's own objects are built anew.
  for (int round = 1; round <= 2; ++round) {
    ASSERT_TRUE(world.LoadSceneNow("House"));
    world.Step(kStep);
    ASSERT_TRUE(GameStateManager::Instance);
    // The static instances have to point at the objects of the newly loaded scene; one left over
    // from round one would be empty here.
    ASSERT_TRUE(BunkerInventory::Instance);
    EXPECT_TRUE(world.FindObjectOfType<BunkerInventory>());
    BunkerInventory::Instance->AddItem(Item::Radio);
    GameStateManager::Instance->ChangeState(State::AlarmState);
    // Runs just past the end of the alarm. The player stands at (10, 0, 1), inside the bunker box
    // that spans 8 to 12 on x and -2 to 2 on z, so the run ends alive.
    RunFor(world, 40.1f);
    EXPECT_EQ(world.activeSceneName(), "StartCutscene") << round;
    EXPECT_EQ(CountStarting(log, "Loading scene: StartCutscene with player status: alive"), round);
    // Each round adds one radio, so the store holds one and then two.
    EXPECT_EQ(BunkerInventory::StockOf(world).storedItems.size(), size_t(round));
    EXPECT_FALSE(BunkerInventory::Instance);  // the area stayed in its scene
  }
  // A run that ends outside brings nothing home.
  ASSERT_TRUE(world.LoadSceneNow("House"));
  world.Step(kStep);
  // The origin is outside the box, whose near side is at x = 8, so this run ends with the player
  // dead.
  Player::Instance->transform().SetPosition({0, 0, 0});
  GameStateManager::Instance->ChangeState(State::AlarmState);
  RunFor(world, 40.1f);
  EXPECT_EQ(engine::Preferences::GetString(GameStateManager::kStatusKey), "died");
  // Two radios were stored before this run, so an empty list shows that dying clears the earlier
  // stock too.
  EXPECT_TRUE(BunkerInventory::StockOf(world).storedItems.empty());
}

}  // namespace

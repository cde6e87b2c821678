// The car run's interface and player: the take and drop buttons follow what the player can do,
// the clock label, the popup's timed hide, the car's totals and safety zone, and an interface
// whose player controller is missing.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Outline.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "house/HouseCarStorage.h"
#include "house/HouseGameManager.h"
#include "house/HouseInventory.h"
#include "house/HouseItem.h"
#include "house/HouseItemData.h"
#include "house/HousePlayerController.h"
#include "house/HouseUIManager.h"
#include "house_test_support.h"

namespace {

using house_test::kStep;
using house_test::RunFor;

// Each call makes a new data object, so a test that wants several items of one kind passes the
// same pointer to Place. The name given here is the one the popup texts and the car's totals are
// checked against.
std::shared_ptr<HouseItemData> Kind(const std::string& name, int slots, int units = 1) {
  auto data = std::make_shared<HouseItemData>();
  data->itemName = name;
  data->slotsRequired = slots;
  data->unitsPerObject = units;
  data->icon = std::make_shared<engine::ui::Sprite>();
  return data;
}

// The world owns the objects behind the raw pointers, so they hold only while it lives and their
// object isn't destroyed. The player stays at the origin and the car at x = 10, out of each
// other's reach, until a test moves the player.
class CarRunInterfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    take = world.CreateObject("Take")->AddComponent<engine::ui::Button>();
    drop = world.CreateObject("Drop")->AddComponent<engine::ui::Button>();
    timer = world.CreateObject("Timer")->AddComponent<engine::ui::Text>();
    popup = world.CreateObject("Popup")->AddComponent<engine::ui::Text>();
    for (int i = 0; i < 4; ++i) slots.push_back(world.CreateObject("Slot")->AddComponent<engine::ui::Image>());
    run = world.CreateObject("Run")->AddComponent<HouseGameManager>();
    engine::GameObject* car = world.CreateObject("Car");
    // The distances in the tests are measured from this x of 10.
    car->transform().SetPosition({10, 0, 0});
    this->car = car->AddComponent<HouseCarStorage>();
    player = world.CreateObject("Player")->AddComponent<HousePlayerController>();
    engine::GameObject* canvas = world.CreateObject("Canvas");
    ui = canvas->AddComponent<HouseUIManager>();
    ui->takeButton.Reset(take);
    ui->dropButton.Reset(drop);
    ui->timerText.Reset(timer);
    ui->popupText.Reset(popup);
    for (auto* s : slots) ui->inventorySlots.emplace_back(s);
    // The references are wired before this first step. The player controller is not: the interface
    // has to have found it by the end of the step, which the first test checks.
    world.Step(kStep);
  }
  // Input is static and outlives the world, so queued keys would otherwise reach the next test.
  void TearDown() override { engine::Input::Reset(); }
  // The key goes down for one frame, then up.
  void Press(engine::KeyCode key) {
    engine::Input::QueueKey(key, true);
    world.Step(kStep);
    engine::Input::QueueKey(key, false);
    world.Step(kStep);
  }
  // Does not step the world, so a caller steps before expecting the player or the buttons to
  // notice the item.
  HouseItem* Place(const std::shared_ptr<HouseItemData>& kind, glm::vec3 at) {
    engine::GameObject* o = world.CreateObject(kind->itemName);
    o->transform().SetPosition(at);
    o->AddComponent<engine::SphereCollider>()->SetRadius(0.3f);
    HouseItem* item = o->AddComponent<HouseItem>();
    item->itemData = kind;
    return item;
  }
  // The step lets the highlight and the buttons catch up with the new position.
  void MovePlayer(glm::vec3 to) {
    player->transform().SetPosition(to);
    world.Step(kStep);
  }
  static bool Shown(engine::Component* c) { return c->gameObject().activeSelf(); }

  engine::World world;
  engine::ui::Button *take = nullptr, *drop = nullptr;
  engine::ui::Text *timer = nullptr, *popup = nullptr;
  std::vector<engine::ui::Image*> slots;
  HouseGameManager* run = nullptr;
  HouseCarStorage* car = nullptr;
  HousePlayerController* player = nullptr;
  HouseUIManager* ui = nullptr;
};

TEST_F(CarRunInterfaceTest, ButtonsFollowWhatThePlayerCanTakeAndLoad) {
  EXPECT_EQ(ui->playerController.get(), player);
  EXPECT_FALSE(Shown(take));
  EXPECT_FALSE(Shown(drop));
  EXPECT_FALSE(Shown(popup));

  auto crate = Kind("WoodHouse", 3, 5);
  HouseItem* big = Place(crate, {1, 0, 0});
  world.Step(kStep);
  EXPECT_TRUE(Shown(take));
  EXPECT_FALSE(Shown(drop)) << "nothing carried and no car in reach";
  take->onClick.Invoke();
  EXPECT_TRUE(big->isCollected);
  EXPECT_EQ(popup->text, "Collected WoodHouse");
  EXPECT_TRUE(Shown(popup));
  for (int i = 0; i < 4; ++i) {
    // With 3 of 4 slots taken, slots 0 to 2 are on at full alpha, and slot 3 is off at 0.5.
    EXPECT_EQ(slots[i]->enabled(), i < 3) << "a 3-slot item fills three slots, slot " << i;
    EXPECT_FLOAT_EQ(slots[i]->color.a, i < 3 ? 1.0f : 0.5f);
  }

  // One slot left: a 2-slot item in reach is not offered, and pressing take says so.
  Place(Kind("RockHouse", 2), {-1, 0, 0});
  world.Step(kStep);
  EXPECT_FALSE(Shown(take));
  // Called directly because the button is hidden. 3 + 2 slots exceed the 4 there are, and the
  // message is the one for finding nothing.
  player->TryCollectItem();
  EXPECT_EQ(popup->text, "No uncollected item found");

  // One unit from the car, and ten from the 2-slot item left at x = -1, so only loading is
  // possible here.
  MovePlayer({9, 0, 0});
  EXPECT_TRUE(Shown(drop));
  drop->onClick.Invoke();
  EXPECT_EQ(popup->text, "Items transferred to car");
  EXPECT_TRUE(player->playerInventory->items.empty());
  EXPECT_FALSE(big->gameObject().activeSelf()) << "loaded items are hidden in the car";
  world.Step(kStep);
  EXPECT_FALSE(Shown(drop)) << "nothing left to load";
  for (auto* s : slots) EXPECT_FALSE(s->enabled());

  // Loading with nothing carried still reports, though the button stays hidden.
  popup->SetText("");
  // The label was cleared first because it already held this same message from the earlier load.
  player->TryTransferToCar();
  EXPECT_EQ(popup->text, "Items transferred to car");
}

TEST_F(CarRunInterfaceTest, KeysTakeTheOutlinedItemStackItAndStopOnceThePlayerIsNotAlive) {
  auto tin = Kind("FoodHouse", 1);
  HouseItem* near = Place(tin, {1, 0, 0});
  HouseItem* far = Place(tin, {0, 0, 1.5f});
  world.Step(kStep);
  // Place adds no outline, so the component comes from the code under test. The item 1 unit away
  // wins over the one at 1.5.
  auto* outline = near->GetComponent<engine::Outline>();
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->enabled());
  EXPECT_FLOAT_EQ(outline->width, 5);
  EXPECT_EQ(player->currentHighlightedItem.get(), near);

  Press(engine::KeyCode::E);
  EXPECT_TRUE(near->isCollected);
  EXPECT_FALSE(outline->enabled()) << "the outline moves on to the next item";
  EXPECT_EQ(player->currentHighlightedItem.get(), far);
  Press(engine::KeyCode::E);
  EXPECT_TRUE(far->isCollected);
  // Height is the item's place in the stack times 0.5: 0 for the first, 0.5 for the second.
  EXPECT_EQ(near->transform().localPosition(), glm::vec3(0, 0, 0));
  EXPECT_EQ(far->transform().localPosition(), glm::vec3(0, 0.5f, 0)) << "stacked 0.5 above the first";

  int deaths = 0;
  player->OnPlayerDeath.Add([&deaths] { ++deaths; });
  player->SetPlayerStatus(false);
  // The event has to fire inside SetPlayerStatus, as no step runs in between.
  EXPECT_EQ(deaths, 1);
  HouseItem* late = Place(tin, {1, 0, 0});
  // The player is already at the origin; the call is for its step. The item lies where the first
  // one was taken, so reach cannot be why the key does nothing.
  MovePlayer({0, 0, 0});
  Press(engine::KeyCode::E);
  EXPECT_FALSE(late->isCollected) << "keys stop once the player is not alive";
  // Within reach of the car with two items carried, so F would load them if keys still worked.
  MovePlayer({9, 0, 0});
  Press(engine::KeyCode::F);
  EXPECT_EQ(player->playerInventory->items.size(), 2u);
}

TEST_F(CarRunInterfaceTest, CarTotalsByNameAndTheSafetyZoneEdge) {
  auto tins = Kind("FoodHouse", 1, 5);
  for (int i = 0; i < 3; ++i) {
    MovePlayer({9, 0, 0});
    Place(tins, {9.5f, 0, 0});
    world.Step(kStep);
    player->TryCollectItem();
    player->TryTransferToCar();
  }
  // Totals count units, not objects, and merge by name: 3 tins of 5 units make one entry of 15.
  const auto totals = car->GetItemDictionary();
  ASSERT_EQ(totals.size(), 1u);
  EXPECT_EQ(totals[0].first, "FoodHouse");
  EXPECT_EQ(totals[0].second, 15);

  // The zone reaches 3 units from the car, edge included: 10 - 7 = 3 is safe, 10 - 6.99 = 3.01 is
  // not, and 13 - 10 = 3 is safe on the far side.
  struct Case {
    float x;
    bool safe;
  } cases[] = {{7.0f, true}, {6.99f, false}, {13.0f, true}};
  for (const Case& c : cases) {
    player->transform().SetPosition({c.x, 0, 0});
    EXPECT_EQ(player->IsInSafetyZone(), c.safe) << "at x = " << c.x;
  }
}

TEST_F(CarRunInterfaceTest, TheClockWaitsForTheLeadInThenReadsSecondsAndHundredths) {
  RunFor(world, 2.9f);
  EXPECT_FALSE(Shown(timer));
  // 2.9 + 0.2 takes the run just past a lead-in of about 3 seconds. Only the seconds are compared
  // below, since the hundredths depend on the frame in which the clock started.
  RunFor(world, 0.2f);
  ASSERT_TRUE(run->IsGameStarted());
  EXPECT_TRUE(Shown(timer));
  EXPECT_EQ(timer->text.substr(0, 3), "59:");

  struct Case {
    float remaining;
    const char* shown;
  } cases[] = {{7.25f, "07:25"}, {59.47f, "59:47"}, {0.0f, "00:00"}, {0.5f, "00:50"}};
  for (const Case& c : cases) {
    run->timeRemaining = c.remaining;
    // Called without a step, so the clock cannot run down the value just set. 7.25 splits into 7
    // seconds and 0.25 * 100 = 25 hundredths.
    ui->UpdateTimerUI();
    EXPECT_EQ(timer->text, c.shown);
  }
  // Half a second runs with 0.1 left, so the clock must stop at exactly 0 and not go on to -0.4.
  run->timeRemaining = 0.1f;
  RunFor(world, 0.5f);
  EXPECT_EQ(run->GetTimeRemaining(), 0.0f);
  EXPECT_EQ(timer->text, "00:00");
}

TEST_F(CarRunInterfaceTest, APopupHidesAfterItsDurationAndALaterOneDoesNotPutThatOff) {
  ui->ShowPopupMessage("first", 1.0f);
  RunFor(world, 0.6f);
  EXPECT_TRUE(Shown(popup));
  // Shown at 0.6 s, this message would last until 2.6 s by itself, but the first one's hide at 1.0
  // s takes it down before the check at 1.1 s.
  ui->ShowPopupMessage("second", 2.0f);
  EXPECT_EQ(popup->text, "second");
  RunFor(world, 0.5f);
  EXPECT_FALSE(Shown(popup)) << "the first message's hide still runs";
  // Shown at 1.1 s for 0.5 s: still up at 1.4 s, gone by 1.7 s. The second message's own hide, due
  // at 2.6 s, falls after the test ends.
  ui->ShowPopupMessage("third", 0.5f);
  RunFor(world, 0.3f);
  EXPECT_TRUE(Shown(popup));
  RunFor(world, 0.3f);
  EXPECT_FALSE(Shown(popup));
}

// Stays off the fixture, which would create a player for the interface to find.
TEST(CarRunInterfaceAloneTest, WithoutAPlayerControllerTheButtonsStayHiddenAndDoNothing) {
  engine::World world;
  auto* take = world.CreateObject("Take")->AddComponent<engine::ui::Button>();
  auto* drop = world.CreateObject("Drop")->AddComponent<engine::ui::Button>();
  auto* slot = world.CreateObject("Slot")->AddComponent<engine::ui::Image>();
  auto* ui = world.CreateObject("Canvas")->AddComponent<HouseUIManager>();
  ui->takeButton.Reset(take);
  ui->dropButton.Reset(drop);
  ui->inventorySlots.emplace_back(slot);
  world.Step(kStep);
  EXPECT_FALSE(take->gameObject().activeSelf());
  EXPECT_FALSE(drop->gameObject().activeSelf());
  // No popup or timer label is set either, so these calls also have to cope with empty references.
  take->onClick.Invoke();
  drop->onClick.Invoke();
  ui->UpdateInventoryUI();
  ui->ShowPopupMessage("no label", 1);
  ui->UpdateTimerUI();
  EXPECT_FALSE(slot->enabled());

  // A controller that goes away mid-run is the same as none.
  auto* player = world.CreateObject("Player")->AddComponent<HousePlayerController>();
  ui->playerController.Reset(player);
  // The interface's reference is not cleared by hand; it has to notice by itself that its target
  // is gone.
  world.Destroy(&player->gameObject());
  world.Step(kStep);
  take->onClick.Invoke();
  drop->onClick.Invoke();
  world.Step(kStep);
  EXPECT_FALSE(take->gameObject().activeSelf());
}

}  // namespace

// Traders: prices rounded half to even, one unit per trade, the refusals, and the pause of an open
// shop.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildings_production_test_support.h"
#include "colony/buildings/Trader.h"

namespace Quarrow::Testing {
namespace {

// Trades run between two inventories: the colony's global one, read with Stock and set with
// SetStock, and the trader's own, read with Held.
class TradeTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    engine::GameObject* object = Site("Shop", {0, 0, 40});
    Inventory* stock = object->AddComponent<Inventory>();
    stock->global = false;
    // A limit of 0 does not keep goods out: the tests put a gem in this inventory and sell it a
    // berry.
    stock->cargo_max = 0;
    trader = object->AddComponent<Trader>();
    trader->currency = ItemData::Get("coin");
    world->Step(0.01f);
  }
  static const ItemData* Item(const std::string& id) { return ItemData::Get(id).get(); }
  int Held(const std::string& id) const { return trader->GetInventory()->CountItem(Item(id)); }

  Trader* trader = nullptr;
};

TEST_F(TradeTest, PricesRoundHalvesToTheEvenInteger) {
  struct Case {
    const char* item;
    float buy_factor, sell_factor;
    int buy, sell;
  };
  // The table tells the rounding rules apart: halves rounded up would give 3 for the first gem and
  // 1 for dust, halves rounded down 1 for the berry and 7 for the last gem.
  const std::vector<Case> cases = {
      {"gem", 1, 0.5f, 5, 2},    // 2.5 -> 2
      {"berry", 1, 0.5f, 3, 2},  // 1.5 -> 2
      {"dust", 1, 0.5f, 1, 0},   // 0.5 -> 0
      {"gem", 1.5f, 1.5f, 8, 8},  // 7.5 -> 8
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " at " + std::to_string(c.buy_factor) + "/" + std::to_string(c.sell_factor));
    trader->buy_factor = c.buy_factor;
    trader->sell_factor = c.sell_factor;
    EXPECT_EQ(trader->GetBuyCost(Item(c.item)), c.buy);
    EXPECT_EQ(trader->GetSellCost(Item(c.item)), c.sell);
  }
}

TEST_F(TradeTest, TradesMoveOneUnitAndRefuseWhatCannotBePaidOrSold) {
  trader->sell_group = ItemData::Get("gem")->groups.at(0);
  trader->GetInventory()->AddItem(Item("gem"), 1);
  // SetStock adds the difference to what is held, so these are exact counts whatever the scene
  // started with.
  SetStock("coin", 4);
  SetStock("berry", 1);
  SetStock("dust", 1);
  SetStock("wood", 1);

  EXPECT_FALSE(trader->Buy(Item("gem"))) << "5 coins needed, 4 held";
  EXPECT_EQ(Stock("coin"), 4);
  // A berry costs 3 and sells at half, 1.5 rounded to 2, which takes the coins from 4 to 6 and
  // makes the gem affordable.
  EXPECT_TRUE(trader->Sell(Item("berry")));
  EXPECT_EQ(Stock("coin"), 6);
  EXPECT_EQ(Stock("berry"), 0);
  EXPECT_EQ(Held("berry"), 1);
  EXPECT_FALSE(trader->Sell(Item("berry"))) << "none left";
  EXPECT_TRUE(trader->Buy(Item("gem")));
  EXPECT_EQ(Stock("coin"), 1);
  EXPECT_EQ(Stock("gem"), 1);
  EXPECT_EQ(Held("gem"), 0);
  EXPECT_FALSE(trader->Buy(Item("gem"))) << "out of stock";

  // Dust is outside the goods group, so the group is cleared to leave its price, 0.5 rounded to 0,
  // as the reason for the refusal.
  trader->sell_group = nullptr;
  EXPECT_FALSE(trader->Sell(Item("dust"))) << "its price rounds to 0";
  EXPECT_EQ(Stock("dust"), 1);
  trader->sell_group = ItemData::Get("gem")->groups.at(0);
  EXPECT_FALSE(trader->Sell(Item("wood"))) << "outside the trader's group";
  EXPECT_FALSE(trader->Sell(Item("coin"))) << "the currency is never sold";
  EXPECT_EQ(Stock("wood"), 1);
}

TEST_F(TradeTest, AnOpenShopHoldsTheGameplayPauseAndForgetsACustomerThatDies) {
  Colonist* shopper = AddColonist({0, 0, 38});
  trader->OpenTrade(shopper->GetCharacter());
  EXPECT_TRUE(TheGame::Get()->IsPaused());
  EXPECT_EQ(trader->GetCustomer(), shopper->GetCharacter());
  world->DestroyImmediate(&shopper->gameObject());
  // No frame has run since the shopper was destroyed, so the trader must not hand out a stale
  // pointer even at once.
  EXPECT_EQ(trader->GetCustomer(), nullptr);
  trader->CloseTrade();
  EXPECT_FALSE(TheGame::Get()->IsPaused());

  // A shop that goes while open lets the colony run again.
  trader->OpenTrade(nullptr);
  // CloseTrade is not called this time, so destroying the trader has to release the pause. The
  // fixture's trader pointer is dead after this line.
  world->DestroyImmediate(&trader->gameObject());
  EXPECT_FALSE(TheGame::Get()->IsPaused());
}

}  // namespace
}  // namespace Quarrow::Testing

#pragma once
// A character or building that buys and sells items for a currency item. A shopping colonist opens
// the trade, which holds the colony's gameplay pause until it is closed. Each confirmation moves
// one unit between the global inventory and the trader's stock.
#include <memory>
#include <string>

#include "colony/content/GroupData.h"
#include "colony/content/ItemData.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace Quarrow {

class Character;
class Inventory;
class Selectable;

class Trader : public engine::Component {
 public:
  std::string title;                    // the shop's title
  std::shared_ptr<ItemData> currency;   // the item used as money
  std::shared_ptr<GroupData> sell_group;  // only its items can be sold here; none: every item
  float buy_factor = 1;                 // price factor when the colony buys
  float sell_factor = 0.5f;             // price factor when the colony sells
  engine::CallbackList<> onOpen;        // the shop panel shows itself from here
  engine::CallbackList<> onClose;

  // Sets the colony's gameplay pause and opens the shop for `character`.
  void OpenTrade(Character* character);
  // Clears the pause and closes the shop.
  void CloseTrade();
  bool IsTrading() const { return trading_; }
  // The character shopping, while it lives and the shop is open; else none.
  Character* GetCustomer() const;

  // buy_factor / sell_factor x the item's trade_cost, to the nearest integer, halves to even.
  int GetBuyCost(const ItemData* item) const;
  int GetSellCost(const ItemData* item) const;
  // Sellable here: not the currency, and in `sell_group` when one is set.
  bool CanSellItem(const ItemData* item) const;
  // One unit for the buy price in currency, when the global inventory holds the price and the
  // stock holds the item. False (nothing moves) otherwise.
  bool Buy(const ItemData* item);
  // One unit for the sell price, when the price is above 0, the global inventory holds the unit and
  // the item may be sold here. False (nothing moves) otherwise.
  bool Sell(const ItemData* item);

  Selectable* GetSelectable() const;
  Inventory* GetInventory() const;

  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("title", &Trader::title);
    t.Field("currency", &Trader::currency);
    t.Field("sell_group", &Trader::sell_group);
    t.Field("buy_factor", &Trader::buy_factor);
    t.Field("sell_factor", &Trader::sell_factor);
    t.Field("onOpen", &Trader::onOpen);
    t.Field("onClose", &Trader::onClose);
    t.Method("CloseTrade", &Trader::CloseTrade);
  }

 private:
  engine::Ref<Selectable> selectable_;
  engine::Ref<Inventory> inventory_;
  engine::Ref<engine::GameObject> customer_;  // the shopping character's object
  bool trading_ = false;
};

}  // namespace Quarrow

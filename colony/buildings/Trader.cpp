/*
 * Runs a shop between the global inventory and the trader's own stock. OpenTrade and CloseTrade
 * bracket a session: they set the customer and the trading flag, switch the game's script pause
 * and then call the listeners. Buy and Sell work out the price, make all their checks and only
 * then move items, so a refusal leaves both inventories as they were.
 */
#include "colony/buildings/Trader.h"

#include "colony/core/TheGame.h"
#include "colony/world/CharacterLink.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Trader, "Trader");

void Trader::OnCreate() {
  selectable_.Reset(GetComponent<Selectable>());
  inventory_.Reset(GetComponent<Inventory>());
}

void Trader::OnRemove() {
  // A shop that goes while open must not leave the colony paused.
  if (trading_) CloseTrade();
}

void Trader::OpenTrade(Character* character) {
  customer_.Reset(CharacterLink::ObjectOf(character));
  trading_ = true;
  if (TheGame* game = TheGame::Get()) game->PauseScript();
  // Listeners run last, so they already see IsTrading as true and can ask for the customer.
  onOpen.Invoke();
}

void Trader::CloseTrade() {
  trading_ = false;
  customer_.Reset();
  if (TheGame* game = TheGame::Get()) game->UnpauseScript();
  onClose.Invoke();
}

Character* Trader::GetCustomer() const {
  engine::GameObject* object = customer_.get();
  return trading_ && object ? CharacterLink::CharacterOf(*object) : nullptr;
}

int Trader::GetBuyCost(const ItemData* item) const {
  return item ? engine::RoundHalfEven(double{buy_factor} * item->trade_cost) : 0;
}

int Trader::GetSellCost(const ItemData* item) const {
  // Halves go to the even neighbour: at factor 0.5 a trade_cost of 5 gives 2.5 and pays 2, while 7
  // gives 3.5 and pays 4.
  return item ? engine::RoundHalfEven(double{sell_factor} * item->trade_cost) : 0;
}

bool Trader::CanSellItem(const ItemData* item) const {
  if (!item || item == currency.get()) return false;
  return !sell_group || item->HasGroup(sell_group.get());
}

bool Trader::Buy(const ItemData* item) {
  Inventory* global = Inventory::GetGlobal();
  Inventory* stock = inventory_.get();
  if (!item || !currency || !global || !stock) return false;
  const int price = GetBuyCost(item);
  if (!global->HasItem(currency.get(), price) || !stock->HasItem(item, 1)) return false;
  // A negative amount takes items out. The price leaves the global inventory and is not added to
  // the trader's stock.
  global->AddItem(currency.get(), -price);
  global->AddItem(item, 1);
  stock->AddItem(item, -1);
  return true;
}

bool Trader::Sell(const ItemData* item) {
  Inventory* global = Inventory::GetGlobal();
  Inventory* stock = inventory_.get();
  if (!item || !currency || !global || !stock) return false;
  const int price = GetSellCost(item);
  // A price can round down to nothing: trade_cost 1 at factor 0.5 gives 0.5, which becomes 0, and
  // the sale is refused.
  if (price <= 0 || !global->HasItem(item, 1) || !CanSellItem(item)) return false;
  global->AddItem(item, -1);
  global->AddItem(currency.get(), price);
  stock->AddItem(item, 1);
  return true;
}

Selectable* Trader::GetSelectable() const { return selectable_.get(); }
Inventory* Trader::GetInventory() const { return inventory_.get(); }

}  // namespace Quarrow

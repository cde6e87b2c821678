#pragma once
// The persisted item map of one inventory: quantity by item id. An id whose quantity drops to 0
// or below is removed, so every stored quantity is positive.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "colony/state/Dictionary.h"

namespace Quarrow {

struct ItemSet;

struct InventoryData {
  Dictionary<std::string, int> items;

  // Adds (or, when negative, takes away) `quantity`.
  void AddItem(const std::string& item, int quantity);
  // The set's item and quantity; a set without an item adds nothing. These two are defined with
  // ItemSet (colony/content), as the world state knows no item definitions.
  void AddItem(const ItemSet& set);
  // Each set in order.
  void AddItem(const std::vector<ItemSet>& sets);
  void SetItem(const std::string& item, int quantity);
  int GetQuantity(const std::string& item) const { return items.GetOr(item, 0); }
  bool HasItem(const std::string& item, int quantity) const { return GetQuantity(item) >= quantity; }
  int GetTotal() const;
  // Sum of quantity x cargo size; an id without an item definition counts with size 1.
  int GetTotalCargo() const;

  // The item content supplies the cargo size of an id (nullopt: no such item). Until it is
  // installed every id counts with size 1.
  using CargoSizeOf = std::function<std::optional<int>(const std::string& item)>;
  static void SetCargoSizeLookup(CargoSizeOf lookup);

  bool operator==(const InventoryData&) const = default;
};

}  // namespace Quarrow

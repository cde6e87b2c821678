/*
 * Sums quantities in 64 bits and narrows them only at the end, with cargo sizes taken from one
 * lookup shared by all inventories.
 */
#include "colony/state/InventoryData.h"

#include <climits>
#include <cstdint>

namespace Quarrow {
namespace {
// Quantities from a file can be anything; sums saturate instead of overflowing.
int Saturate(int64_t v) { return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v); }

// Built on first use, so it can be installed even during static initialisation.
InventoryData::CargoSizeOf& CargoLookup() {
  static InventoryData::CargoSizeOf lookup;
  return lookup;
}
}  // namespace

void InventoryData::AddItem(const std::string& item, int quantity) {
  // Holding 3 and adding -5 gives -2, which SetItem turns into a removal.
  SetItem(item, Saturate(static_cast<int64_t>(GetQuantity(item)) + quantity));
}

void InventoryData::SetItem(const std::string& item, int quantity) {
  if (quantity <= 0)
    items.Remove(item);
  else
    items.Set(item, quantity);
}

int InventoryData::GetTotal() const {
  int64_t total = 0;
  for (const auto& [id, quantity] : items) total += quantity;
  return Saturate(total);
}

int InventoryData::GetTotalCargo() const {
  const CargoSizeOf& lookup = CargoLookup();
  int64_t total = 0;
  for (const auto& [id, quantity] : items) {
    // Calling an empty std::function throws, hence the test. Four items of size 3 and two unknown
    // ones total 14.
    std::optional<int> size = lookup ? lookup(id) : std::nullopt;
    total += static_cast<int64_t>(quantity) * (size ? *size : 1);
  }
  return Saturate(total);
}

void InventoryData::SetCargoSizeLookup(CargoSizeOf lookup) { CargoLookup() = std::move(lookup); }

}  // namespace Quarrow

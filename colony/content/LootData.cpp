/*
 * Rolls a loot table by cumulative probability, using one random draw per roll.
 */
#include "colony/content/LootData.h"

#include "colony/content/ItemData.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(LootData, "LootData");

std::shared_ptr<ItemData> LootData::GetRandomItem() const { return GetRandomItem(engine::Random::Range(0.0f, 1.0f)); }

std::shared_ptr<ItemData> LootData::GetRandomItem(float r) const {
  for (const LootItemData& entry : items) {
    if (r < entry.probability) return entry.item;
    // With probabilities 0.3 and 0.5, a draw of 0.6 leaves 0.3 and picks the second entry; 0.9
    // ends with 0.1 left and yields nothing.
    r -= entry.probability;
  }
  return nullptr;
}

}  // namespace Quarrow

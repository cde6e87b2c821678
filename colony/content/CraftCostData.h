#pragma once
// The merged cost of a craftable definition, computed on demand: items, group fillers and
// required definitions (technologies, buildings), each with its summed count.
#include "colony/content/AssetCounts.h"

namespace Quarrow {

class ItemData;
class GroupData;
class CraftData;

struct CraftCostData {
  AssetCounts<ItemData> items;
  AssetCounts<GroupData> fillers;
  AssetCounts<CraftData> requirements;
};

}  // namespace Quarrow

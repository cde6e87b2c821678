// The content kinds defined here hand their registry loaders to TheData, which runs them in the
// colony's fixed order at scene start.
#include "colony/content/AttributeData.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/LevelData.h"
#include "colony/content/NPCData.h"
#include "colony/content/SpawnData.h"
#include "colony/core/TheData.h"

namespace Quarrow {
namespace {

// The lambda is called on the spot, so these registrations happen during static initialisation,
// before any scene starts. Each one stores a small function that forwards the folder to the kind's
// own Load.
const bool loaders_installed = [] {
  TheData::SetContentLoader("SpawnData", [](const std::string& f) { SpawnData::Load(f); });
  // CraftData's list takes in its subkinds too, so an item or a building is found there as well as
  // in the list of its own kind.
  TheData::SetContentLoader("CraftData", [](const std::string& f) { CraftData::Load(f); });
  TheData::SetContentLoader("ItemData", [](const std::string& f) { ItemData::Load(f); });
  TheData::SetContentLoader("ColonistData", [](const std::string& f) { ColonistData::Load(f); });
  TheData::SetContentLoader("ColonistSkinData", [](const std::string& f) { ColonistSkinData::Load(f); });
  // Unlike items and buildings, craft groups are not sorted after loading.
  TheData::SetContentLoader("CraftGroupData", [](const std::string& f) { CraftGroupData::Load(f); });
  TheData::SetContentLoader("AttributeData", [](const std::string& f) { AttributeData::Load(f); });
  TheData::SetContentLoader("ConstructionData", [](const std::string& f) { ConstructionData::Load(f); });
  TheData::SetContentLoader("NPCData", [](const std::string& f) { NPCData::Load(f); });
  TheData::SetContentLoader("LevelData", [](const std::string& f) { LevelData::Load(f); });
  // The result carries no information; it gives the constant something to be initialised with.
  return true;
}();

}  // namespace
}  // namespace Quarrow

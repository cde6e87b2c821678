/*
 * Settles a colonist's look, name and starting level from its kind. The chosen skin is passed in
 * and not remembered here, so a caller must hand the same one to each method for object and name
 * to match; without one the kind's own values serve. Load fills the shared list that Get searches.
 */
#include "colony/content/ColonistData.h"

#include "colony/content/ItemData.h"
#include "colony/content/RandomPick.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonistData, "ColonistData");

Registry<ColonistData> ColonistData::colonist_list;

std::shared_ptr<ColonistSkinData> ColonistData::GetRandomSkin() const { return PickRandom(skins); }

std::string ColonistData::GetSkinID(const ColonistSkinData* skin) { return skin ? skin->id : ""; }

engine::TemplateRef ColonistData::GetTemplate(const ColonistSkinData* skin) const {
  return skin ? skin->skin_template : template_;
}

std::string ColonistData::GetRandomName(const ColonistSkinData* skin) const {
  return skin ? skin->GetRandomName() : title;
}

std::string ColonistData::GetRandomUniqueName(const ColonistSkinData* skin) const {
  return skin ? skin->GetRandomUniqueName() : title;
}

int ColonistData::GetStartingLevel(const std::string& level_id) const {
  // The first match wins: entries of 3 and then 5 for one track give 3. A listed 0 is returned as
  // 0.
  for (const ColonistLevelData& l : starting_levels)
    if (l.id == level_id) return l.level;
  return 1;
}

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("ColonistData", &ColonistData::Load, [] { ColonistData::colonist_list.clear(); });

void ColonistData::Load(const std::string& folder) { FillRegistry(colonist_list, folder); }

std::shared_ptr<ColonistData> ColonistData::Get(const std::string& id) { return FindFirstById(colonist_list, id); }

}  // namespace Quarrow

#include "colony/content/NPCData.h"

#include "colony/content/ItemData.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(NPCData, "NPCData");

Registry<NPCData> NPCData::npc_list;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("NPCData", &NPCData::Load, [] { NPCData::npc_list.clear(); });

void NPCData::Load(const std::string& folder) { FillRegistry(npc_list, folder); }

std::shared_ptr<NPCData> NPCData::Get(const std::string& id) { return FindFirstById(npc_list, id); }

}  // namespace Quarrow

#include "colony/content/NPCData.h"

#include "colony/content/ItemData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(NPCData, "NPCData");

Registry<NPCData> NPCData::npc_list;

void NPCData::Load(const std::string& folder) { FillRegistry(npc_list, folder); }

std::shared_ptr<NPCData> NPCData::Get(const std::string& id) { return FindFirstById(npc_list, id); }

}  // namespace Quarrow

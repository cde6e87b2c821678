#include "colony/content/ActionBasic.h"

#include "colony/core/TheData.h"
#include "colony/core/TheGame.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionBasic, "ActionBasic");

Registry<ActionBasic> ActionBasic::list;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("ActionBasic", &ActionBasic::Load, [] { ActionBasic::list.clear(); });

void ActionBasic::Load(const std::string& folder) { FillRegistry(list, folder); }

std::shared_ptr<ActionBasic> ActionBasic::Get(const std::string& id) { return FindFirstById(list, id); }

float ActionBasic::GameHoursPerSecond() {
  const TheGame* game = TheGame::Get();
  return game ? game->GetGameTimeSpeed() : 0;
}

}  // namespace Quarrow

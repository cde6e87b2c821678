#include "colony/content/WorkBasic.h"

#include <algorithm>

#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(WorkBasic, "WorkBasic");

Registry<WorkBasic> WorkBasic::list;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("WorkBasic", &WorkBasic::Load, [] { WorkBasic::list.clear(); });

void WorkBasic::Load(const std::string& folder) {
  FillRegistry(list, folder);
  std::erase(list, nullptr);
  SortByPriority(list);
}

void WorkBasic::SortByPriority(Registry<WorkBasic>& works) {
  // Stable: which of two equal works is asked first must not change from one load to the next.
  std::stable_sort(works.begin(), works.end(),
                   [](const std::shared_ptr<WorkBasic>& a, const std::shared_ptr<WorkBasic>& b) {
                     return a->priority < b->priority;
                   });
}

std::shared_ptr<WorkBasic> WorkBasic::Get(const std::string& id) { return FindFirstById(list, id); }

}  // namespace Quarrow

#include "colony/content/AttributeData.h"
#include "colony/core/TheData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(AttributeData, "AttributeData");

Registry<AttributeData> AttributeData::attribute_list;

// Filled by TheData at scene start, in the colony's order of kinds.
const bool content_kind_added =
    TheData::AddContentKind("AttributeData", &AttributeData::Load, [] { AttributeData::attribute_list.clear(); });

void AttributeData::Load(const std::string& folder) { FillRegistry(attribute_list, folder); }

std::shared_ptr<AttributeData> AttributeData::Get(AttributeType type) {
  for (const auto& a : attribute_list)
    if (a->type == type) return a;
  return nullptr;
}

}  // namespace Quarrow

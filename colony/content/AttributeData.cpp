#include "colony/content/AttributeData.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(AttributeData, "AttributeData");

Registry<AttributeData> AttributeData::attribute_list;

void AttributeData::Load(const std::string& folder) { FillRegistry(attribute_list, folder); }

std::shared_ptr<AttributeData> AttributeData::Get(AttributeType type) {
  for (const auto& a : attribute_list)
    if (a->type == type) return a;
  return nullptr;
}

}  // namespace Quarrow

#pragma once
// What the character forwards to its equipment component: the tools shown in its hands.
#include <memory>

#include "colony/content/GroupData.h"

namespace Quarrow {

class CharacterEquipLink {
 public:
  virtual ~CharacterEquipLink() = default;
  virtual void ShowTool(const std::shared_ptr<GroupData>& tool) = 0;
  virtual void HideTool(const std::shared_ptr<GroupData>& tool) = 0;
  virtual void HideTools() = 0;
};

}  // namespace Quarrow

#pragma once
// What a resource asks of a character before it lets it harvest: whether it carries equipment of a
// group. The character's equipment implements this on the character's object; a character
// without one carries nothing.
namespace Quarrow {

class Character;
class GroupData;

class ToolCarrier {
 public:
  virtual ~ToolCarrier() = default;
  virtual bool HasEquipmentOf(const GroupData& group) const = 0;

  // Whether `character` carries equipment of `group`; false for no character or no carrier.
  static bool Carries(Character* character, const GroupData& group);
};

}  // namespace Quarrow

#pragma once
// A colonist uses a consumable from the colony's global inventory (eats, drinks, treats a wound):
// it plays `anim`, waits half a second and consumes one item of `item_group`, the one that gives
// most of `item_attribute`. No target is needed.
#include <memory>
#include <string>

#include "colony/content/ActionBasic.h"
#include "colony/content/GroupData.h"
#include "colony/content/AttributeTypeNames.h"
#include "colony/state/AttributeType.h"

namespace Quarrow {

class ActionUse : public ActionBasic {
 public:
  static constexpr float kUseSeconds = 0.5f;  // the wait, divided by the colony speed factor

  std::shared_ptr<GroupData> item_group;             // the consumables used
  AttributeType item_attribute = AttributeType::None;  // what the consumable should serve
  std::string anim;                                  // played once

  // A colonist, and the global inventory holds at least one item of `item_group`.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("item_group", &ActionUse::item_group);
    t.Field("item_attribute", &ActionUse::item_attribute);
    t.Field("anim", &ActionUse::anim);
  }
};

}  // namespace Quarrow

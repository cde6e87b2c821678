#pragma once
// A group with a quantity: a cost payable with any items of the group.
#include <memory>

#include "colony/content/GroupData.h"

namespace Quarrow {

struct GroupSet {
  std::shared_ptr<GroupData> group;
  int quantity = 0;

  GroupSet() = default;
  GroupSet(std::shared_ptr<GroupData> group_, int quantity_) : group(std::move(group_)), quantity(quantity_) {}

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    t.Field("group", &GroupSet::group);
    t.Field("quantity", &GroupSet::quantity);
  }
};

}  // namespace Quarrow

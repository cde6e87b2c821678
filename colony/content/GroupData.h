#pragma once
// A tag: items, buildings, colonists and targets carry groups, and costs, bonuses, filters and
// targets refer to them. Groups have no registry; they are referred to by asset path.
#include <memory>
#include <string>

#include "colony/content/CSData.h"

namespace Quarrow {

class GroupData : public CSData {
 public:
  std::string id;
  std::string title;
  std::string icon;  // sprite: content/textures/<icon>.png

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &GroupData::id);
    t.Field("title", &GroupData::title);
    t.Field("icon", &GroupData::icon);
  }
};

using GroupRef = std::shared_ptr<GroupData>;

}  // namespace Quarrow

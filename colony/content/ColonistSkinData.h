#pragma once
// One look of a colonist kind: its object, the looks it grows into, and the names it can bear.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"
#include "engine/core/TemplateRef.h"

namespace Quarrow {

class ColonistSkinData : public CSData {
 public:
  std::string id;  // stored in the colonist's save record
  engine::TemplateRef skin_template;  // the colonist object with this look
  std::vector<std::shared_ptr<ColonistSkinData>> grow_to;
  std::vector<std::string> names;

  // A uniformly random name; "" when there are none.
  std::string GetRandomName() const;
  // A uniformly random name that no living colonist bears (ColonyQueries::IsNameWorn); any name
  // when all are taken.
  std::string GetRandomUniqueName() const;
  std::string GetRandomUniqueName(const std::vector<std::string>& taken) const;

  // Every skin, in load order.
  static Registry<ColonistSkinData> skin_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<ColonistSkinData> Get(const std::string& id);
  static const Registry<ColonistSkinData>& GetAll() { return skin_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &ColonistSkinData::id);
    t.Field("skin_template", &ColonistSkinData::skin_template);
    t.Field("grow_to", &ColonistSkinData::grow_to);
    t.Field("names", &ColonistSkinData::names);
  }
};

}  // namespace Quarrow

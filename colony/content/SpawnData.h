#pragma once
// A generic spawnable object (rocks, crates, wildlife dens), created through spawners.
#include <memory>
#include <string>

#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"
#include "engine/core/TemplateRef.h"

namespace Quarrow {

class SpawnData : public CSData {
 public:
  std::string id;
  std::string title;
  engine::TemplateRef template_;  // "template": the object created

  // Every spawnable, groups included, in load order.
  static Registry<SpawnData> spawn_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<SpawnData> Get(const std::string& id);
  static const Registry<SpawnData>& GetAll() { return spawn_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &SpawnData::id);
    t.Field("title", &SpawnData::title);
    t.Field("template", &SpawnData::template_);
  }
};

}  // namespace Quarrow

#pragma once
// A non-player character kind (traders, visitors); its template is the object created.
#include <memory>
#include <string>

#include "colony/content/CraftData.h"

namespace Quarrow {

class NPCData : public CraftData {
 public:
  // Every NPC kind, in load order.
  static Registry<NPCData> npc_list;
  static void Load(const std::string& folder = "");
  static std::shared_ptr<NPCData> Get(const std::string& id);
  static const Registry<NPCData>& GetAll() { return npc_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
  }
};

}  // namespace Quarrow

#pragma once
// A technology: a crafting definition the player researches once, over game time. Its crafting
// cost is paid when research starts, `craft_duration` is the research time in game hours, and its
// requirements gate it like any craft. Once completed it meets the requirements that name it and
// grants its bonus (`effect`, `value`) to the receivers and targets its groups allow.
#include <memory>
#include <string>
#include <vector>

#include "colony/content/BonusType.h"
#include "colony/content/ContentRegistry.h"
#include "colony/content/CraftData.h"
#include "colony/content/GroupData.h"

namespace Quarrow {

class Selectable;

class TechData : public CraftData {
 public:
  BonusType effect = BonusType::None;  // the bonus granted; None grants nothing usable
  float value = 0;                     // added to that bonus
  // Who benefits: receivers whose Selectable has one of these groups; empty: every receiver.
  std::vector<std::shared_ptr<GroupData>> tech_receiver;
  // What it applies to: targets (objects or definitions) with one of these groups; empty: all.
  std::vector<std::shared_ptr<GroupData>> tech_target;

  // Every loaded technology, in load order.
  static Registry<TechData> tlist;
  static void Load(const std::string& folder);
  static std::shared_ptr<TechData> Get(const std::string& id) { return FindFirstById(tlist, id); }
  static const Registry<TechData>& GetAll() { return tlist; }

  // The group tests of the bonus. Entries that name no group (content that did not resolve) match
  // nothing. A receiver of none passes only an empty `tech_receiver`; a target of none never does.
  bool CanReceive(const Selectable* receiver) const;
  bool CanTarget(const Selectable* target) const;
  bool CanTarget(const CraftData* item) const;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CraftData::Describe(t);
    t.Field("effect", &TechData::effect);
    t.Field("value", &TechData::value);
    t.Field("tech_receiver", &TechData::tech_receiver);
    t.Field("tech_target", &TechData::tech_target);
  }
};

}  // namespace Quarrow

#pragma once
// Builds a construction site: pays its cost from the global inventory when it is not paid yet, then
// adds work with game time and the build bonus until it completes. A site finished on the player's
// order puts the builder to work there at once (gathering at a gathering building, production at a
// factory); finished by a work, the builder just stands. Building earns no experience.
#include <memory>
#include <string>

#include "colony/content/ActionBasic.h"
#include "colony/content/GroupData.h"

namespace Quarrow {

class ActionBuild : public ActionBasic {
 public:
  std::string build_anim = "build";      // held while building
  std::shared_ptr<GroupData> build_tool;  // tool shown while building

  // The target has a Construction that is placed, not completed, and paid or payable now.
  bool CanDoAction(Character* character, Interactable* target) override;
  // An unpaid site the colony cannot pay leaves the character standing at it with the order.
  void StartAction(Character* character, Interactable* target) override;
  void UpdateAction(Character* character, Interactable* target) override;
  void StopAction(Character* character, Interactable* target) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("build_anim", &ActionBuild::build_anim);
    t.Field("build_tool", &ActionBuild::build_tool);
  }
};

}  // namespace Quarrow

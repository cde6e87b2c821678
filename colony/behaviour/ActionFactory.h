#pragma once
// Works at a factory: each frame the worker adds its share of production (game time x the factory
// bonus for the selected recipe) and learns from it. When the factory piles its products in an
// inventory of its own and holds at least a full load for the worker, the worker takes what fits
// to the nearest active storage and comes back; the interrupted factory order resumes afterwards.
#include <string>

#include "colony/content/ActionBasic.h"

namespace Quarrow {

class ActionFactory : public ActionBasic {
 public:
  static constexpr float kStorageDist = 200;  // search radius for a storage

  std::string work_anim = "work";  // held while working

  // The target has a Factory that can produce, and the character an Inventory.
  bool CanDoAction(Character* character, Interactable* target) override;
  void StartAction(Character* character, Interactable* target) override;
  void UpdateAction(Character* character, Interactable* target) override;
  void StopAction(Character* character, Interactable* target) override;

  // Sends the character to store what it carries; it stands when there is no storage in reach or
  // nothing to store.
  void FindReturnTarget(Character* character, Interactable* target);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    ActionBasic::Describe(t);
    t.Field("work_anim", &ActionFactory::work_anim);
  }
};

}  // namespace Quarrow

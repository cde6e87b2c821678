#pragma once
// A building that exploits the natural resource it stands on: a gatherable whose stock, items and
// unit count are those of the nearest resource within `target_dist`, which it hides from selection
// while it stands. Its target is only ever a resource that is not itself a gathering building, so
// two of them side by side never answer through each other. The target is a weak handle: once the
// resource is gone the building stays and yields nothing.
#include <memory>

#include "colony/buildings/Gatherable.h"
#include "engine/core/Ref.h"

namespace Quarrow {

class Buildable;

class GatherBuilding : public Gatherable {
 public:
  float target_dist = 2;  // search radius for the resource under it
  engine::Ref<Buildable> buildable;  // fetched at creation, may be none
  engine::Ref<Gatherable> target;    // the exploited resource

  // Passed to the target; nothing without one.
  void AddValue(int value) override;
  // The target's (0 without a live target).
  int GetValue() const override;
  int GetMaxValue() const override;
  // The target's (none without a live target).
  std::shared_ptr<ItemData> GetHarvestItem() const override;
  std::shared_ptr<ItemData> GetItem() const override;

  Gatherable* GetTarget() const;
  // Its Buildable is in build mode.
  bool IsBuilding() const;

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    Gatherable::Describe(t);
    t.Field("target_dist", &GatherBuilding::target_dist);
  }

 private:
  // Finds the target and, once placed, takes it out of selection.
  void OnBuild();
  Gatherable* LiveTarget() const;
};

}  // namespace Quarrow

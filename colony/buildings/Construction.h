#pragma once
// A building of the colony, from the moment its site is put on a slot until it is gone. Its
// state is its record in the world state (`SaveConstructionData`, under its unique id): a site is
// paid by the first builder from the global inventory, grows with the work builders add (in game
// hours of one unbonused builder, `craft_duration`), shows one stage model per part of the work,
// and completes on the first addition that passes the duration. A completed building may be
// upgraded into another kind on the same spot; a site may be cancelled with a refund of what was
// paid. However a building goes (killed, cancelled, dead, replaced), its slot follows: it is freed
// when the building's Selectable is removed, except for an upgrade, whose new site keeps it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "colony/content/ConstructionData.h"
#include "colony/state/SaveObjectRecords.h"
#include "colony/world/CSObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/TemplateRef.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class Buildable;
class Interactable;
class Selectable;
class UniqueID;
class Workable;

class Construction : public CSObject {
 public:
  std::shared_ptr<ConstructionData> data;  // the kind; authored on the template, set by Create
  engine::Ref<engine::GameObject> built_mesh;                  // the finished model
  std::vector<engine::Ref<engine::GameObject>> building_mesh;  // stage models, first stage first
  std::shared_ptr<engine::AudioClip> built_audio;              // played on completion
  engine::TemplateRef built_fx;                                // spawned on completion, may be empty

  // Every live construction, in creation order; one that is removed leaves at once.
  static engine::PerWorld<std::vector<Construction*>> building_list;

  // ---- a site
  // A fresh, unpaid site where the object stands; it takes the slot there.
  void StartConstruct();
  // Paid, or completed.
  bool HasPaidCost() const;
  // Takes the cost from the global inventory when it holds it and the site is not paid yet.
  void PayBuildCost();
  bool CanPayBuildCost() const;
  // Work on a paid site (ignored for an unpaid or completed one, and for a value that is not a
  // finite number); completes it once the progress is strictly above the duration.
  void AddProgress(float value);
  // Completes at once (once): finished model, one wanted worker when it is a work site, effect,
  // sound, and the slots re-evaluated, since a finished building may allow other kinds.
  void FinishProgress();
  // When the global inventory holds the upgrade's cost: this building goes and an unpaid site of
  // `upgrade` takes its place, position, rotation and slot, its record naming this kind in
  // `upgraded_from`. What this building held in an inventory of its own moves to the global one
  // first. The cost is paid by the first builder. Returns the new site, or none.
  Construction* Upgrade(const std::shared_ptr<ConstructionData>& upgrade);
  // A site only: refunds the cost when it was paid and kills it. An upgrade site brings back a
  // finished building of the kind it replaced (`upgraded_from`), on its spot and slot; any other
  // site frees its slot.
  void CancelConstruct();
  // Frees the slot, forgets the record and kills the object through its Selectable.
  void Kill() override;

  float GetProgress() const;          // build_progress
  float GetProgressDuration() const;  // craft_duration of the kind
  // The stage model the progress calls for (0 to stages - 1), or -1 for the finished model.
  int GetStageIndex() const;
  bool IsCompleted() const;
  bool IsConstructing() const;  // not previewing and not completed
  bool IsBuildMode() const;
  bool IsUnassigned() const;    // no character holds a place at its interactable
  // The object's own components (none when it lacks them).
  Selectable* GetSelectable() const;
  Interactable* GetInteractable() const;
  Buildable* GetBuildable() const;
  // Its record, made (finished and paid) on first access; none without a unique id or once the
  // building is gone.
  std::shared_ptr<SaveConstructionData> SData() const;
  std::shared_ptr<CSData> GetData() const override { return data; }

  // ---- static
  // A new site record (not started) for `data` at `pos`, with `rot` or the template's rotation.
  static Construction* Create(const std::shared_ptr<ConstructionData>& data, const glm::vec3& pos,
                              const glm::quat& rot);
  static Construction* Create(const std::shared_ptr<ConstructionData>& data, const glm::vec3& pos);
  // Re-creation at scene start; none for a kind that is gone or a record of another scene.
  static Construction* Spawn(const std::string& uid, const std::shared_ptr<SaveConstructionData>& record);
  // A preview of `data` at the pointer's floor point, with an id of its own and no record.
  static Construction* CreateBuildMode(const std::shared_ptr<ConstructionData>& data);
  // Completed buildings of the kind `data`, counting those whose kind lists it among its
  // equivalents.
  static int CountConstructions(const ConstructionData* data);
  // The nearest site no one works on, strictly closer than `range`; the earlier one wins a tie.
  static Construction* GetNearestUnassigned(const glm::vec3& pos, float range);
  // The same among the sites that pass `also` (asked only of a site that would be taken).
  static Construction* GetNearestUnassigned(const glm::vec3& pos, float range,
                                            const std::function<bool(const Construction&)>& also);
  static const std::vector<Construction*>& GetAll() { return building_list; }

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSObject::Describe(t);
    t.Field("data", &Construction::data);
    t.Field("built_mesh", &Construction::built_mesh);
    t.Field("building_mesh", &Construction::building_mesh);
    t.Field("built_audio", &Construction::built_audio);
    t.Field("built_fx", &Construction::built_fx);
    t.Method("StartConstruct", &Construction::StartConstruct);
    t.Method("CancelConstruct", &Construction::CancelConstruct);
    t.Method("FinishProgress", &Construction::FinishProgress);
  }

 private:
  // Hides every model, then shows stage `index`, or the finished model for an index out of range.
  void ShowBuildingMesh(int index);
  void UpdateBuildingMesh();
  // What the record asks for: the finished model when built, else the stage of its progress.
  void ShowRecordedState();
  void OnPlaced();
  void CreateCopy();
  // Kills this site and puts a finished building of `before` where it stood.
  Construction* RestoreReplaced(const std::shared_ptr<ConstructionData>& before);
  // Removes this building with its record and makes one of `kind` at its place; `had_slot` says
  // whether this one held its slot (this one's removal leaves it taken). When none can be made,
  // the slot is freed and nullptr returned.
  Construction* ReplaceWith(const std::shared_ptr<ConstructionData>& kind, bool& had_slot);
  void OnSelect();
  void OnUnselect();
  // The Selectable's removal, whatever caused it.
  void OnRemoved();
  // Takes the slot under it and marks that in the record.
  void HoldSlot();
  void ReleaseSlot();
  void LeaveList();
  // Removed for good in this run or an earlier one.
  bool IsGone() const;
  UniqueID* GetUniqueID() const;

  engine::Ref<Selectable> select_;
  engine::Ref<Interactable> interact_;
  engine::Ref<Buildable> buildable_;
  engine::Ref<UniqueID> uid_;
  engine::Ref<Workable> workable_;  // none for a building no colonist works at
  bool gone_ = false;
  bool holds_slot_ = false;  // as the record's isOccupied, kept for after the record is gone
  bool preview_ = false;     // made by CreateBuildMode and not placed yet
};

}  // namespace Quarrow

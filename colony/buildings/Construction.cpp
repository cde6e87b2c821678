/*
 * Runs a building through its whole life, keeping its lasting state in a save record looked up by
 * unique id and only short-lived flags in the object. A new building comes from Create, which
 * writes an unpaid record, and StartConstruct, which takes the slot; paying and added work then
 * lead to FinishProgress. At scene start Spawn rebuilds the object from its record instead. Every
 * way out sets the gone flag, after which SData yields nothing, and frees or hands over the slot
 * held in BuildingManager. Upgrading and cancelling an upgrade both go through ReplaceWith, which
 * swaps one building for another on the same spot.
 */
#include "colony/buildings/Construction.h"

#include <algorithm>
#include <cmath>

#include "colony/buildings/BuildControls.h"
#include "colony/buildings/Buildable.h"
#include "colony/buildings/BuildingManager.h"
#include "colony/buildings/BuildingPanels.h"
#include "colony/buildings/Workable.h"
#include "colony/content/ColonyQueries.h"
#include "colony/content/ItemData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/SceneNav.h"
#include "colony/core/TheAudio.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Construction, "Construction");

engine::PerWorld<std::vector<Construction*>> Construction::building_list;

QUARROW_COLONY_KIND(Construction) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveConstructionData>(
      "buildings", StartOrder::kBuildings, [](SaveData& save) { return &save.buildings; },
      [](const std::string& uid, const std::shared_ptr<SaveConstructionData>& record) -> engine::GameObject* {
        Construction* building = Construction::Spawn(uid, record);
        return building ? &building->gameObject() : nullptr;
      }));
  ColonyKinds::AddDefaultCreator<ConstructionData>([](const std::shared_ptr<CSData>& data, const glm::vec3& pos,
                                                      const std::optional<glm::quat>& rot) -> engine::GameObject* {
    // The cast is unchecked, so this creator must only be handed data that really is a
    // ConstructionData. Without a rotation the two-argument Create keeps the one the template has.
    auto type = std::static_pointer_cast<ConstructionData>(data);
    Construction* made = rot ? Construction::Create(type, pos, *rot) : Construction::Create(type, pos);
    return made ? &made->gameObject() : nullptr;
  });
  // What requirements and build limits count.
  ColonyQueries::AddDefault([](ColonyQueries& q) {
    q.count_buildings = [](const ConstructionData& kind) { return Construction::CountConstructions(&kind); };
  });
}

namespace {


// A template may lack the construction or its id; both are added so every building has a record.
Construction* Prepare(engine::GameObject& object, const std::shared_ptr<ConstructionData>& data,
                      const std::string& uid) {
  // The kind and id are set here, after the object exists, so code that needs either of them must
  // run after Prepare. An existing component is reused, never doubled.
  Construction* building = object.GetComponent<Construction>();
  if (!building) building = object.AddComponent<Construction>();
  building->data = data;
  UniqueID* id = object.GetComponent<UniqueID>();
  if (!id) id = object.AddComponent<UniqueID>();
  // Registered, so the rest of this run finds it by id; a template's authored id is dropped.
  id->SetUID(uid);
  return building;
}

// A null kind is refused silently, while a kind with an empty template is also logged, since that
// is a content mistake someone can correct.
bool HasTemplate(const std::shared_ptr<ConstructionData>& data) {
  if (!data) return false;
  if (data->template_.empty()) {
    engine::Log::Warning("Construction " + data->id + " has no template to create");
    return false;
  }
  return true;
}

}  // namespace

// ---- life

void Construction::OnCreate() {
  CSObject::OnCreate();
  building_list.push_back(this);
  select_.Reset(GetComponent<Selectable>());
  interact_.Reset(GetComponent<Interactable>());
  buildable_.Reset(GetComponent<Buildable>());
  uid_.Reset(GetComponent<UniqueID>());
  workable_.Reset(GetComponent<Workable>());
  // Placing a preview arrives here through the Buildable. An object without one never runs
  // OnPlaced, and its creator has to call StartConstruct itself.
  if (Buildable* buildable = buildable_.get()) buildable->onBuild.Add([this] { OnPlaced(); }, this);
  if (Selectable* select = select_.get()) {
    select->onSelect.Add([this] { OnSelect(); }, this);
    select->onUnselect.Add([this] { OnUnselect(); }, this);
    // Every removal for good (killed, cancelled, dead, replaced) comes through here.
    select->onRemove.Add([this] { OnRemoved(); }, this);
  }
}

void Construction::OnFirstFrame() {
  // A preview neither gets a record nor takes a slot until it is placed.
  if (preview_) return;
  std::shared_ptr<SaveConstructionData> record = SData();
  if (!record) return;
  // SData has just made the record if both hold. Make fills in the id and sets spawned straight
  // away, so a new site skips this branch and is not mistaken for a finished building.
  if (record->id.empty() && !record->spawned) {
    // The first record of a building placed by the scene's author: finished and paid, and
    // standing on the slot at its place when there is one.
    record->id = data ? data->id : std::string();
    record->scene = SceneNav::GetCurrentScene();
    record->pos = Vector3Data(transform().position());
    record->rot = QuaternionData(transform().rotation());
    const BuildingManager* manager = BuildingManager::Get();
    // This only asks whether a slot is there; HoldSlot below does the taking. Without a manager or
    // a slot the building stands freely and holds nothing.
    record->isOccupied = manager && manager->HasSlotAt(data.get(), transform().position());
  }
  // The slot under it follows its record.
  if (record->isOccupied) HoldSlot();
}

void Construction::OnRemove() {
  LeaveList();
  CSObject::OnRemove();
}

// Erasing a pointer that is no longer in the list does nothing, so Kill, OnRemoved and OnRemove
// can each call this for the same building. The list holds raw pointers, so none may stay behind
// once its object goes.
void Construction::LeaveList() { std::erase(building_list.value(), this); }

void Construction::OnRemoved() {
  // Set first, so that SData returns nothing while ReleaseSlot runs and no record is looked up or
  // made for a removed building.
  gone_ = true;
  LeaveList();
  ReleaseSlot();
}

// Three signs are checked because each can be the first to show: the own flag, the Selectable's
// mark, and the save's list of removed ids. SData calls this, so it must never call SData itself.
bool Construction::IsGone() const {
  if (gone_) return true;
  if (const Selectable* select = select_.get(); select && select->removed) return true;
  const UniqueID* id = GetUniqueID();
  const SaveData* save = SaveData::Get();
  return id && save && !id->uid.empty() && save->IsObjectRemoved(id->uid);
}

// The cached reference is empty when the component was added after OnCreate ran, as Prepare may
// do, so the object is then searched again. The other getters below work the same way.
UniqueID* Construction::GetUniqueID() const { return uid_ ? uid_.get() : GetComponent<UniqueID>(); }

// Asking can change the save: for anything but a preview, GetBuilding makes a missing record.
// Callers must handle null, which they get for a gone building, an empty id, no save, or a preview
// without a record.
std::shared_ptr<SaveConstructionData> Construction::SData() const {
  if (IsGone()) return nullptr;
  const UniqueID* id = GetUniqueID();
  SaveData* save = SaveData::Get();
  if (!id || id->uid.empty() || !save) return nullptr;
  if (preview_) {
    // A preview has no record until it is placed; asking must not make one.
    const std::shared_ptr<SaveConstructionData>* found = save->buildings.Find(id->uid);
    return found ? *found : nullptr;
  }
  return save->GetBuilding(id->uid);
}

Selectable* Construction::GetSelectable() const { return select_ ? select_.get() : GetComponent<Selectable>(); }
Interactable* Construction::GetInteractable() const {
  return interact_ ? interact_.get() : GetComponent<Interactable>();
}
Buildable* Construction::GetBuildable() const { return buildable_ ? buildable_.get() : GetComponent<Buildable>(); }

// ---- slot

void Construction::HoldSlot() {
  // The fact is kept twice: the record's mark lets Spawn take the slot again after a load, and
  // holds_slot_ still answers once the record is gone. Setting both again is harmless, which
  // matters because Spawn and OnFirstFrame may both call this.
  if (std::shared_ptr<SaveConstructionData> record = SData()) record->isOccupied = true;
  holds_slot_ = true;
  if (BuildingManager* manager = BuildingManager::Get())
    manager->SetSlotOccupied(data.get(), transform().position(), true);
}

void Construction::ReleaseSlot() {
  // Freeing clears the whole place, so only the holder may do it. A building that was already
  // released or has passed its slot on must stop here, or it would free the place under its
  // successor.
  if (!holds_slot_) return;
  holds_slot_ = false;
  if (std::shared_ptr<SaveConstructionData> record = SData()) record->isOccupied = false;
  if (BuildingManager* manager = BuildingManager::Get())
    manager->SetSlotOccupied(data.get(), transform().position(), false);
}

// ---- site

void Construction::StartConstruct() {
  if (IsGone()) return;
  // Cleared before SData is asked, since a preview's lookup would not make the record that is
  // filled in below.
  preview_ = false;
  const glm::vec3 pos = transform().position();
  engine::Log::Info("StartConstruct called at position: " + Vector3Data(pos).ToString());
  if (std::shared_ptr<SaveConstructionData> record = SData()) {
    record->id = data ? data->id : std::string();
    record->scene = SceneNav::GetCurrentScene();
    record->pos = Vector3Data(pos);
    record->rot = QuaternionData(transform().rotation());
    // A record made on first access counts as finished and paid, so these fields must all be
    // written to turn it into a site. Calling this on a building under way also resets its work to
    // 0.
    record->paid = false;
    record->spawned = true;
    record->built = false;
    record->build_progress = 0;
  }
  // With no stage models index 0 is out of range, and the finished model shows from the start.
  ShowBuildingMesh(0);
  HoldSlot();
}

bool Construction::HasPaidCost() const {
  std::shared_ptr<SaveConstructionData> record = SData();
  // A building without a record counts as paid, in line with IsCompleted treating it as finished.
  return !record || record->paid || record->built;
}

bool Construction::CanPayBuildCost() const {
  const Inventory* global = Inventory::GetGlobal();
  return global && data && global->HasCraftCost(data.get(), 1);
}

void Construction::PayBuildCost() {
  std::shared_ptr<SaveConstructionData> record = SData();
  // The paid mark makes a second call harmless, so several builders may try. If the stock is short
  // nothing is taken and the site stays unpaid, to be tried again later.
  if (!record || record->paid || record->built || !CanPayBuildCost()) return;
  Inventory::GetGlobal()->PayCraftCost(data.get(), 1);
  record->paid = true;
}

float Construction::GetProgress() const {
  std::shared_ptr<SaveConstructionData> record = SData();
  // A file may hold anything; what is not a number counts as no work.
  return record && std::isfinite(record->build_progress) ? record->build_progress : 0.0f;
}

float Construction::GetProgressDuration() const { return data ? data->craft_duration : 0.0f; }

void Construction::AddProgress(float value) {
  // An unpaid site drops the work rather than saving it up, so PayBuildCost has to come first.
  if (!std::isfinite(value) || IsCompleted() || !HasPaidCost()) return;
  std::shared_ptr<SaveConstructionData> record = SData();
  if (!record) return;
  // Starting from GetProgress, not the raw field, turns a stored value that is not a finite number
  // into 0 instead of carrying it on.
  record->build_progress = GetProgress() + value;
  UpdateBuildingMesh();
  // Reaching the duration is not enough. With a duration of 8 and progress 6, adding 2 gives 8 and
  // the site stays open; the next positive addition completes it.
  if (record->build_progress > GetProgressDuration()) FinishProgress();
}

void Construction::FinishProgress() {
  std::shared_ptr<SaveConstructionData> record = SData();
  // The built mark lets the completion steps run only once. It is set before the rest because
  // IsCompleted reads it, and the slot update at the end must already count this building.
  if (!record || record->built) return;
  record->built = true;
  // Finishing an unpaid site directly takes nothing from the inventory; it is simply marked as
  // paid.
  record->paid = true;
  ShowBuildingMesh(-1);
  // A finished work site asks for its first worker by itself.
  if (Workable* work = workable_ ? workable_.get() : GetComponent<Workable>()) work->SetWorkerAmount(1);
  engine::World& world = gameObject().world();
  const glm::vec3 pos = transform().position();
  if (!built_fx.empty()) world.Instantiate(built_fx, pos, glm::quat(1, 0, 0, 0));
  if (TheAudio* audio = TheAudio::Get(); audio && built_audio)
    audio->PlaySFX3D("build", built_audio, pos, 0.5f, 10, 40, false);
  // Kinds that needed this building may now show their markers.
  if (BuildingManager* manager = BuildingManager::Get()) manager->UpdateSlotAvailability();
}

// ---- models

int Construction::GetStageIndex() const {
  const int stages = static_cast<int>(building_mesh.size());
  if (IsCompleted() || stages == 0) return -1;
  const float duration = GetProgressDuration();
  // Written as a negation so that a duration that is not a number is caught too, along with zero,
  // before it is used as a divisor.
  if (!(duration > 0.001f)) return 0;
  // Clamped before the conversion: a huge progress must not overflow the int.
  const float index = std::floor(GetProgress() * static_cast<float>(stages) / duration);
  return static_cast<int>(std::clamp(index, 0.0f, static_cast<float>(stages - 1)));
}

void Construction::ShowBuildingMesh(int index) {
  // Everything is hidden before one model is shown, so the order matters when the finished model
  // is also used as a stage.
  if (engine::GameObject* built = built_mesh.get()) built->SetActive(false);
  for (const engine::Ref<engine::GameObject>& stage : building_mesh)
    if (engine::GameObject* s = stage.get()) s->SetActive(false);
  if (index >= 0 && index < static_cast<int>(building_mesh.size())) {
    if (engine::GameObject* s = building_mesh[static_cast<size_t>(index)].get()) s->SetActive(true);
  } else if (engine::GameObject* built = built_mesh.get()) {
    built->SetActive(true);
  }
}

void Construction::UpdateBuildingMesh() {
  // Without stages or a usable duration the model chosen by StartConstruct stays as it is.
  if (IsCompleted() || building_mesh.empty() || !(GetProgressDuration() > 0.001f)) return;
  ShowBuildingMesh(GetStageIndex());
}

void Construction::ShowRecordedState() { ShowBuildingMesh(GetStageIndex()); }

// ---- state

bool Construction::IsCompleted() const {
  // Tested first, because a preview has no record and would otherwise pass for a finished building
  // below.
  if (preview_) return false;
  std::shared_ptr<SaveConstructionData> record = SData();
  // Without a record (no id) it is what its scene shows: a finished building.
  return record ? record->built : !IsGone();
}

bool Construction::IsBuildMode() const {
  const Buildable* buildable = GetBuildable();
  return buildable && buildable->IsBuilding();
}

// This is also true for a gone building, since IsCompleted is false for it, so callers that may
// meet one must test IsGone as well.
bool Construction::IsConstructing() const { return !IsBuildMode() && !IsCompleted(); }

bool Construction::IsUnassigned() const {
  const Interactable* interact = GetInteractable();
  return !interact || interact->GetClaims().empty();
}

// ---- upgrade, cancel, kill

namespace {

// An inventory of the building's own (a factory's products) would be left under an id nothing
// will use again: its contents go to the colony's stock.
void MoveOwnStockToGlobal(engine::GameObject& object) {
  SaveData* save = SaveData::Get();
  if (!save) return;
  for (Inventory* own : object.GetComponents<Inventory>()) {
    const std::string uid = own->UID();
    // The global inventory must be skipped: its items would be added to the very collection being
    // walked, and then cleared.
    if (uid == SaveData::kGlobalInventory) continue;
    const std::shared_ptr<InventoryData>* map = save->inventories.Find(uid);
    if (!map || !*map || (*map)->items.empty()) continue;
    std::shared_ptr<InventoryData> global = save->GetGlobalInventory();
    for (const auto& [item, quantity] : (*map)->items) global->AddItem(item, quantity);
    (*map)->items = {};
    own->onInventoryChanged.Invoke();
    if (Inventory* stock = Inventory::GetGlobal()) stock->onInventoryChanged.Invoke();
  }
}

}  // namespace

Construction* Construction::Upgrade(const std::shared_ptr<ConstructionData>& upgrade) {
  // Everything that can be checked is checked before the old building is touched. The cost is only
  // looked for here, not taken, and the building's own stock does not count towards it because it
  // is moved afterwards.
  if (IsGone() || !HasTemplate(upgrade)) return nullptr;
  const Inventory* global = Inventory::GetGlobal();
  if (!global || !global->HasCraftCost(upgrade.get(), 1)) return nullptr;
  // Copied now, while this building is still in place; CancelConstruct later uses it to find the
  // kind to bring back.
  const std::string from = data ? data->id : std::string();
  MoveOwnStockToGlobal(gameObject());
  bool had_slot = false;
  Construction* next = ReplaceWith(upgrade, had_slot);
  if (!next) return nullptr;
  // This also takes the slot for the new site, which is why had_slot is not needed here.
  next->StartConstruct();
  if (std::shared_ptr<SaveConstructionData> record = next->SData()) record->upgraded_from = from;
  return next;
}

void Construction::CancelConstruct() {
  if (IsGone() || IsCompleted()) return;
  std::shared_ptr<SaveConstructionData> record = SData();
  if (record && record->paid) {
    if (Inventory* global = Inventory::GetGlobal(); global && data) global->RefundCraftCost(data.get(), 1);
    // Cleared with the refund, so the same payment cannot be given back twice.
    record->paid = false;
  }
  // An upgrade site gives the spot back to the building it replaced.
  std::shared_ptr<ConstructionData> before = record ? ConstructionData::Get(record->upgraded_from) : nullptr;
  // A former kind that can no longer be created is treated as none, and the site is cancelled like
  // any other.
  if (before && before->template_.empty()) before = nullptr;
  if (before) {
    RestoreReplaced(before);
    return;
  }
  // Frees the place even if this site does not hold it. Markers do not change here; they are
  // updated when Kill releases a held slot.
  if (BuildingManager* manager = BuildingManager::Get()) manager->ReleasePosition(transform().position());
  Kill();
}

Construction* Construction::ReplaceWith(const std::shared_ptr<ConstructionData>& kind, bool& had_slot) {
  // Position and rotation are copied because the new building is made only after this one has been
  // removed.
  const glm::vec3 pos = transform().position();
  const glm::quat rot = transform().rotation();
  had_slot = holds_slot_;
  // The slot passes to what comes in its place: this building's removal must not free it.
  holds_slot_ = false;
  if (const UniqueID* id = GetUniqueID(); id && !id->uid.empty())
    if (SaveData* save = SaveData::Get()) save->RemoveBuilding(id->uid);
  // Removing through the Selectable runs OnRemoved, which finds holds_slot_ already false and
  // leaves the place taken. The lines after this still use members, so the object must outlive the
  // call.
  if (Selectable* select = GetSelectable())
    select->Remove(0);
  else
    gameObject().world().Destroy(&gameObject());
  // Repeated for an object without a Selectable, where OnRemoved does not run. It has to be done
  // before Create, so the old building is no longer counted.
  gone_ = true;
  LeaveList();
  Construction* next = Create(kind, pos, rot);
  // Nothing took over the place, so it is freed here; this building can no longer do it, as its
  // own flag is cleared.
  if (!next && had_slot)
    if (BuildingManager* manager = BuildingManager::Get()) manager->SetSlotOccupied(data.get(), pos, false);
  return next;
}

Construction* Construction::RestoreReplaced(const std::shared_ptr<ConstructionData>& before) {
  bool had_slot = false;
  Construction* back = ReplaceWith(before, had_slot);
  if (!back) return nullptr;
  // Create wrote an unpaid, unbuilt record, so both marks are turned round before the model and
  // slot are set.
  if (std::shared_ptr<SaveConstructionData> record = back->SData()) {
    record->built = true;
    record->paid = true;
  }
  back->ShowBuildingMesh(-1);
  // Finished again, as it was: a work site wants its worker, with no completion effect or sound.
  if (Workable* work = back->GetComponent<Workable>()) work->SetWorkerAmount(1);
  // Comes after the built mark, so the marker update that goes with taking the slot already counts
  // this building as finished.
  if (had_slot) back->HoldSlot();
  return back;
}

void Construction::Kill() {
  if (IsGone()) return;
  if (const UniqueID* id = GetUniqueID(); id && !id->uid.empty())
    if (SaveData* save = SaveData::Get()) save->RemoveBuilding(id->uid);
  // Gone before the slots are looked at again, so it no longer counts for what they allow.
  gone_ = true;
  LeaveList();
  ReleaseSlot();
  // The base class comes last. If it leads back into OnRemoved, the slot is already released and
  // the list entry gone, so nothing is freed twice.
  CSObject::Kill();
}

// ---- selection and placement

void Construction::OnSelect() {
  // With two buildings selected neither shows its upgrades, and a site or a kind without upgrades
  // never does.
  if (!IsCompleted() || Selectable::GetSelectionCount() != 1 || !data || data->upgrades.empty()) return;
  if (BuildingPanels* panels = BuildingPanels::Find(gameObject().world())) panels->ShowUpgrades(*this);
}

void Construction::OnUnselect() {
  if (BuildingPanels* panels = BuildingPanels::Find(gameObject().world())) panels->HideUpgrades();
}

void Construction::OnPlaced() {
  StartConstruct();
  const BuildControls* controls = BuildControls::Find(gameObject().world());
  // Holding shift leaves a new preview in hand after each placement, so a row of the same kind can
  // be placed.
  if (controls && controls->IsShiftHold()) CreateCopy();
}

void Construction::CreateCopy() {
  Construction* copy = CreateBuildMode(data);
  if (!copy) return;
  // CreateBuildMode puts the preview at the pointer without rotation; the copy takes over the
  // placed building's position and rotation instead.
  copy->transform().SetPosition(transform().position());
  copy->transform().SetRotation(transform().rotation());
}

// ---- static

namespace {

Construction* Make(const std::shared_ptr<ConstructionData>& data, const glm::vec3& pos,
                   const std::optional<glm::quat>& rot) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !HasTemplate(data)) return nullptr;
  engine::GameObject* object =
      rot ? world->Instantiate(data->template_, pos, *rot) : world->Instantiate(data->template_, pos);
  if (!object) return nullptr;
  Construction* building = Prepare(*object, data, UniqueID::NewRuntimeID());
  // Written at once, before the first frame can take an empty record for a building placed by the
  // author. The slot is not taken here; the caller does that through StartConstruct or HoldSlot.
  if (std::shared_ptr<SaveConstructionData> record = building->SData()) {
    record->id = data->id;
    record->scene = SceneNav::GetCurrentScene();
    record->pos = Vector3Data(pos);
    // Read from the object, not from `rot`, which is empty when the template's own rotation is
    // used.
    record->rot = QuaternionData(object->transform().rotation());
    record->spawned = true;
    record->built = false;
    record->paid = false;
  }
  return building;
}

}  // namespace

Construction* Construction::Create(const std::shared_ptr<ConstructionData>& data, const glm::vec3& pos,
                                   const glm::quat& rot) {
  return Make(data, pos, rot);
}

Construction* Construction::Create(const std::shared_ptr<ConstructionData>& data, const glm::vec3& pos) {
  return Make(data, pos, std::nullopt);
}

Construction* Construction::Spawn(const std::string& uid, const std::shared_ptr<SaveConstructionData>& record) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !record) return nullptr;
  std::shared_ptr<ConstructionData> type = ConstructionData::Get(record->id);
  // A refused record is left unchanged, so a building of another scene can still be made when that
  // scene runs.
  if (!type || record->scene != SceneNav::GetCurrentScene() || !HasTemplate(type)) return nullptr;
  engine::GameObject* object = world->Instantiate(type->template_, record->pos.ToVector(), record->rot.ToRotation());
  if (!object) return nullptr;
  // The record names the kind, whatever the template was authored with.
  Construction* building = Prepare(*object, type, uid);
  building->ShowRecordedState();
  if (record->isOccupied) building->HoldSlot();
  return building;
}

Construction* Construction::CreateBuildMode(const std::shared_ptr<ConstructionData>& data) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world || !HasTemplate(data)) return nullptr;
  const BuildControls* controls = BuildControls::Find(*world);
  const glm::vec3 pos = controls ? controls->GetFloorPosition().value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
  engine::GameObject* object = world->Instantiate(data->template_, pos, glm::quat(1, 0, 0, 0));
  if (!object) return nullptr;
  Construction* preview = Prepare(*object, data, UniqueID::NewRuntimeID());
  // Set before anything asks for the record, since SData would otherwise make one for the new id.
  preview->preview_ = true;
  return preview;
}

int Construction::CountConstructions(const ConstructionData* data) {
  if (!data) return 0;
  int count = 0;
  for (const Construction* building : building_list) {
    const ConstructionData* kind = building->data.get();
    if (!kind || building->IsGone() || !building->IsCompleted()) continue;
    // Equivalents work one way: if B lists A, a finished B counts for A, but a finished A does not
    // count for B unless A lists it. A building adds at most 1, even when both tests match.
    const bool counts = kind == data || std::any_of(kind->equivalents.begin(), kind->equivalents.end(),
                                                    [data](const auto& e) { return e.get() == data; });
    if (counts) ++count;
  }
  return count;
}

Construction* Construction::GetNearestUnassigned(const glm::vec3& pos, float range) {
  return GetNearestUnassigned(pos, range, {});
}

Construction* Construction::GetNearestUnassigned(const glm::vec3& pos, float range,
                                                 const std::function<bool(const Construction&)>& also) {
  Construction* best = nullptr;
  // Starting at the range itself makes the limit strict. With range 10 and sites at 10, 6 and 6,
  // the first is passed over, the second taken, and the third loses because 6 is not below 6.
  float best_dist = range;
  for (Construction* building : building_list) {
    // Both tests are needed, because IsConstructing is true for a gone building and for a preview
    // whose Buildable is missing.
    if (building->preview_ || building->IsGone()) continue;
    if (!building->IsConstructing() || !building->IsUnassigned()) continue;
    const float d = glm::distance(building->transform().position(), pos);
    if (d < best_dist && (!also || also(*building))) {
      best = building;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace Quarrow

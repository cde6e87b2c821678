/*
 * Runs a circular work area and answers what can be gathered or attacked inside it. A zone comes
 * from Create, from CreateBuildMode as a preview that lasts once its Buildable reports it built,
 * or from a save record through Spawn. About once a second Refresh caches what lies inside as weak
 * handles; the counts and the searches within a zone read those caches instead of the world. The
 * UniqueID links the zone to its record and stored priority, and preview_uid_ marks a record that
 * must leave the world state unless the zone is placed.
 */
#include "colony/buildings/Zone.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "colony/buildings/BuildControls.h"
#include "colony/buildings/Buildable.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Workable.h"
#include "colony/combat/Destructible.h"
#include "colony/core/AssetData.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/SceneNav.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/state/SaveData.h"
#include "colony/world/Interactable.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Zone, "Zone");

engine::PerWorld<std::vector<Zone*>> Zone::zone_list;

QUARROW_COLONY_KIND(Zone) {
  ColonyKinds::AddDefault(ColonyKinds::Respawn<SaveZoneData>(
      "zones", StartOrder::kZones, [](SaveData& save) { return &save.zones; },
      [](const std::string& uid, const std::shared_ptr<SaveZoneData>& record) -> engine::GameObject* {
        Zone* zone = Zone::Spawn(uid, record);
        // Spawn declines a record of another scene, and that null is passed on, so such a record
        // produces no object.
        return zone ? &zone->gameObject() : nullptr;
      }));
}

namespace {

constexpr SubValue<std::string> kPriority{"priority"};  // the item's id, "" for none
constexpr float kRefreshInterval = 1.0f;

// A candidate another character may still come to.
bool HasRoom(const Interactable* interact) { return !interact || !interact->IsInteractFull(); }

// The caches can be up to a refresh old, so a handle may be empty and `accept` judges the
// candidate's present state. A candidate whose Interactable is full is passed over in favour of a
// farther one; one without an Interactable has room.
template <class T, class Accept>
T* NearestOf(const std::vector<engine::Ref<T>>& list, const glm::vec3& pos, float range, Accept accept) {
  T* best = nullptr;
  float best_dist = range;
  for (const engine::Ref<T>& ref : list) {
    T* candidate = ref.get();
    if (!candidate || !accept(*candidate) || !HasRoom(candidate->GetInteractable())) continue;
    const float d = glm::distance(candidate->transform().position(), pos);
    if (d < best_dist) {
      best = candidate;
      best_dist = d;
    }
  }
  return best;
}

template <class T>
std::vector<T*> Live(const std::vector<engine::Ref<T>>& list) {
  std::vector<T*> out;
  for (const engine::Ref<T>& ref : list)
    if (T* member = ref.get()) out.push_back(member);
  return out;
}

// Serves both as the filter when the cache is filled and as the recheck when it is read, so a
// target that died in between drops out at once.
bool IsHostileTarget(const Destructible& d) { return !d.IsDead() && d.CanBeAttacked() && !d.IsAlly(); }

// The template at `pos` with its own rotation, placed before its creation steps run.
engine::GameObject* InstantiateAt(engine::World& world, const engine::TemplateRef& tmpl, const glm::vec3& pos) {
  engine::GameObject* holder = world.CreateObject("Zone holder");
  // An object under an inactive parent is not active in the hierarchy, which holds its creation
  // steps back until SetParent(nullptr); the position must be set before that call.
  holder->SetActive(false);
  engine::GameObject* object = world.Instantiate(tmpl, holder);
  if (object) {
    object->transform().SetPosition(pos);
    object->SetParent(nullptr);
  }
  world.DestroyImmediate(holder);
  return object;
}

// The zone template at `pos` under `uid`; none (logged) without a template or a Zone on it.
Zone* MakeZone(const glm::vec3& pos, float size, const std::string& uid) {
  engine::World* world = engine::World::CurrentOrNull();
  const AssetData* assets = AssetData::Get();
  if (!world || !assets || assets->zone_template.empty()) {
    engine::Log::Warning("No zone template to create a zone from");
    return nullptr;
  }
  engine::GameObject* object = InstantiateAt(*world, assets->zone_template, pos);
  if (!object) return nullptr;
  Zone* zone = object->GetComponent<Zone>();
  if (!zone) {
    engine::Log::Warning("The zone template has no Zone");
    world->Destroy(object);
    return nullptr;
  }
  UniqueID* id = object->GetComponent<UniqueID>();
  // Zone's OnCreate has run by now, so its cached `uid` misses an id added here and GetUniqueID
  // falls back to GetComponent. The uid must be set before OnFirstFrame, which loads the priority
  // under it.
  if (!id) id = object->AddComponent<UniqueID>();
  id->SetUID(uid);
  zone->zone_size = size;
  return zone;
}

}  // namespace

// ---- life

void Zone::OnCreate() {
  zone_list.push_back(this);
  select.Reset(GetComponent<Selectable>());
  interact.Reset(GetComponent<Interactable>());
  buildable.Reset(GetComponent<Buildable>());
  workable.Reset(GetComponent<Workable>());
  uid.Reset(GetComponent<UniqueID>());
  if (Buildable* b = buildable.get()) b->onBuild.Add([this] { OnPlaced(); }, this);
  if (Selectable* s = select.get()) s->onRemove.Add([this] { ClearOutlines(); }, this);
  // The record of an unplaced preview is taken out just before a save, so saving while the player
  // is still placing leaves no such zone in it.
  if (TheGame* game = TheGame::Get())
    game->beforeSave.Add([this](const std::string&) { ForgetPreviewRecord(); }, this);
}

void Zone::OnFirstFrame() {
  // No stored value leaves priority_item as it is, while a stored empty id clears it. Refresh
  // comes after, so a restored priority that nothing in the zone answers is dropped in the same
  // frame.
  if (const std::optional<std::string> item_id = kPriority.Load(GetUniqueID()))
    SetPriority(item_id->empty() ? nullptr : ItemData::Get(*item_id));
  Refresh();
}

void Zone::OnRemove() {
  ClearOutlines();
  std::erase(zone_list.value(), this);
  // A preview that was never placed must not stay in the world state: nothing would ever remove
  // its record again, and every later save would carry it.
  ForgetPreviewRecord();
}

void Zone::ForgetPreviewRecord() {
  // Empty for zones that are not previews, whose records stay. For a preview the uid is kept after
  // the removal, so each later save and the final OnRemove repeat it until OnPlaced clears the
  // uid.
  if (preview_uid_.empty()) return;
  if (SaveData* save = SaveData::Get()) save->RemoveZone(preview_uid_);
}

void Zone::OnUpdate() {
  const bool build_mode = IsBuildMode();
  const bool shown = build_mode || (select && select->IsSelected());
  if (engine::GameObject* circle = zone_circle.get(); circle && circle->activeSelf() != shown)
    circle->SetActive(shown);
  const float dt = engine::Time::deltaTime();
  if (build_mode) {
    const BuildControls* controls = BuildControls::Find(gameObject().world());
    const float scroll = controls ? controls->GetScrollValue() : 0.0f;
    // A positive scroll shrinks the zone: with size_max 10, dt 0.02 and scroll 1 the size falls by
    // 0.4. std::clamp would let a NaN through, so a result that is not finite keeps the old size.
    const float next = zone_size - dt * size_max * scroll * 2.0f;
    zone_size = std::clamp(std::isfinite(next) ? next : zone_size, size_min, size_max);
    ScaleCircle();
  }
  // The set is rebuilt every frame, since objects may move and the circle may be resized. Clearing
  // first also turns the outlines off once the zone is no longer shown.
  ClearOutlines();
  if (shown)
    for (Selectable* s : Selectable::GetAll())
      if (IsInsideZone(s->transform().position())) {
        active_in_zone.emplace_back(s);
        s->SetOutline(true);
      }
  const TheGame* game = TheGame::Get();
  // The circle, resizing and outlines above go on during a pause; the refresh timer stops.
  if (game && game->IsPaused()) return;
  update_timer += dt;
  if (update_timer > kRefreshInterval) {
    // Restarting at 0 drops the excess: frames of 0.4 s reach 1.2 and refresh on every third one.
    update_timer = 0;
    Refresh();
  }
}

void Zone::ClearOutlines() {
  for (const engine::Ref<Selectable>& ref : active_in_zone)
    if (Selectable* s = ref.get()) s->SetOutline(false);
  active_in_zone.clear();
}

void Zone::ScaleCircle() {
  if (engine::GameObject* circle = zone_circle.get()) circle->transform().SetLocalScale({zone_size, 1.0f, zone_size});
}

bool Zone::IsBuildMode() const {
  const Buildable* b = buildable.get();
  return b && b->IsBuilding();
}

UniqueID* Zone::GetUniqueID() const { return uid ? uid.get() : GetComponent<UniqueID>(); }
Selectable* Zone::GetSelectable() const { return select ? select.get() : GetComponent<Selectable>(); }
Interactable* Zone::GetInteractable() const { return interact ? interact.get() : GetComponent<Interactable>(); }
Workable* Zone::GetWorkable() const { return workable ? workable.get() : GetComponent<Workable>(); }

std::shared_ptr<SaveZoneData> Zone::SData() const {
  const UniqueID* id = GetUniqueID();
  SaveData* save = SaveData::Get();
  if (!id || !id->HasUID() || !save) return nullptr;
  return save->GetZone(id->uid);
}

// ---- what is inside

bool Zone::IsInsideZone(const glm::vec3& pos) const {
  const glm::vec3 centre = transform().position();
  // Height is ignored and the edge counts as outside: with zone_size 5, an offset of 3 in x and 4
  // in z gives exactly 5 and fails, whatever y is.
  const float dx = pos.x - centre.x, dz = pos.z - centre.z;
  return std::sqrt(dx * dx + dz * dz) < zone_size;
}

void Zone::Refresh() {
  gatherables_in_zone.clear();
  for (Gatherable* g : Gatherable::GetAll())
    if (g->IsAlive() && IsInsideZone(g->transform().position())) gatherables_in_zone.emplace_back(g);
  destructibles_in_zone.clear();
  for (Destructible* d : Destructible::GetAll())
    if (IsHostileTarget(*d) && IsInsideZone(d->transform().position())) destructibles_in_zone.emplace_back(d);
  items_in_zone.clear();
  for (Item* item : Item::GetAll())
    if (IsInsideZone(item->transform().position())) items_in_zone.emplace_back(item);

  // A priority that no gatherable or item here answers would make both of their searches come back
  // empty, so it is cleared, in the world state too. Destructibles do not count as an answer,
  // since their search ignores the priority.
  if (!priority_item) return;
  const ItemData* wanted = priority_item.get();
  const bool answered =
      std::any_of(gatherables_in_zone.begin(), gatherables_in_zone.end(),
                  [wanted](const engine::Ref<Gatherable>& g) { return g && g->item.get() == wanted; }) ||
      std::any_of(items_in_zone.begin(), items_in_zone.end(),
                  [wanted](const engine::Ref<Item>& i) { return i && i->data.get() == wanted; });
  if (!answered) SetPriority(nullptr);
}

void Zone::SetPriority(const std::shared_ptr<ItemData>& item) {
  priority_item = item;
  kPriority.Store(GetUniqueID(), item ? item->id : std::string());
}

bool Zone::CanBeGathered() const {
  // The counts ignore the priority and whether candidates have room, so true here does not promise
  // that a nearest search finds something.
  return CountGatherablesInZone() > 0 || CountItemsInZone() > 0 || CountDestructiblesInZone() > 0;
}

bool Zone::CanBeGathered(Character* character) const {
  return CountGatherablesInZone(character) > 0 || CountItemsInZone() > 0 || CountDestructiblesInZone() > 0;
}

Item* Zone::GetNearestItem(const glm::vec3& pos, float range) const {
  const ItemData* wanted = priority_item.get();
  return NearestOf(items_in_zone, pos, range, [wanted](const Item& i) { return !wanted || i.data.get() == wanted; });
}

Gatherable* Zone::GetNearestGatherable(Character* character, const glm::vec3& pos, float range) const {
  const ItemData* wanted = priority_item.get();
  return NearestOf(gatherables_in_zone, pos, range, [character, wanted](const Gatherable& g) {
    return g.CanHarvest(character) && (!wanted || g.item.get() == wanted);
  });
}

Destructible* Zone::GetNearestDestructible(const glm::vec3& pos, float range) const {
  return NearestOf(destructibles_in_zone, pos, range, [](const Destructible& d) { return IsHostileTarget(d); });
}

int Zone::CountGatherablesInZone() const {
  int count = 0;
  for (const engine::Ref<Gatherable>& g : gatherables_in_zone)
    if (g && g->IsAlive()) ++count;
  return count;
}

int Zone::CountGatherablesInZone(Character* character) const {
  int count = 0;
  for (const engine::Ref<Gatherable>& g : gatherables_in_zone)
    if (g && g->IsAlive() && g->CanHarvest(character)) ++count;
  return count;
}

int Zone::CountItemsInZone() const { return static_cast<int>(Live(items_in_zone).size()); }

int Zone::CountDestructiblesInZone() const {
  int count = 0;
  for (const engine::Ref<Destructible>& d : destructibles_in_zone)
    if (d && IsHostileTarget(*d)) ++count;
  return count;
}

int Zone::CountAllInZone() const { return CountGatherablesInZone() + CountItemsInZone() + CountDestructiblesInZone(); }

std::vector<Selectable*> Zone::GetActiveInZone() const { return Live(active_in_zone); }
std::vector<Gatherable*> Zone::GetGatherablesInZone() const { return Live(gatherables_in_zone); }
std::vector<Destructible*> Zone::GetDestructiblesInZone() const { return Live(destructibles_in_zone); }
std::vector<Item*> Zone::GetItemsInZone() const { return Live(items_in_zone); }

// ---- placing and removal

void Zone::OnPlaced() {
  // Clearing this turns the preview's record into a lasting one: from here neither a save nor
  // OnRemove takes it out.
  preview_uid_.clear();
  if (std::shared_ptr<SaveZoneData> record = SData()) {
    record->scene = SceneNav::GetCurrentScene();
    // Create recorded where the preview began and its first size; both may have changed during
    // placing, so the final values are written now.
    record->pos = Vector3Data(transform().position());
    record->spawned = true;
    record->size = zone_size;
  }
  if (Workable* work = GetWorkable()) work->SetWorkerAmount(1);
  if (Selectable* s = GetSelectable()) s->Select();
}

void Zone::Kill() {
  if (Selectable* s = GetSelectable())
    s->Remove(0);
  else
    gameObject().world().Destroy(&gameObject());
}

// ---- static

Zone* Zone::Create(ZoneType type, const glm::vec3& pos, float size) {
  Zone* zone = MakeZone(pos, size, UniqueID::NewRuntimeID());
  if (!zone) return nullptr;
  zone->type = type;
  // The size was set after the zone's creation steps, and OnUpdate rescales the circle only in
  // build mode, so it has to be scaled here.
  zone->ScaleCircle();
  if (std::shared_ptr<SaveZoneData> record = zone->SData()) {
    record->pos = Vector3Data(pos);
    record->size = size;
    record->spawned = true;
  }
  return zone;
}

Zone* Zone::CreateBuildMode(ZoneType type) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  const BuildControls* controls = BuildControls::Find(*world);
  const glm::vec3 pos = controls ? controls->GetFloorPosition().value_or(glm::vec3(0.0f)) : glm::vec3(0.0f);
  Zone* zone = Create(type, pos, 1);
  if (!zone) return nullptr;
  if (const UniqueID* id = zone->GetUniqueID()) zone->preview_uid_ = id->uid;
  if (Buildable* b = zone->buildable.get()) b->StartBuild();
  // The preview shows at its smallest placing size from the start.
  zone->zone_size = std::clamp(zone->zone_size, zone->size_min, zone->size_max);
  zone->ScaleCircle();
  return zone;
}

Zone* Zone::Spawn(const std::string& uid, const std::shared_ptr<SaveZoneData>& record) {
  if (!record || record->scene != SceneNav::GetCurrentScene()) return nullptr;
  Zone* zone = MakeZone(record->pos.ToVector(), record->size, uid);
  if (!zone) return nullptr;
  zone->ScaleCircle();
  return zone;
}

Zone* Zone::GetNearestUnassigned(const glm::vec3& pos, float range) {
  Zone* best = nullptr;
  float best_dist = range;
  for (Zone* zone : zone_list) {
    const Workable* work = zone->GetWorkable();
    // A zone competes only if its last refresh left something still present and its Workable wants
    // more workers. The distance is measured to the centre, not to the edge.
    if (!zone->CanBeGathered() || !work || !work->CanBeAssigned()) continue;
    const float d = glm::distance(zone->transform().position(), pos);
    if (d < best_dist) {
      best = zone;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace Quarrow

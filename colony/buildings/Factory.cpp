/*
 * Runs a production site that turns resources of the global inventory into items or spawned
 * characters. The first frame restores the saved recipe, progress and worker count; after that
 * each unpaused update adds automatic progress and ends the cycle once the recipe's duration is
 * reached. Workers feed the same progress counter through AddWorkerProgress but never finish a
 * cycle themselves. CanProduce is the shared gate: updates, worker progress and the search for a
 * factory needing workers depend on it. Progress is written to the world state as it changes, the
 * selected recipe at the end of each unpaused update.
 */
#include "colony/buildings/Factory.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>

#include "colony/buildings/Construction.h"
#include "colony/buildings/House.h"
#include "colony/buildings/Workable.h"
#include "colony/content/ColonistData.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/NPCData.h"
#include "colony/core/SubValue.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/CSObject.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Random.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(Factory, "Factory");

engine::PerWorld<std::vector<Factory*>> Factory::factory_list;

namespace {
constexpr SubValue<std::string> kSelection{"selection"};  // the recipe's id, "" for none
constexpr SubValue<float> kProgress{"progress"};
constexpr SubValue<int> kWorkers{"workers"};  // when the factory is no work site of its own
}  // namespace

// ---- life

void Factory::OnCreate() {
  // The list holds raw pointers, so this entry and the erase in OnRemove belong together. The
  // inventory, interactable and construction may be missing; later methods test for null.
  factory_list.push_back(this);
  selectable_.Reset(GetComponent<Selectable>());
  interact_.Reset(GetComponent<Interactable>());
  inventory_.Reset(GetComponent<Inventory>());
  construction_.Reset(GetComponent<Construction>());
  uid_.Reset(GetComponent<UniqueID>());
}

void Factory::OnFirstFrame() {
  // The default applies only until a saved selection is read. A saved id that CraftData does not
  // find leaves the default in place, while a saved empty id clears it.
  if (default_item) selected_item_ = default_item;
  if (Inventory* inventory = inventory_.get()) {
    inventory_changed_ = inventory->onInventoryChanged.Add([this] { CheckInventoryFull(); }, this);
    subscribed_ = true;
  }
  UniqueID* id = uid_.get();
  // Read before selecting: selecting stores a progress of 0.
  const std::optional<float> progress = kProgress.Load(id);
  // No recipe is a choice too: one the player unselected stays unselected.
  if (const std::optional<std::string> selection = kSelection.Load(id); selection && selection->empty())
    selected_item_ = nullptr;
  else if (std::shared_ptr<CraftData> item = selection ? CraftData::Get(*selection) : nullptr)
    SelectItem(item);
  // A file may hold anything; what is not a number counts as no work.
  if (progress) SetProgress(*progress);
  // A negative saved count becomes 0. For a work site this number is not used, since
  // GetWorkerAmount asks the Workable.
  if (const std::optional<int> workers = kWorkers.Load(id)) worker_amount_ = std::max(0, *workers);
}

void Factory::OnRemove() {
  std::erase(factory_list.value(), this);
  // The token is valid only if the first frame ran and found an inventory, which subscribed_
  // records; the token's initial 0 says nothing about that.
  if (subscribed_)
    if (Inventory* inventory = inventory_.get()) inventory->onInventoryChanged.Remove(inventory_changed_);
  subscribed_ = false;
}

void Factory::OnUpdate() {
  const TheGame* game = TheGame::Get();
  // A pause freezes progress in both directions: nothing is added, and nothing is lost if
  // resources run out meanwhile.
  if (!game || game->IsPaused()) return;
  if (selected_item_) {
    if (CanProduce()) {
      // With a game speed of 0.1, an auto_work_speed of 0.5 and a frame of 0.02 seconds, this adds
      // 0.001. At the default auto_work_speed of 0, only workers move the counter.
      progress_ += game->GetGameTimeSpeed() * auto_work_speed * engine::Time::deltaTime();
      SaveProgress();
      if (selected_item_->craft_duration <= progress_) CompleteWork();
    } else if (progress_ != 0) {
      // Work is dropped, not held: a recipe at 1.9 of 2 hours starts again from 0 after one frame
      // without resources. The test for nonzero progress avoids a store on each idle frame.
      progress_ = 0;
      SaveProgress();
    }
  }
  SaveSelection();
}

// ---- persistence

void Factory::SaveProgress() { kProgress.Store(uid_.get(), progress_); }

void Factory::SaveSelection() { kSelection.Store(uid_.get(), selected_item_ ? selected_item_->id : std::string()); }

// ---- recipe and progress

void Factory::SelectItem(const std::shared_ptr<CraftData>& item) {
  // Choosing the recipe that is already selected also restarts its cycle.
  selected_item_ = item;
  SetProgress(0);
}

void Factory::UnselectItem() {
  selected_item_ = nullptr;
  SetProgress(0);
}

void Factory::SetProgress(float value) {
  // A NaN would fail the comparison with craft_duration on every update and survive each addition,
  // so the cycle could never end; it is replaced by 0 here.
  progress_ = std::isfinite(value) ? value : 0.0f;
  SaveProgress();
}

float Factory::GetProgressMax() const { return selected_item_ ? selected_item_->craft_duration : 0.0f; }

void Factory::AddWorkerProgress(float speed) {
  // Tested before adding, because a single non-finite speed would spoil the shared counter for all
  // later additions.
  if (!std::isfinite(speed) || !CanProduce()) return;
  progress_ += worker_work_speed * speed * engine::Time::deltaTime();
  SaveProgress();
}

void Factory::CompleteWork() {
  if (!selected_item_) return;
  // The recipe may change through what the product's creation sets off.
  const std::shared_ptr<CraftData> recipe = selected_item_;
  // Surplus is not carried over: reaching 2.3 on a recipe of 2 hours starts the next cycle at 0,
  // not 0.3.
  SetProgress(0);
  if (Inventory* global = Inventory::GetGlobal()) global->PayCraftCost(recipe.get(), item_quantity);
  if (auto* item = dynamic_cast<ItemData*>(recipe.get())) {
    Inventory* inventory = inventory_.get();
    const int quantity = inventory ? std::min(item_quantity, inventory->CountAvailableCargo()) : 0;
    if (quantity <= 0) {
      engine::Log::Info("Inventory full, cannot add more " + item->title);
      return;
    }
    inventory->AddItem(item, quantity);
    return;
  }
  if (dynamic_cast<CraftGroupData*>(recipe.get()) || dynamic_cast<ColonistData*>(recipe.get()) ||
      dynamic_cast<NPCData*>(recipe.get()))
    CSObject::Create(recipe, GetSpawnPos(), GetSpawnRot());
}

// ---- conditions

bool Factory::HasCost() const {
  const Inventory* global = Inventory::GetGlobal();
  return global && selected_item_ && global->HasCraftCost(selected_item_.get(), item_quantity);
}

bool Factory::CanProduce() const {
  // This test must stay first, since the requirement check below dereferences the recipe.
  if (!selected_item_) return false;
  if (!HasCost() || !selected_item_->HasRequirements() || IsPopCap()) return false;
  if (const auto* item = dynamic_cast<const ItemData*>(selected_item_.get())) {
    const Inventory* inventory = inventory_.get();
    // Room is needed for the whole batch: a cargo_size of 2 and an item_quantity of 5 require 10
    // free cargo. Other recipe kinds need no inventory.
    if (!inventory || inventory->CountAvailableCargo() < item->cargo_size * item_quantity) return false;
  }
  return IsValid();
}

bool Factory::IsPopCap() const {
  const CraftData* recipe = selected_item_.get();
  // A missing recipe fails both casts and is not capped. NPCData recipes are not held back by the
  // population limit.
  if (!dynamic_cast<const CraftGroupData*>(recipe) && !dynamic_cast<const ColonistData*>(recipe)) return false;
  return House::CountPopulation() >= House::CountMaxPopulation();
}

bool Factory::IsValid() const {
  const Construction* building = construction_.get();
  return !building || building->IsCompleted();
}

bool Factory::IsAlive() const { return !gameObject().IsDestroyed() && gameObject().activeInHierarchy(); }

float Factory::GetProductionSpeed(float work_speed) const {
  if (!selected_item_) return 0;
  // One worker of speed 0.5 with a worker_work_speed of 1, making 4 units per 2 hour cycle, gives
  // 1 * 0.5 * 4 / 2 = 1. The floor of 0.01 prevents a division by zero for recipes without a
  // duration.
  return worker_work_speed * work_speed * item_quantity / std::max(selected_item_->craft_duration, 0.01f);
}

std::string Factory::GetWarning() const {
  if (!selected_item_) return "";
  std::string line;
  // Later checks overwrite earlier ones, so the order sets the priority: without workers and
  // without resources the line reads "Missing Resources". A full inventory or an unfinished
  // building gives no line.
  if (CountAssignedWorkers() == 0 && auto_work_speed < 0.0001f) line = "No Worker Assigned";
  // The amount a cycle takes, so the line never says "enough" while production stands still.
  if (!HasCost()) line = "Missing Resources";
  if (!selected_item_->HasRequirements()) line = "Missing Requirements";
  if (IsPopCap()) line = "Population limit reached";
  return line;
}

// ---- spawn and inventory

glm::vec3 Factory::GetSpawnPos() const {
  // A use_range of 2 puts the centre 3 units behind the factory. The scatter is horizontal,
  // leaving the height unchanged.
  const float back = (interact_ ? interact_->use_range : 0.0f) + 1.0f;
  const float r = engine::Random::Range(0.0f, 1.0f);
  const float a = glm::radians(engine::Random::Range(0.0f, 360.0f));
  return transform().position() - transform().forward() * back + r * glm::vec3(std::cos(a), 0, std::sin(a));
}

glm::quat Factory::GetSpawnRot() const { return glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)); }

void Factory::TransferInventoryToGlobal() {
  if (Inventory* inventory = inventory_.get()) inventory->Transfer(Inventory::GetGlobal());
}

void Factory::CheckInventoryFull() {
  const Inventory* inventory = inventory_.get();
  const bool full = inventory && inventory->IsMax();
  // Listeners hear only changes of state, so further inventory changes while it stays full are
  // silent. The new state is recorded before the call, so a listener that changes the inventory is
  // compared against the current state.
  if (full == wasInventoryFull) return;
  wasInventoryFull = full;
  onInventoryFull.Invoke(full);
}

// ---- workers

void Factory::SetWorkerAmount(int value) {
  // A factory that is a work site keeps its workers there, clamped by the site's maximum.
  if (Workable* site = GetComponent<Workable>()) {
    site->SetWorkerAmount(value);
    // Read back because the site may have clamped the value. The "workers" value is stored here
    // only for a factory without a Workable.
    worker_amount_ = site->GetWorkerAmount();
    return;
  }
  worker_amount_ = std::max(0, value);
  kWorkers.Store(uid_.get(), worker_amount_);
}

int Factory::GetWorkerAmount() const {
  // Asked afresh each time, so a change made directly on the Workable counts too.
  if (const Workable* site = GetComponent<Workable>()) return site->GetWorkerAmount();
  return worker_amount_;
}

int Factory::CountAssignedWorkers() const {
  const Interactable* interact = interact_.get();
  return interact ? static_cast<int>(interact->GetClaims().size()) : 0;
}

// With 3 workers wanted, 2 claims leave room for one more and 3 do not. A wanted count of 0
// refuses everyone.
bool Factory::CanBeAssigned() const { return IsValid() && GetWorkerAmount() > 0 && CountAssignedWorkers() < GetWorkerAmount(); }

Factory* Factory::GetNearestUnassigned(const glm::vec3& pos, float range) {
  Factory* best = nullptr;
  float best_dist = range;
  for (Factory* factory : factory_list) {
    // Filtering by CanProduce keeps workers from being sent to a factory where AddWorkerProgress
    // would do nothing.
    if (!factory->CanProduce() || !factory->CanBeAssigned()) continue;
    const float dist = glm::distance(pos, factory->transform().position());
    if (dist < best_dist) {
      best = factory;
      best_dist = dist;
    }
  }
  return best;
}

Selectable* Factory::GetSelectable() const { return selectable_.get(); }
Interactable* Factory::GetInteractable() const { return interact_.get(); }
Construction* Factory::GetConstruction() const { return construction_.get(); }
Inventory* Factory::GetInventory() const { return inventory_.get(); }

}  // namespace Quarrow

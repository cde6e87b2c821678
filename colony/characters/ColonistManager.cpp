/*
 * Hands out work to colonists and keeps track of who works on what. About twice a second,
 * SlowUpdate asks each work for its best target near each base, picks a colonist for it and starts
 * the work; Review then stops works that can no longer go on. The worker registers are not written
 * there: the start and stop callbacks attached in RegisterColonist do it, so works begun or ended
 * elsewhere are recorded too. working_ maps a colonist to its target and targets_ maps a target to
 * its colonists, and both must change together.
 */
#include "colony/characters/ColonistManager.h"

#include <algorithm>

#include "colony/buildings/Construction.h"
#include "colony/buildings/Factory.h"
#include "colony/buildings/Gatherable.h"
#include "colony/buildings/Headquarter.h"
#include "colony/buildings/Workable.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/characters/ColonistManagerChoice.h"
#include "colony/characters/WorkSearchPass.h"
#include "colony/content/WorkBasic.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Inventory.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonistManager, "ColonistManager");

engine::PerWorld<engine::Ref<ColonistManager>> ColonistManager::instance;

namespace {

constexpr float kPassInterval = 0.5f;

}  // namespace

// The world search covers callers that come before OnCreate has set the instance. Without a
// current world or a manager in it, the result is null.
ColonistManager* ColonistManager::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull())
      instance.Reset(world->FindObjectOfType<ColonistManager>());
  return instance.get();
}

void ColonistManager::OnCreate() {
  instance.Reset(this);
  // Colonists made before the manager registered with nobody.
  for (Colonist* colonist : Colonist::colonist_list)
    if (&colonist->gameObject().world() == &gameObject().world()) RegisterColonist(colonist);
}

// The callbacks capture this manager, so they have to be detached before it goes. Colonists that
// are already gone are skipped through their handles.
void ColonistManager::OnRemove() {
  for (auto& [key, entry] : registered_)
    if (Colonist* colonist = entry.colonist.get()) {
      colonist->onStartWork.Remove(entry.on_start);
      colonist->onStopWork.Remove(entry.on_stop);
    }
  registered_.clear();
  working_.clear();
  targets_.clear();
  // Another manager may have become the instance meanwhile; only its own entry is cleared.
  if (instance.get() == this) instance.Reset(nullptr);
}

void ColonistManager::OnUpdate() {
  const TheGame* game = TheGame::Get();
  if (game && game->IsPaused()) return;
  // Time stands still while the game is paused. The timer restarts from 0 instead of carrying the
  // rest over, so a frame of 2 seconds still causes one pass, not four.
  update_timer += engine::Time::deltaTime();
  if (update_timer > kPassInterval) {
    update_timer = 0;
    SlowUpdate();
  }
}

// ---- register

void ColonistManager::RegisterColonist(Colonist* colonist) {
  // A second registration would attach the callbacks twice, and each start of work would then be
  // handled twice.
  if (!colonist || registered_.count(colonist)) return;
  colonist->manager_.Reset(this);
  Registered entry;
  entry.colonist.Reset(colonist);
  entry.on_start = colonist->onStartWork.Add([this](Colonist* c, WorkBasic* w) { OnStartWork(c, w); }, this);
  entry.on_stop = colonist->onStopWork.Add([this](Colonist* c) { OnStopWork(c); }, this);
  registered_.emplace(colonist, std::move(entry));
}

void ColonistManager::UnregisterColonist(Colonist* colonist) {
  auto it = registered_.find(colonist);
  if (it == registered_.end()) return;
  // A colonist that goes while assigned would hold its target's worker slot for ever.
  UnassignColonist(colonist);
  // UnassignColonist touches working_ and targets_ but not registered_, so `it` is still valid.
  // The tokens must be used before the erase below destroys them.
  colonist->onStartWork.Remove(it->second.on_start);
  colonist->onStopWork.Remove(it->second.on_stop);
  registered_.erase(it);
}

bool ColonistManager::IsRegistered(const Colonist* colonist) const {
  return registered_.count(colonist) != 0;
}

// Takes the target from the colonist, so that must already be set when onStartWork fires.
void ColonistManager::OnStartWork(Colonist* colonist, WorkBasic*) {
  if (colonist) AssignColonist(colonist, colonist->GetWorkTarget());
}

void ColonistManager::OnStopWork(Colonist* colonist) { UnassignColonist(colonist); }

// Leaves the old target before joining the new one, so a colonist is never listed on two targets.
// With a null target it still counts as assigned but fills no worker slot.
void ColonistManager::AssignColonist(Colonist* colonist, Interactable* select) {
  if (!colonist) return;
  UnassignColonist(colonist);
  Working entry;
  entry.colonist.Reset(colonist);
  if (select) {
    Workers& workers = targets_[select];
    // Also true for an entry that the lookup above has just created, as its handle is still empty.
    if (workers.target.get() != select) {
      // A target that went and left its address to a new one starts with nobody.
      workers.target.Reset(select);
      workers.colonists.clear();
    }
    workers.colonists.emplace_back(colonist);
    // Used later as a lookup key only and never followed, so the target may be gone by the time
    // the colonist is unassigned.
    entry.target = select;
  }
  working_.emplace(colonist, std::move(entry));
}

void ColonistManager::UnassignColonist(Colonist* colonist) {
  auto it = working_.find(colonist);
  if (it == working_.end()) return;
  // Must come before the erase, since the target is read from the entry.
  RemoveFromTarget(colonist, it->second.target);
  working_.erase(it);
}

void ColonistManager::RemoveFromTarget(const Colonist* colonist, const Interactable* key) {
  if (!key) return;
  auto it = targets_.find(key);
  if (it == targets_.end()) return;
  // Sweeps out handles of colonists that no longer exist along with the given one.
  std::erase_if(it->second.colonists,
                [colonist](const engine::Ref<Colonist>& c) { return !c || c.get() == colonist; });
  // The design keeps empty sets; a gone target's entry is of no use to anyone.
  if (!it->second.target) targets_.erase(it);
}

bool ColonistManager::IsAssigned(const Colonist* colonist) const { return working_.count(colonist) != 0; }

const ColonistManager::Workers* ColonistManager::WorkersOf(const Interactable* target) const {
  if (!target) return nullptr;
  auto it = targets_.find(target);
  // The address alone does not prove a match: a new object may sit where a removed target was, and
  // must not inherit its workers.
  if (it == targets_.end() || it->second.target.get() != target) return nullptr;
  return &it->second;
}

int ColonistManager::CountWorkingOn(const Interactable* target) const {
  const Workers* workers = WorkersOf(target);
  if (!workers) return 0;
  // Handles of removed colonists stay in the list until the next RemoveFromTarget on this target,
  // so only live ones are counted.
  return static_cast<int>(std::count_if(workers->colonists.begin(), workers->colonists.end(),
                                        [](const engine::Ref<Colonist>& c) { return static_cast<bool>(c); }));
}

std::vector<Colonist*> ColonistManager::GetWorkingOn(const Interactable* target) const {
  std::vector<Colonist*> out;
  if (const Workers* workers = WorkersOf(target))
    for (const engine::Ref<Colonist>& c : workers->colonists)
      if (Colonist* colonist = c.get()) out.push_back(colonist);
  return out;
}

std::vector<Character*> ColonistManager::GetWorkersOn(const Interactable& target) const {
  std::vector<Character*> out;
  if (const Workers* workers = WorkersOf(&target))
    for (const engine::Ref<Colonist>& c : workers->colonists)
      if (Colonist* colonist = c.get())
        if (Character* character = colonist->GetCharacter()) out.push_back(character);
  return out;
}

// Applies the same tests as GetWorkersOn without building the list; the two must be changed
// together so that the count equals the list's size.
int ColonistManager::CountWorkersOn(const Interactable& target) const {
  int n = 0;
  if (const Workers* workers = WorkersOf(&target))
    for (const engine::Ref<Colonist>& c : workers->colonists)
      if (const Colonist* colonist = c.get())
        if (colonist->GetCharacter()) ++n;
  return n;
}

// ---- assignment

Colonist* ColonistManager::FindBestColonist(WorkBasic* work, Interactable* target) const {
  if (!work || !target) return nullptr;
  const glm::vec3 target_pos = target->transform().position();
  // The first callback reduces each colonist to the plain facts that the choice needs; the second
  // asks whether it can do this very work. The ranking itself is left to ChooseColonist.
  return ChooseColonist(
      Colonist::colonist_list.value(), work->priority, work->range, target_pos,
      [](const Colonist& c) {
        ColonistCandidate candidate;
        candidate.active = c.IsActive();
        candidate.idle = c.IsIdle();
        // Walking where the player sent it counts as the player's too: only a work's orders give way.
        candidate.follows_player = !c.IsAuto() && !candidate.idle;
        // Without a current work, has_work and work_priority keep their defaults.
        if (const WorkBasic* current = c.GetWork()) {
          candidate.has_work = true;
          candidate.work_priority = current->priority;
        }
        candidate.pos = c.transform().position();
        return candidate;
      },
      [work, target](Colonist& c) { return c.CanDoWork(work, target); });
}

void ColonistManager::StartWork(Colonist* colonist, const std::shared_ptr<WorkBasic>& work,
                                Interactable* target) {
  if (!colonist || !work || !target) return;
  // The agent gets a destination on the target before the work starts. A colonist without an agent
  // is just given the work.
  if (auto* agent = colonist->GetComponent<engine::NavMeshAgent>())
    agent->SetDestination(target->GetInteractPosition(engine::MaskOf(engine::NameToLayer("Default")), 0));
  colonist->StartWork(work, target);
}

std::vector<glm::vec3> ColonistManager::GetBasePositions() const {
  std::vector<glm::vec3> out;
  for (const Headquarter* hq : Headquarter::GetAll()) out.push_back(hq->transform().position());
  // With no headquarters the world origin serves as the only base, so works are still handed out.
  if (out.empty()) out.emplace_back(0.0f);
  return out;
}

// Each pair of base and work yields at most one target and one colonist per pass: 2 bases and 5
// works start at most 10 works, and further workers join in later passes.
void ColonistManager::SlowUpdate() {
  // A copy: a work's start may create or remove works' targets, never the works themselves, but
  // a content reload between two passes must not pull the list from under the loop.
  const std::vector<std::shared_ptr<WorkBasic>> works = WorkBasic::GetAll();
  last_targets_.clear();
  {
    // Nothing a search looks at moves while works are handed out.
    const WorkSearchPass pass;
    for (const glm::vec3& base : GetBasePositions()) {
      for (const std::shared_ptr<WorkBasic>& work : works) {
        Interactable* target = work->FindBestTarget(base);
        if (!target || !work->CanBeAutoAssigned(target)) continue;
        // Noted before a colonist is sought, so targets that nobody was free for are listed as
        // well.
        last_targets_.emplace_back(work.get(), engine::Ref<Interactable>(target));
        if (Colonist* colonist = FindBestColonist(work.get(), target)) StartWork(colonist, work, target);
      }
    }
  }
  // Runs after `pass` has gone out of scope, because stopping works can change what the searches
  // rely on.
  Review();
}

// A work can have one entry per base, so the same target appears twice when two bases chose it.
std::vector<Interactable*> ColonistManager::GetLastTargets(const WorkBasic* work) const {
  std::vector<Interactable*> out;
  for (const auto& [key, target] : last_targets_)
    if (key == work)
      if (Interactable* t = target.get()) out.push_back(t);
  return out;
}

// Stops a work when the character has fallen idle, the colonist can no longer do it, one of its
// needs is depleted, or the target has more workers than it takes.
void ColonistManager::Review() {
  // Handles: stopping a work may end the colonist's order and, through it, other objects.
  std::vector<engine::Ref<Colonist>> colonists(Colonist::colonist_list.begin(),
                                               Colonist::colonist_list.end());
  for (const engine::Ref<Colonist>& handle : colonists) {
    Colonist* colonist = handle.get();
    // The handle may have emptied during this loop, when an earlier stop removed the colonist.
    if (!colonist || !colonist->IsWorking()) continue;
    WorkBasic* work = colonist->GetWork();
    Interactable* target = colonist->GetWorkTarget();
    const Character* character = colonist->GetCharacter();
    const ColonistAttribute* needs = colonist->GetAttributes();
    if ((character && character->IsIdle()) || !colonist->CanDoWork(work, target) ||
        (needs && needs->IsAnyDepleted()))
      colonist->StopWork();
    const Workable* workable = target ? target->GetComponent<Workable>() : nullptr;
    if (workable && workable->IsOverAssigned()) colonist->StopWork();
  }
}

// ---- counts

int ColonistManager::CountIdles() const {
  return static_cast<int>(std::count_if(Colonist::colonist_list.begin(), Colonist::colonist_list.end(),
                                        [](const Colonist* c) { return c->IsActive() && c->IsIdle(); }));
}

// The index counts idle colonists only, not places in the list: if the second and fifth colonists
// are idle, index 1 gives the fifth. Past the end the result is null.
Colonist* ColonistManager::GetIdle(int index) const {
  int n = 0;
  for (Colonist* c : Colonist::colonist_list)
    if (c->IsActive() && c->IsIdle()) {
      if (n == index) return c;
      ++n;
    }
  return nullptr;
}

// Steps through the idle colonists in a ring: with three of them, index 1 is followed by 2 and
// then 0. The count is taken anew on each call, so an index left too high by a shrunken group also
// returns to the first. With nobody idle the result is null.
Colonist* ColonistManager::GetNextIdle() {
  ++idle_index;
  if (idle_index < CountIdles()) return GetIdle(idle_index);
  idle_index = 0;
  return GetIdle(0);
}

// Goes by what each colonist's current action targets, not by the worker registers, so an assigned
// colonist busy with something else is left out.
int ColonistManager::CountGathering(const ItemData* item) const {
  int n = 0;
  for (const Colonist* c : Colonist::colonist_list) {
    const Interactable* target = c->GetActionTarget();
    const Gatherable* g = target ? target->GetComponent<Gatherable>() : nullptr;
    if (g && g->GetItem().get() == item) ++n;
  }
  return n;
}

int ColonistManager::CountProducing(const CraftData* item) const {
  int n = 0;
  for (const Colonist* c : Colonist::colonist_list) {
    const Interactable* target = c->GetActionTarget();
    const Factory* f = target ? target->GetComponent<Factory>() : nullptr;
    // Compares with the product selected at the factory now, so the count follows a change of
    // selection at once.
    if (f && f->GetSelected().get() == item) ++n;
  }
  return n;
}

float ColonistManager::GetAverageAttribute(AttributeType type) const {
  float sum = 0;
  int n = 0;
  for (const Colonist* c : Colonist::colonist_list) {
    const ColonistAttribute* needs = c->GetAttributes();
    // Dead colonists and those without needs affect neither sum nor count: values of 80 and 40
    // beside one dead colonist average 60.
    if (c->IsDead() || !needs) continue;
    sum += needs->GetAttributeValue(type);
    ++n;
  }
  // With nobody to count, 0 is returned instead of dividing by zero.
  return n == 0 ? 0.0f : sum / static_cast<float>(n);
}

}  // namespace Quarrow

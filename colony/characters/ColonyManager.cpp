/*
 * Seeds the colony's attributes into the world state on the first frame, then moves each by its
 * hourly rate while the game runs. The authored list supplies start values, rates, maxima and
 * thresholds, while current values are read from SaveData on each call, so nothing here caches
 * them. Changes from outside pass through HasAttribute first, and the status queries compare the
 * stored value with the authored entry.
 */
#include "colony/characters/ColonyManager.h"

#include <algorithm>

#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "colony/world/Inventory.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonyManager, "ColonyManager");

engine::PerWorld<engine::Ref<ColonyManager>> ColonyManager::instance;

ColonyManager* ColonyManager::Get() { return instance.get(); }

void ColonyManager::OnCreate() { instance.Reset(this); }

void ColonyManager::OnRemove() {
  // Another manager may have taken the slot since; clearing it unconditionally would unset that
  // one.
  if (instance.get() == this) instance.Reset(nullptr);
}

void ColonyManager::OnFirstFrame() {
  SaveData* save = SaveData::Get();
  if (!save) return;
  // Only absent types are seeded, so values already in the world state keep their progress.
  for (const std::shared_ptr<AttributeData>& a : attributes)
    if (a && !save->HasAttribute(a->type)) save->SetAttributeValue(a->type, a->start_value, a->max_value);
}

void ColonyManager::OnUpdate() {
  const TheGame* game = TheGame::Get();
  SaveData* save = SaveData::Get();
  if (!game || game->IsPaused() || !save) return;
  // Game hours passed this frame: at speed 0.02 and a 0.5 s frame, 0.01 hours, so a rate of -4 per
  // hour adds -0.04.
  const float hours = game->GetGameTimeSpeed() * engine::Time::deltaTime();
  for (const std::shared_ptr<AttributeData>& a : attributes)
    if (a) save->AddAttributeValue(a->type, hours * a->value_per_hour, a->max_value);
}

bool ColonyManager::HasAttribute(AttributeType type) const {
  const SaveData* save = SaveData::Get();
  return save && save->HasAttribute(type) && GetAttribute(type);
}

void ColonyManager::AddAttribute(AttributeType type, float value) {
  // HasAttribute is true only with a world state, which is why Get() is dereferenced untested.
  if (HasAttribute(type)) SaveData::Get()->AddAttributeValue(type, value, GetAttributeMax(type));
}

void ColonyManager::SetAttribute(AttributeType type, float value) {
  if (HasAttribute(type)) SaveData::Get()->SetAttributeValue(type, value, GetAttributeMax(type));
}

std::shared_ptr<AttributeData> ColonyManager::GetAttribute(AttributeType type) const {
  // With duplicate types the first entry wins.
  for (const std::shared_ptr<AttributeData>& a : attributes)
    if (a && a->type == type) return a;
  return nullptr;
}

float ColonyManager::GetAttributeMax(AttributeType type) const {
  std::shared_ptr<AttributeData> a = GetAttribute(type);
  return a ? a->max_value : 100.0f;
}

float ColonyManager::GetAttributeValue(AttributeType type) const {
  const SaveData* save = SaveData::Get();
  return save ? save->GetAttributeValue(type) : 0.0f;
}

bool ColonyManager::IsLow(AttributeType type) const {
  std::shared_ptr<AttributeData> a = GetAttribute(type);
  return a && GetAttributeValue(type) <= a->low_threshold;
}

// Needs no authored entry, unlike IsLow: without a world state the value reads 0, which counts as
// depleted.
bool ColonyManager::IsDepleted(AttributeType type) const { return GetAttributeValue(type) <= 0.0f; }

bool ColonyManager::IsAnyDepleted() const {
  return std::any_of(attributes.begin(), attributes.end(), [this](const std::shared_ptr<AttributeData>& a) {
    return a && GetAttributeValue(a->type) <= 0.0f;
  });
}

std::string ColonyManager::GetStatusText() const {
  std::string text;
  for (const std::shared_ptr<AttributeData>& a : attributes) {
    if (!a || !IsLow(a->type)) continue;
    if (!text.empty()) text += ", ";
    text += a->low_status;
  }
  return text;
}

Inventory* ColonyManager::GetInventory() const { return Inventory::GetGlobal(); }

}  // namespace Quarrow

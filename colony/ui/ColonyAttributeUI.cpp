/*
 * Feeds one AttributeUI row from either of two managers. A refresh goes through UpdateUI, which
 * picks the colony's value or the colonist average by `type`; both paths push the value and
 * maximum first and the low mark second. The timer runs on unscaled time, so the row keeps
 * refreshing while the game is paused.
 */
#include "colony/ui/ColonyAttributeUI.h"

#include <cmath>

#include "colony/characters/ColonistManager.h"
#include "colony/characters/ColonyManager.h"
#include "colony/content/AttributeData.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ColonyAttributeUI, "ColonyAttributeUI");

namespace {

constexpr float kUnauthoredMax = 100;

}  // namespace

void ColonyAttributeUI::OnCreate() {
  if (!ui) ui.Reset(GetComponent<AttributeUI>());
}

void ColonyAttributeUI::OnFirstFrame() {
  // The field starts at 99, which would make the first OnUpdate refresh again; zero starts a full
  // interval instead.
  timer = 0;
  UpdateUI();
}

void ColonyAttributeUI::OnUpdate() {
  timer += engine::Time::unscaledDeltaTime();
  if (timer > refresh_rate) {
    timer = 0;
    UpdateUI();
  }
}

void ColonyAttributeUI::UpdateUI() {
  if (type == ColonyAttributeType::ColonistAverage)
    UpdateAverage();
  else
    UpdateGlobal();
}

void ColonyAttributeUI::UpdateGlobal() {
  AttributeUI* row = ui.get();
  const ColonyManager* colony = ColonyManager::Get();
  // Without a colony manager the row keeps what it last showed.
  if (!row || !colony) return;
  row->SetAttribute(attribute, colony->GetAttributeValue(attribute), colony->GetAttributeMax(attribute));
  row->SetLow(colony->IsLow(attribute));
}

void ColonyAttributeUI::UpdateAverage() {
  AttributeUI* row = ui.get();
  if (!row) return;
  const std::shared_ptr<AttributeData> definition = AttributeData::Get(attribute);
  const ColonistManager* manager = ColonistManager::Get();
  // Nobody alive (or no manager) reads as 0, never as a division by zero.
  float average = manager ? manager->GetAverageAttribute(attribute) : 0.0f;
  if (!std::isfinite(average)) average = 0;
  row->SetAttribute(attribute, average, definition ? definition->max_value : kUnauthoredMax);
  // The threshold itself counts as low: at 30, an average of 30 is marked and 30.5 is not.
  row->SetLow(definition && average <= definition->low_threshold);
}

}  // namespace Quarrow

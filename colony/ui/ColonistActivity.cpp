/*
 * Turns a character's current order into a short phrase and adds the text of its low needs.
 * ColonistStatusLine starts from the character, whose order and movement are split into plain
 * parts; the four-argument ActivityText then picks the phrase by the action's type and names the
 * target through TargetName. Nothing is stored, so each call reflects the state at that moment.
 */
#include "colony/ui/ColonistActivity.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>

#include "colony/behaviour/ActionBuild.h"
#include "colony/behaviour/ActionFactory.h"
#include "colony/behaviour/ActionGather.h"
#include "colony/behaviour/ActionMove.h"
#include "colony/behaviour/ActionShop.h"
#include "colony/behaviour/ActionSleep.h"
#include "colony/behaviour/ActionStore.h"
#include "colony/behaviour/ActionTake.h"
#include "colony/behaviour/ActionUse.h"
#include "colony/buildings/Construction.h"
#include "colony/buildings/Gatherable.h"
#include "colony/characters/Character.h"
#include "colony/characters/Colonist.h"
#include "colony/characters/ColonistAttribute.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/ItemData.h"
#include "colony/content/SpawnData.h"
#include "colony/world/CSObject.h"
#include "colony/world/Interactable.h"
#include "engine/core/GameObject.h"

namespace Quarrow {

namespace {

std::string Lower(std::string text) {
  // Taken as unsigned char because std::tolower is undefined for negative values other than EOF,
  // which a plain char can hold for non-ASCII bytes.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Prefers the item a resource yields to the name of the resource itself, so a tree yielding Wood
// reads "wood". Without an item it falls back to the target's name, and null gives an empty
// string.
std::string ItemName(const Interactable* target) {
  if (!target) return "";
  if (const Gatherable* resource = target->GetComponent<Gatherable>())
    if (const std::shared_ptr<ItemData> item = resource->GetItem()) return Lower(item->title);
  return Lower(TargetName(*target));
}

std::string WithTarget(const std::string& verb, const Interactable* target) {
  return target ? verb + " " + TargetName(*target) : verb;
}

}  // namespace

// Goes from the most specific name to the most general. Empty craft and spawn titles are passed
// over, but a building with data returns its title even when that is empty.
std::string TargetName(const Interactable& target) {
  if (const Construction* building = target.GetComponent<Construction>(); building && building->data)
    return building->data->title;
  if (const CSObject* object = target.GetComponent<CSObject>()) {
    const std::shared_ptr<CSData> data = object->GetData();
    if (const auto* craft = dynamic_cast<const CraftData*>(data.get()); craft && !craft->title.empty())
      return craft->title;
    if (const auto* spawn = dynamic_cast<const SpawnData*>(data.get()); spawn && !spawn->title.empty())
      return spawn->title;
  }
  if (const Colonist* other = target.GetComponent<Colonist>()) return other->GetName();
  return target.gameObject().name();
}

// The order of the tests matters. Walking to a target is settled before the action's type is
// looked at, so a colonist sent to gather reads "Walking to" its target on the way and "Gathering"
// once it stops.
std::string ActivityText(const ActionBasic* action, const Interactable* target, bool has_order, bool walking) {
  if (!has_order) return walking ? "Walking" : "";
  // An order without an action reads as a plain move.
  if (!action || dynamic_cast<const ActionMove*>(action)) return target ? WithTarget("Walking to", target) : "Walking";
  if (walking && target) return WithTarget("Walking to", target);
  if (action->IsSleepAction()) return "Sleeping";
  if (dynamic_cast<const ActionGather*>(action)) return "Gathering " + ItemName(target);
  if (dynamic_cast<const ActionBuild*>(action)) return WithTarget("Building", target);
  if (dynamic_cast<const ActionStore*>(action)) return "Storing goods";
  if (dynamic_cast<const ActionTake*>(action)) return "Picking up " + ItemName(target);
  if (dynamic_cast<const ActionFactory*>(action)) return WithTarget("Working at", target);
  if (dynamic_cast<const ActionShop*>(action)) return WithTarget("Trading at", target);
  if (action->IsAttackAction()) return WithTarget("Fighting", target);
  // Using an item for neither hunger nor thirst falls through to the general "Busy at" below.
  if (const auto* use = dynamic_cast<const ActionUse*>(action)) {
    if (use->item_attribute == AttributeType::Hunger) return "Eating";
    if (use->item_attribute == AttributeType::Thirst) return "Drinking";
  }
  return WithTarget("Busy at", target);
}

std::string ActivityText(const Character& character) {
  if (character.IsDead()) return "";
  const std::optional<CharacterOrder>& order = character.GetOrder();
  if (!order) return ActivityText(nullptr, nullptr, false, character.IsMoving());
  return ActivityText(order->action.get(), order->target.get(), true, character.IsMoving());
}

std::string ColonistStatusLine(const Colonist& colonist) {
  std::string line;
  if (const Character* character = colonist.GetCharacter()) line = ActivityText(*character);
  const ColonistAttribute* needs = colonist.GetAttributes();
  const std::string low = needs ? needs->GetStatusText() : std::string();
  // The comma appears only between two texts: "Sleeping" and "Hungry" give "Sleeping, Hungry",
  // while an idle colonist shows just "Hungry".
  if (!low.empty()) line = line.empty() ? low : line + ", " + low;
  return line;
}

}  // namespace Quarrow

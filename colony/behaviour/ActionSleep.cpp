/*
 * Holds a sleeping animation and restores attributes by elapsed game time, with no end condition
 * in the update itself.
 */
#include "colony/behaviour/ActionSleep.h"

#include "colony/characters/Character.h"
#include "colony/characters/ColonistActionLink.h"
#include "engine/core/Time.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(ActionSleep, "ActionSleep");

bool ActionSleep::CanDoAction(Character* character, Interactable*) {
  const ColonistActionLink* colonist = ColonistActionLink::Of(character);
  // Each test guards the next: a character without the colonist component or without attributes
  // passes before hunger is asked for.
  return !colonist || !colonist->HasAttributes() || !colonist->IsDepleted(AttributeType::Hunger);
}

void ActionSleep::StartAction(Character* character, Interactable*) {
  if (character) character->Animate(anim, true);
}

void ActionSleep::UpdateAction(Character* character, Interactable*) {
  ColonistActionLink* colonist = ColonistActionLink::Of(character);
  if (!colonist || !colonist->HasAttributes()) return;
  // At 0.1 game hours per second a frame of 0.02 s is 0.002 hours, so an increase of 10 per hour
  // adds 0.02.
  const float hours = GameHoursPerSecond() * engine::Time::deltaTime();
  colonist->AddAttribute(AttributeType::Health, hours * health_increase);
  colonist->AddAttribute(AttributeType::Energy, hours * energy_increase);
}

void ActionSleep::StopAction(Character* character, Interactable*) {
  // Releases the animation that starting switched on.
  if (character) character->Animate(anim, false);
}

}  // namespace Quarrow

/*
 * Keeps one family member's hunger, thirst, health and sickness across the bunker days and shows
 * the matching sprite. Supplies raise the needs, NewDay lowers them and turns their bands into
 * health changes, and two days in a row at zero health bring death. Expeditions hide the member
 * and later put it back through the same place look-up used on the first frame.
 */
#include "days/Character.h"

#include <algorithm>

#include "days/MemberDetails.h"
#include "days/MemberPlaces.h"
#include "days/NeedBands.h"
#include "engine/core/Format.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_TYPE(Character, "BunkerCharacter");

namespace {

float Clamp100(float v) { return std::clamp(v, 0.0f, 100.0f); }

}  // namespace

engine::SpriteRenderer* Character::renderer() const { return GetComponent<engine::SpriteRenderer>(); }

void Character::OnFirstFrame() {
  // Taken before the member is handed to its place, since that can move it.
  defaultPosition = transform().position();
  UpdateSprite();
  if (bunkerReference) bunkerReference->AddCharacterToSpecificSlot(&gameObject());
}

void Character::UseFood() {
  // The gain is capped at 100: a hunger of 50 becomes 100, not 110. Higher values mean better fed.
  hunger = Clamp100(hunger + 60);
  UpdateHungerStatus();
}

void Character::UseWater() {
  thirst = Clamp100(thirst + 65);
  UpdateThirstStatus();
}

void Character::UseAid() {
  isSick = false;
  UpdateSprite();
}

void Character::SetSick(bool sick) { isSick = sick; }

void Character::UpdateHungerStatus() {
  // When no band matches the value, the previous status text stays.
  if (auto band = NeedBandOf(hunger)) hungerStatus = band->hungerStatus;
}

void Character::UpdateThirstStatus() {
  if (auto band = NeedBandOf(thirst)) thirstStatus = band->thirstStatus;
}

void Character::UpdateSprite() {
  engine::SpriteRenderer* r = renderer();
  if (!r) return;
  // The order is the priority: death hides sickness, and sickness hides hunger and thirst. A need
  // of exactly 50 still shows the default sprite.
  if (!isAlive)
    r->sprite = deadSprite;
  else if (isSick)
    r->sprite = sickSprite;
  else if (hunger < 50 || thirst < 50)
    r->sprite = hungryThirstySprite;
  else
    r->sprite = defaultSprite;
}

void Character::NewDay() {
  // Needs drop first, so the bands below judge the lowered values: a hunger of 55 is judged as 45.
  hunger = Clamp100(hunger - 10);
  thirst = Clamp100(thirst - 15);
  // Both changes land before the clamp, so a bad day can take more than is left.
  if (auto band = NeedBandOf(hunger)) {
    health += band->dailyHealthChange;
    hungerStatus = band->hungerStatus;
  }
  if (auto band = NeedBandOf(thirst)) {
    health += band->dailyHealthChange;
    thirstStatus = band->thirstStatus;
  }
  UpdateHungerStatus();
  UpdateThirstStatus();
  // Sickness also counts before the clamp. If the bands change nothing, a sick member with 20
  // health reaches -5, is clamped to 0 and has its first day at zero.
  if (isSick) health -= 25;
  health = Clamp100(health);
  engine::Log::Info(engine::format("Hunger: {0}, Status: {1}", hunger, hungerStatus));
  engine::Log::Info(engine::format("Thirst: {0}, Status: {1}", thirst, thirstStatus));
  UpdateSprite();
  if (health <= 0) {
    // Death is final: a member already dead is not announced dead again every other day.
    if (++daysWithZeroHealth >= 2 && isAlive) Die();
  } else {
    // Any day that ends above zero restarts the count, so only consecutive days lead to death.
    daysWithZeroHealth = 0;
  }
}

void Character::Die() {
  engine::Log::Info(characterName + " died.");
  isAlive = false;
  UpdateSprite();
  // StartExpedition deactivates the object, so a member who dies while away has to be made visible
  // again.
  gameObject().SetActive(true);
  daysWithZeroHealth = 0;
}

void Character::StartExpedition() {
  isInExpedition = true;
  gameObject().SetActive(false);
}

void Character::ReturnFromExpedition() {
  isInExpedition = false;
  // A member that never left its place finds it taken by itself: it is simply shown there.
  if (!bunkerReference || !bunkerReference->AddCharacterToSpecificSlot(&gameObject())) gameObject().SetActive(true);
}

void Character::OnPointerClick(const engine::ui::PointerEventData&) {
  engine::Log::Info("Character clicked!");
  engine::GameObject* owner = gameObject().world().Find(kPanelOwner);
  MemberDetails* panel = owner ? owner->GetComponent<MemberDetails>() : nullptr;
  if (!panel) {
    engine::Log::Warning(std::string("No CharacterDetailsPanel on \"") + kPanelOwner + "\"");
    return;
  }
  // The panel opens by position in its own list, so the member must be found there first; a
  // negative index means it is not listed.
  const int index = panel->IndexOf(*this);
  if (index < 0) {
    engine::Log::Warning(characterName + " is not one of the detail panel's characters");
    return;
  }
  panel->OpenPanel(index);
}

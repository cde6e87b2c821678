#pragma once
// A family member of the bunker days (Bob, Betty or Billy): hunger, thirst and health from 0 to
// 100, sickness, an expedition flag, the four looks and death. Not the colony's character: this
// one has no namespace and is registered for content as "BunkerCharacter", since the colony's
// character component holds the name "Character".
//
// A new day (NewDay) lowers hunger by 10 and thirst by 15, adds each need's band change to health
// (NeedBands.h), takes 25 more when sick, then clamps health to 0..100. A member whose health ends
// two new days in a row at 0 dies; death is final, and a dead member is not announced dead again.
// Tapping a member opens its detail panel (CharacterDetailsPanel on the object named "UI_Manager").
#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"
#include "shell/GameOverSources.h"

namespace engine {
class SpriteRenderer;
}
class MemberPlaces;

class Character : public engine::Component, public FamilyMemberState, public engine::ui::PointerClickHandler {
 public:
  static constexpr const char* kPanelOwner = "UI_Manager";

  std::string characterName;  // "Bob", "Betty" or "Billy": picks the member's place
  std::string hungerStatus;
  std::string thirstStatus;
  // Textures (content/textures/<name>.png) of the looks.
  std::string defaultSprite, hungryThirstySprite, sickSprite, deadSprite;
  float health = 100;
  float hunger = 100;  // 100 = fed
  float thirst = 100;  // 100 = not thirsty
  bool isSick = false;
  bool isInExpedition = false;  // away members are hidden
  bool isAlive = true;
  engine::Ref<MemberPlaces> bunkerReference;  // its Bunker
  int32_t daysWithZeroHealth = 0;  // consecutive new days ending with health 0
  glm::vec3 defaultPosition{0};    // where it stood on its first frame

  void NewDay();
  void UseFood();   // hunger + 60
  void UseWater();  // thirst + 65
  void UseAid();    // cured
  void SetSick(bool sick);
  void StartExpedition();
  void ReturnFromExpedition();
  void Die();
  // Dead, else sick, else hungry or thirsty (below 50), else the default look.
  void UpdateSprite();
  // The status words from the bands; unchanged for a value between two bands.
  void UpdateHungerStatus();
  void UpdateThirstStatus();

  bool IsAlive() const override { return isAlive; }

  void OnFirstFrame() override;
  void OnPointerClick(const engine::ui::PointerEventData& e) override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("characterName", &Character::characterName);
    t.Field("hungerStatus", &Character::hungerStatus);
    t.Field("thirstStatus", &Character::thirstStatus);
    t.Field("defaultSprite", &Character::defaultSprite);
    t.Field("hungryThirstySprite", &Character::hungryThirstySprite);
    t.Field("sickSprite", &Character::sickSprite);
    t.Field("deadSprite", &Character::deadSprite);
    t.Field("health", &Character::health);
    t.Field("hunger", &Character::hunger);
    t.Field("thirst", &Character::thirst);
    t.Field("isSick", &Character::isSick);
    t.Field("isInExpedition", &Character::isInExpedition);
    t.Field("isAlive", &Character::isAlive);
    t.Field("bunkerReference", &Character::bunkerReference);
    t.Field("daysWithZeroHealth", &Character::daysWithZeroHealth);
    t.Method("NewDay", &Character::NewDay);
    t.Method("UseFood", &Character::UseFood);
    t.Method("UseWater", &Character::UseWater);
    t.Method("UseAid", &Character::UseAid);
    t.Method("SetSick", &Character::SetSick);
    t.Method("StartExpedition", &Character::StartExpedition);
    t.Method("ReturnFromExpedition", &Character::ReturnFromExpedition);
    t.Method("Die", &Character::Die);
  }

 private:
  engine::SpriteRenderer* renderer() const;
};

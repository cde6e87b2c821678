#pragma once
// Small helpers of the bunker-days tests: fixed-step time, log counts, and shelves built in code
// from the packaged supply templates.
#include <string>
#include <vector>

#include "days/Bunker.h"
#include "days/Character.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"

namespace days_test {

constexpr float kStep = 1.0f / 60.0f;

inline void RunFor(engine::World& world, float seconds, float dt = kStep) {
  const double until = world.time().time + seconds - 1e-6;
  while (world.time().time < until) world.Step(dt);
}

inline int CountExact(const engine::LogCapture& log, const std::string& text) {
  int n = 0;
  for (const engine::LogLine& l : log.lines()) n += l.text == text;
  return n;
}

inline int CountStarting(const engine::LogCapture& log, const std::string& prefix) {
  int n = 0;
  for (const engine::LogLine& l : log.lines()) n += l.text.rfind(prefix, 0) == 0;
  return n;
}

// Shelves with `row_size` food and water slots, the six places and the three family places, made
// inactive so a test can change fields before the creation step; Activate() runs it.
struct Shelves {
  engine::World& world;
  Bunker* bunker = nullptr;

  explicit Shelves(engine::World& w, int row_size = 3) : world(w) {
    engine::GameObject* root = world.CreateObject("Bunker");
    root->SetActive(false);
    bunker = root->AddComponent<Bunker>();
    auto slot = [&](const std::string& name) { return Bunker::Slot(world.CreateObject(name, root)); };
    for (int i = 0; i < row_size; ++i) {
      bunker->foodSlots.push_back(slot("Food" + std::to_string(i)));
      bunker->waterSlots.push_back(slot("Water" + std::to_string(i)));
    }
    bunker->firstAidSlot = slot("FirstAid");
    bunker->gunSlot = slot("Gun");
    bunker->flashlightSlot = slot("Flashlight");
    bunker->gasMaskSlot = slot("GasMask");
    bunker->bodyArmorSlot = slot("BodyArmor");
    bunker->radioSlot = slot("Radio");
    for (int i = 0; i < 4; ++i) bunker->exposedCharacterSlots.push_back(slot("Place" + std::to_string(i)));
    bunker->foodTemplate = {"BunkerFood"};
    bunker->waterTemplate = {"BunkerWater"};
    bunker->firstAidTemplate = {"BunkerFirstAid"};
    bunker->gunTemplate = {"BunkerGun"};
    bunker->flashlightTemplate = {"BunkerFlashlight"};
    bunker->gasMaskTemplate = {"BunkerGasMask"};
    bunker->bodyArmorTemplate = {"BunkerBodyArmor"};
    bunker->radioTemplate = {"BunkerRadio"};
  }
  void Activate() { bunker->gameObject().SetActive(true); }
};

// A family member with a sprite renderer and its four looks, not yet on a shelf.
inline Character* MakeMember(engine::World& world, const std::string& name) {
  engine::GameObject* o = world.CreateObject(name);
  o->AddComponent<engine::SpriteRenderer>();
  Character* c = o->AddComponent<Character>();
  c->characterName = name;
  c->defaultSprite = "default";
  c->hungryThirstySprite = "hungry";
  c->sickSprite = "sick";
  c->deadSprite = "dead";
  return c;
}

}  // namespace days_test

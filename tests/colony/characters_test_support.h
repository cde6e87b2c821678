#pragma once
// Shared pieces of the character tests: a world with flat ground, characters and targets made the
// way templates make them, and an action that records what the character asked of it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colony/characters/Character.h"
#include "colony/characters/CharacterPathfind.h"
#include "colony/content/ActionBasic.h"
#include "colony/core/TheGame.h"
#include "colony/core/UniqueID.h"
#include "colony/world/Interactable.h"
#include "colony/world/Selectable.h"
#include "engine/core/Transform.h"
#include "world_test_support.h"

namespace Quarrow::Testing {

// An action that can be allowed or refused and that logs "start A", "stop A" in `log`.
class LoggedAction : public ActionBasic {
 public:
  bool allowed = true;
  std::vector<std::string>* log = nullptr;
  std::function<void(Character*, Interactable*)> on_start;

  void StartAction(Character* c, Interactable* t) override {
    Note("start");
    if (on_start) on_start(c, t);
  }
  void StopAction(Character*, Interactable*) override { Note("stop"); }
  bool CanDoAction(Character*, Interactable*) override { return allowed; }

 private:
  void Note(const std::string& what) {
    if (log) log->push_back(what + " " + id);
  }
};

class CharacterTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Floor(200);
  }

  std::shared_ptr<LoggedAction> Action(const std::string& id) {
    auto a = std::make_shared<LoggedAction>();
    a->id = id;
    a->log = &log;
    return a;
  }
  // On the ground at `pos`, with a unique id (none for ""), and a pathfinder when asked for.
  Character* MakeCharacter(const std::string& name, const glm::vec3& pos, const std::string& uid = "",
                           bool pathfind = false) {
    engine::GameObject* o = Make<Selectable, UniqueID, Character>(name, pos);
    o->GetComponent<UniqueID>()->uid = uid;
    if (pathfind) o->AddComponent<CharacterPathfind>();
    Start(o);
    return o->GetComponent<Character>();
  }
  // Used from 1 unit away.
  Interactable* MakeTarget(const std::string& name, const glm::vec3& pos, const std::string& uid = "") {
    engine::GameObject* o = Make<UniqueID, Interactable>(name, pos);
    o->GetComponent<UniqueID>()->uid = uid;
    o->GetComponent<Interactable>()->use_range = 1;
    Start(o);
    return o->GetComponent<Interactable>();
  }
  // A colony controller running at `speed`.
  TheGame* Game(float speed = 1) {
    TheGame* game = Start(Make<TheGame>("TheGame"))->GetComponent<TheGame>();
    game->speed_multiplier = speed;
    return game;
  }
  void Frames(int n, float dt = 1.0f / 30) { world->RunFrames(n, dt); }

  std::vector<std::string> log;
};

}  // namespace Quarrow::Testing

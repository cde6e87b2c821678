#pragma once
// What the world objects need from parts of the colony that are built on top of them: characters,
// damageable objects, colonists, buildings and NPCs. Each owner installs its answers here when its
// code exists; an answer nobody installed behaves as if the scene had none of that kind.
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

namespace engine {
class GameObject;
}

namespace Quarrow {

class Character;
class CraftData;
class Interactable;

struct WorldHooks {
  // --- characters
  // The object's Character, or nullptr.
  std::function<Character*(engine::GameObject& object)> character_of;
  // The scene object a character lives on.
  std::function<engine::GameObject*(Character& character)> object_of;
  // A character whose current order targets an interactable, and the interaction slot it took.
  struct TargetSlot {
    Character* character = nullptr;
    int index = 0;
  };
  // The characters targeting `target`, in creation order.
  std::function<std::vector<TargetSlot>(const Interactable& target)> targeting;

  // --- damage and colonists
  // Kills the object through its Destructible; false when it has none.
  std::function<bool(engine::GameObject& object)> kill_destructible;
  std::function<bool(const engine::GameObject& object)> is_colonist;

  // --- creation of the kinds that live elsewhere: the new scene object, or nullptr.
  using Create = std::function<engine::GameObject*(const std::shared_ptr<CraftData>& data, const glm::vec3& pos)>;
  Create create_construction;
  Create create_colonist;
  Create create_npc;

  static WorldHooks& Get();
};

}  // namespace Quarrow

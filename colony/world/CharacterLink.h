#pragma once
// What the world objects know of a character. The character kind lives above them, so they only
// name `Character`; the component that is one also implements this interface, which lets a region
// find the character on a collider's object and an interactable find where a character stands.
namespace engine {
class GameObject;
}

namespace Quarrow {

class Character;

class CharacterLink {
 public:
  virtual ~CharacterLink() = default;
  virtual Character* AsCharacter() = 0;
  virtual bool IsColonist() const { return false; }

  // The character on `object`, or nullptr.
  static Character* CharacterOf(engine::GameObject& object);
  static CharacterLink* LinkOn(const engine::GameObject& object);
  // The live object a character lives on, or nullptr. Found once, then kept as a weak handle.
  static engine::GameObject* ObjectOf(Character* character);
};

}  // namespace Quarrow

#pragma once
// Marks the sibling that makes a character a colonist (the colonist component implements it).
namespace Quarrow {

class CharacterColonistLink {
 public:
  virtual ~CharacterColonistLink() = default;
};

}  // namespace Quarrow

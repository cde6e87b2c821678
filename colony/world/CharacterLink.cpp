#include "colony/world/CharacterLink.h"

#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace Quarrow {

namespace {

// Characters by address, to the object they were found on. An entry whose object is gone reads
// empty, so an address used again by a newer character is looked up afresh.
struct CharacterObjects {
  std::unordered_map<const Character*, engine::Ref<engine::GameObject>> objects;
};

}  // namespace

CharacterLink* CharacterLink::LinkOn(const engine::GameObject& object) {
  return object.GetComponent<CharacterLink>();
}

Character* CharacterLink::CharacterOf(engine::GameObject& object) {
  CharacterLink* link = LinkOn(object);
  Character* character = link ? link->AsCharacter() : nullptr;
  if (character) object.world().Resource<CharacterObjects>().objects[character].Reset(&object);
  return character;
}

engine::GameObject* CharacterLink::ObjectOf(Character* character) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!character || !world) return nullptr;
  auto& known = world->Resource<CharacterObjects>().objects;
  auto it = known.find(character);
  if (it != known.end())
    if (engine::GameObject* object = it->second.get())
      if (CharacterLink* link = LinkOn(*object); link && link->AsCharacter() == character) return object;
  // One walk of the world records every character in it, so the first look-up of each of many
  // characters does not walk it again. Backwards, so the earliest object of a character wins.
  known.erase(character);
  const std::vector<CharacterLink*> links = world->FindObjectsOfType<CharacterLink>(true);
  for (auto link = links.rbegin(); link != links.rend(); ++link)
    if (Character* found = (*link)->AsCharacter())
      if (auto* component = dynamic_cast<engine::Component*>(*link)) known[found].Reset(&component->gameObject());
  it = known.find(character);
  return it == known.end() ? nullptr : it->second.get();
}

}  // namespace Quarrow

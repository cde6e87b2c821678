#pragma once
// The persistent identity of a colony object: a string id that keys the object's records in the
// world state, sub-ids (id + "_" + tag) under which its components keep loose values, and a
// persistent hidden mark.
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace engine {
class RandomGenerator;
}

namespace Quarrow {

class UniqueID : public engine::Component {
 public:
  std::string uid_prefix;  // put in front of generated ids
  std::string uid;         // the id; authored for scene-placed objects
  std::map<std::string, std::string> sub_dict;  // sub-ids made so far, by tag

  // Live components by id; the one registered last wins.
  static engine::PerWorld<std::unordered_map<std::string, engine::Ref<UniqueID>>> dict_id;

  static constexpr const char* kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  // A random string from the 62-letter alphabet, its length drawn from min to max - 1; "" when
  // that length is below 1. Every draw comes from the global generator, in order.
  static std::string GenerateUniqueID(int min, int max);
  // The same drawn from `random`.
  static std::string GenerateUniqueID(int min, int max, engine::RandomGenerator& random);
  // A fresh id for an object made at run time: `prefix` and 11 to 16 letters from the ids' own
  // generator, drawn again while a live object or any record of the world state holds it. Its
  // own generator, so reseeding the global one (a world regenerated from its seed) cannot make it
  // repeat the ids of an earlier run.
  static std::string NewRuntimeID(const std::string& prefix = "");
  // Whether `id` is held by a live object or keys anything in the world state (a record, a
  // removed or hidden mark, or a value under one of its sub-ids).
  static bool IsIdTaken(const std::string& id);
  // The run-time ids' generator, seeded differently on every launch until SeedIds is called.
  static engine::RandomGenerator& IdRandom();
  static void SeedIds(uint64_t seed);

  bool HasUID() const { return !uid.empty(); }
  // Re-registers under the new id (an empty one is not registered) and forgets the sub-ids.
  void SetUID(const std::string& new_uid);
  // SetUID with the prefix and a fresh run-time id (NewRuntimeID).
  void GenerateUID();
  // A fresh id without touching the registry (authoring).
  void GenerateUIDEditor();

  // uid + "_" + tag, cached; "" (and nothing cached) while the id is empty.
  std::string GetSubUID(const std::string& sub_tag);
  void SetString(const std::string& sub_tag, const std::string& value);
  std::string GetString(const std::string& sub_tag);
  bool HasString(const std::string& sub_tag);
  void SetInt(const std::string& sub_tag, int value);
  int GetInt(const std::string& sub_tag);
  bool HasInt(const std::string& sub_tag);
  void SetFloat(const std::string& sub_tag, float value);
  float GetFloat(const std::string& sub_tag);
  bool HasFloat(const std::string& sub_tag);
  // Removes the string, float and int under the tag's sub-id.
  void RemoveSubUID(const std::string& sub_tag);
  // The same for every sub-id asked for so far; then forgets them.
  void RemoveAllSubUIDs();

  // Persistently hidden: marked in the world state and switched off; Show undoes both.
  void Hide();
  void Show();

  // Gives ids to a set of objects: of repeated ids only the first stays; every empty id gets
  // prefix + a fresh string not used in the set. Draws follow the set's order, so a seeded
  // generator reproduces the same ids.
  static void GenerateAll(const std::vector<UniqueID*>& objects);
  // The same rule on plain strings: prefixes[i] belongs to ids[i]; ids are changed in place.
  static void GenerateAllIds(const std::vector<std::string>& prefixes, std::vector<std::string>& ids);
  // Empties every id of the set (the registry is left as it is).
  static void ClearAll(const std::vector<UniqueID*>& objects);
  static bool HasID(const std::string& id);
  static engine::GameObject* GetByID(const std::string& id);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("uid_prefix", &UniqueID::uid_prefix);
    t.Field("uid", &UniqueID::uid);
  }

 private:
  void Register();
  void Unregister();
};

}  // namespace Quarrow

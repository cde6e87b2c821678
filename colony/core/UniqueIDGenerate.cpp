// Id generation, kept apart from the world-state access so authoring tools can use it alone.
#include <chrono>
#include <random>
#include <set>

#include "colony/core/UniqueID.h"
#include "engine/platform/Random.h"

namespace Quarrow {

std::string UniqueID::GenerateUniqueID(int min, int max) {
  return GenerateUniqueID(min, max, engine::Random::Global());
}

std::string UniqueID::GenerateUniqueID(int min, int max, engine::RandomGenerator& random) {
  // The upper bound of Range is exclusive: (11, 17) gives lengths 11 to 16. The length is drawn
  // before the letters, so even a result of "" uses up one draw of `random`.
  const int length = random.Range(min, max);
  if (length < 1) return "";
  static const std::string alphabet = kAlphabet;
  std::string out;
  out.reserve(static_cast<size_t>(length));
  for (int i = 0; i < length; ++i) out += alphabet[random.Range(0, static_cast<int>(alphabet.size()))];
  return out;
}

engine::RandomGenerator& UniqueID::IdRandom() {
  // The lambda runs once, on the first call. SeedIds also comes through here, so its seed replaces
  // the clock-based one even when it is the first caller.
  static engine::RandomGenerator ids([] {
    uint64_t seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                    static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    try {
      std::random_device device;
      seed ^= (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
      // No entropy source: the clocks still vary between launches.
    }
    return seed;
  }());
  return ids;
}

void UniqueID::SeedIds(uint64_t seed) { IdRandom().Seed(seed); }

void UniqueID::GenerateAllIds(const std::vector<std::string>& prefixes, std::vector<std::string>& ids) {
  std::set<std::string> used;
  // All authored ids are collected before any is generated, so a fresh id cannot equal one
  // standing later in the list. With {"a", "", "a"} the last entry is emptied here, and the loop
  // below fills the second and third.
  for (std::string& id : ids) {
    if (id.empty()) continue;
    if (!used.insert(id).second) id.clear();
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    if (!ids[i].empty()) continue;
    // An id with no matching prefix gets an empty one.
    const std::string& prefix = i < prefixes.size() ? prefixes[i] : std::string();
    std::string fresh;
    do {
      fresh = prefix + GenerateUniqueID(11, 17);
    } while (used.count(fresh) > 0);
    ids[i] = fresh;
    used.insert(fresh);
  }
}

void UniqueID::GenerateAll(const std::vector<UniqueID*>& objects) {
  std::vector<UniqueID*> present;
  std::vector<std::string> prefixes, ids;
  for (UniqueID* o : objects) {
    // Null entries are skipped in all three lists at once, which keeps present[i], prefixes[i] and
    // ids[i] about the same object.
    if (!o) continue;
    present.push_back(o);
    prefixes.push_back(o->uid_prefix);
    ids.push_back(o->uid);
  }
  GenerateAllIds(prefixes, ids);
  for (size_t i = 0; i < present.size(); ++i) present[i]->uid = ids[i];
}

void UniqueID::ClearAll(const std::vector<UniqueID*>& objects) {
  for (UniqueID* o : objects)
    if (o) o->uid.clear();
}

}  // namespace Quarrow

/*
 * Collects start steps and creators in one process-wide table, then gives a ColonyKinds its own
 * copy when it is constructed. Steps are copied as they are, while creators are replayed through
 * SetCreatorImpl. Later edits touch only that copy, from which Steps picks a sorted list and
 * Create picks a creator.
 */
#include "colony/core/ColonyKinds.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

namespace {

struct Defaults {
  std::vector<StartStep> steps;
  // Closures rather than Creator values, because Creator is private to ColonyKinds and cannot be
  // named here.
  std::vector<std::function<void(ColonyKinds&)>> creators;
};

// The local static is built on first use, so registrations from other files' static initialisers
// find it ready in whatever order they run.
Defaults& TheDefaults() {
  static Defaults defaults;
  return defaults;
}

}  // namespace

void ParentUnder(engine::GameObject& object, engine::GameObject* parent) { object.SetParent(parent); }

StartStep ColonyKinds::Step(std::string name, StartPhase phase, int order, std::function<void(StartContext&)> run) {
  StartStep step;
  step.name = std::move(name);
  step.phase = phase;
  step.order = order;
  step.run = std::move(run);
  return step;
}

bool ColonyKinds::AddDefault(StartStep step) {
  for (const StartStep& other : TheDefaults().steps) {
    // Two empty optionals compare equal, so without the first test any two steps that re-create
    // nothing would clash.
    if (other.name == step.name || (step.respawns && other.respawns == step.respawns)) {
      engine::Log::Error("Colony start step \"" + step.name + "\" clashes with \"" + other.name + "\"; not added");
      return false;
    }
  }
  TheDefaults().steps.push_back(std::move(step));
  return true;
}

bool ColonyKinds::AddDefaultCreatorImpl(Creator creator) {
  TheDefaults().creators.push_back([creator](ColonyKinds& kinds) { kinds.SetCreatorImpl(creator); });
  return true;
}

ColonyKinds& ColonyKinds::Of(engine::World& world) { return world.Resource<ColonyKinds>(); }

ColonyKinds::ColonyKinds() : steps_(TheDefaults().steps) {
  for (const auto& add : TheDefaults().creators) add(*this);
}

void ColonyKinds::SetStep(StartStep step) {
  for (StartStep& other : steps_)
    if (other.name == step.name) {
      other = std::move(step);
      return;
    }
  steps_.push_back(std::move(step));
}

bool ColonyKinds::RemoveStep(const std::string& name) {
  return std::erase_if(steps_, [&](const StartStep& s) { return s.name == name; }) > 0;
}

void ColonyKinds::SetCreatorImpl(Creator creator) {
  for (Creator& other : creators_)
    if (other.type == creator.type) {
      // Replacing in place keeps the entry's position, which decides who wins in Create's second
      // pass.
      other = std::move(creator);
      return;
    }
  creators_.push_back(std::move(creator));
}

std::vector<StartStep> ColonyKinds::Steps(StartPhase phase, const std::string& scene) const {
  std::vector<StartStep> out;
  for (const StartStep& step : steps_)
    if (step.phase == phase && (step.only_in_scene.empty() || step.only_in_scene == scene)) out.push_back(step);
  // Orders 200 "b", 100 "z" and 200 "a" come out as z, a, b.
  std::stable_sort(out.begin(), out.end(), [](const StartStep& a, const StartStep& b) {
    return a.order != b.order ? a.order < b.order : a.name < b.name;
  });
  return out;
}

engine::GameObject* ColonyKinds::Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos,
                                        const std::optional<glm::quat>& rot) const {
  if (!data) return nullptr;
  const CSData& definition = *data;
  // Exact types go first, or a base class's creator registered earlier would take a subclass's
  // definition. A matching entry with an empty function ends the search with nullptr; it does not
  // fall back to a base creator.
  for (const Creator& creator : creators_)
    if (creator.is_exact(definition)) return creator.create ? creator.create(data, pos, rot) : nullptr;
  for (const Creator& creator : creators_)
    if (creator.matches(definition)) return creator.create ? creator.create(data, pos, rot) : nullptr;
  return nullptr;
}

}  // namespace Quarrow

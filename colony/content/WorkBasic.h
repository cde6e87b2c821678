#pragma once
// A work: a standing job the colony gives a colonist without the player (building, producing,
// fighting, harvesting). Each is a content asset of one work class. A work finds its best target
// near a point, tells whether a colonist can do it on a target and whether a target may take
// another worker, and gives the automatic order when it starts. It keeps no per-colonist state:
// the colonist holds its current work and target, and the colonist manager assigns and ends works.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "colony/content/CSData.h"
#include "colony/content/ContentRegistry.h"

namespace Quarrow {

class Colonist;
class Interactable;

class WorkBasic : public CSData {
 public:
  std::string id;     // unique among works; the player's per-colonist switch stores it
  int priority = 0;   // a higher one may take a colonist away from a lower one
  float range = 100;  // target search radius around a base point, and the farthest a colonist may be

  // Every registered work, by ascending priority; equal priorities keep their load order.
  static Registry<WorkBasic> list;

  virtual void StartWork(Colonist* colonist) {}
  virtual void StopWork(Colonist* colonist) {}
  virtual void UpdateWork(Colonist* colonist) {}
  virtual bool CanDoWork(Colonist* colonist, Interactable* target) { return true; }
  virtual bool CanBeAutoAssigned(Interactable* target) { return true; }
  virtual Interactable* FindBestTarget(const glm::vec3& pos) { return nullptr; }
  int GetPriority() const { return priority; }

  // Empties the registry, adds every work asset under assets/<folder> ("" for all), then sorts.
  static void Load(const std::string& folder = "");
  // The first with that id, or none.
  static std::shared_ptr<WorkBasic> Get(const std::string& id);
  // The first of class T or derived from it, or none.
  template <class T>
  static std::shared_ptr<T> Get() {
    for (const std::shared_ptr<WorkBasic>& w : list)
      if (auto t = std::dynamic_pointer_cast<T>(w)) return t;
    return nullptr;
  }
  static const Registry<WorkBasic>& GetAll() { return list; }
  // Sorts by ascending priority, keeping the order of equal ones.
  static void SortByPriority(Registry<WorkBasic>& works);

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    CSData::Describe(t);
    t.Field("id", &WorkBasic::id);
    t.Field("priority", &WorkBasic::priority);
    t.Field("range", &WorkBasic::range);
  }
};

}  // namespace Quarrow

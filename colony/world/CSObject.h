#pragma once
// The base of every colony object made from a content definition (colonists, buildings, items,
// NPCs, generic spawnables): a registry of the live ones, the connection to the colony
// controller's start, load, new-game and save hooks, and creation of any of them from a
// definition.
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class CSData;
class Selectable;
class TheGame;

class CSObject : public engine::Component {
 public:
  engine::Ref<Selectable> cselect;  // the object's own selectable, found at creation (may be none)

  // Every live colony object, in creation order.
  static engine::PerWorld<std::vector<CSObject*>> obj_list;

  // Subclasses that override these two call the base first.
  void OnCreate() override;
  void OnRemove() override;

  // Through the controller's onStart.
  virtual void AfterStart() {}
  // The game started from a saved world state.
  virtual void AfterLoad() {}
  // The game started as a new game.
  virtual void AfterNew() {}
  // Just before a save: write the object's state into the world state.
  virtual void BeforeSave(const std::string& file) {}
  // Through the Selectable when there is one (its Destructible first), else destroyed at once.
  virtual void Kill();
  // The definition the object was made from; none for an object without one.
  virtual std::shared_ptr<CSData> GetData() const { return nullptr; }

  // A world object made from `data` (spawnables, items, buildings, colonists, NPCs; a craft group
  // picks one of its members); nullptr for anything else.
  static engine::GameObject* Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos);
  static engine::GameObject* Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos, const glm::quat& rot);
  // Registered objects made from `data` lying strictly closer than `radius`.
  static int CountObjectsInRadius(const CSData* data, const glm::vec3& pos, float radius);
  // The nearest registered object strictly closer than `range`; the earlier one wins a tie.
  static CSObject* GetNearest(const glm::vec3& pos, float range);
  static const std::vector<CSObject*>& GetAll() { return obj_list; }

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
  }

 private:
  engine::Ref<TheGame> subscribed_;
  engine::CallbackToken on_start_ = 0, on_load_ = 0, on_new_ = 0, before_save_ = 0;
};

}  // namespace Quarrow

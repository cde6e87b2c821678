#include "colony/world/CSObject.h"

#include <algorithm>
#include <optional>

#include "colony/content/CraftGroupData.h"
#include "colony/content/RandomPick.h"
#include "colony/core/ColonyKinds.h"
#include "colony/core/TheGame.h"
#include "colony/world/Selectable.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

engine::PerWorld<std::vector<CSObject*>> CSObject::obj_list;

void CSObject::OnCreate() {
  obj_list.push_back(this);
  cselect.Reset(GetComponent<Selectable>());
  if (TheGame* game = TheGame::Get()) {
    subscribed_.Reset(game);
    on_start_ = game->onStart.Add([this] { AfterStart(); }, this);
    on_load_ = game->onStartLoad.Add([this] { AfterLoad(); }, this);
    on_new_ = game->onStartNewGame.Add([this] { AfterNew(); }, this);
    before_save_ = game->beforeSave.Add([this](const std::string& file) { BeforeSave(file); }, this);
  }
}

void CSObject::OnRemove() {
  std::erase(obj_list.value(), this);
  if (TheGame* game = subscribed_.get()) {
    game->onStart.Remove(on_start_);
    game->onStartLoad.Remove(on_load_);
    game->onStartNewGame.Remove(on_new_);
    game->beforeSave.Remove(before_save_);
  }
  subscribed_.Reset();
}

void CSObject::Kill() {
  if (Selectable* select = cselect.get()) {
    select->Kill(0);
    return;
  }
  // At once, also from inside a frame: the world keeps the memory until the frame's end, so the
  // step that called Kill and every walk still holding the object only see it as removed.
  gameObject().world().DestroyImmediate(&gameObject());
}

namespace {

// A craft group stands for one of its members, picked at random; the kind of what is left makes it.
engine::GameObject* CreateResolved(std::shared_ptr<CSData> data, const glm::vec3& pos,
                                   const std::optional<glm::quat>& rot) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return nullptr;
  // A craft group may hold groups; a chain this deep is a group that holds itself.
  for (int depth = 0; data && depth <= kMaxGroupDepth; ++depth) {
    auto group = std::dynamic_pointer_cast<CraftGroupData>(data);
    if (!group) return ColonyKinds::Of(*world).Create(data, pos, rot);
    data = group->GetRandomData();
  }
  return nullptr;
}

}  // namespace

engine::GameObject* CSObject::Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos) {
  return CreateResolved(data, pos, std::nullopt);
}

engine::GameObject* CSObject::Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos, const glm::quat& rot) {
  return CreateResolved(data, pos, rot);
}

int CSObject::CountObjectsInRadius(const CSData* data, const glm::vec3& pos, float radius) {
  int count = 0;
  if (!data) return 0;
  for (CSObject* obj : obj_list) {
    std::shared_ptr<CSData> own = obj->GetData();
    if (own.get() == data && glm::distance(obj->transform().position(), pos) < radius) ++count;
  }
  return count;
}

CSObject* CSObject::GetNearest(const glm::vec3& pos, float range) {
  CSObject* best = nullptr;
  float best_dist = range;
  for (CSObject* obj : obj_list) {
    const float d = glm::distance(obj->transform().position(), pos);
    if (d < best_dist) {
      best = obj;
      best_dist = d;
    }
  }
  return best;
}

}  // namespace Quarrow

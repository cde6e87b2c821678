#include "colony/world/CSObject.h"

#include <algorithm>

#include "colony/content/ColonistData.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/NPCData.h"
#include "colony/content/RandomPick.h"
#include "colony/content/SpawnData.h"
#include "colony/core/TheGame.h"
#include "colony/world/Item.h"
#include "colony/world/Selectable.h"
#include "colony/world/Spawnable.h"
#include "colony/world/WorldHooks.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

std::vector<CSObject*> CSObject::obj_list;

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
  std::erase(obj_list, this);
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

engine::GameObject* CreateResolved(std::shared_ptr<CSData> data, const glm::vec3& pos) {
  WorldHooks& hooks = WorldHooks::Get();
  // A craft group may hold groups; a chain this deep is a group that holds itself.
  for (int depth = 0; data && depth <= kMaxGroupDepth; ++depth) {
    if (auto spawn = std::dynamic_pointer_cast<SpawnData>(data)) return Spawnable::Create(spawn, pos);
    if (auto item = std::dynamic_pointer_cast<ItemData>(data)) {
      Item* made = Item::Create(item, pos, 1);
      return made ? &made->gameObject() : nullptr;
    }
    auto craft = std::dynamic_pointer_cast<CraftData>(data);
    if (std::dynamic_pointer_cast<ConstructionData>(data))
      return hooks.create_construction ? hooks.create_construction(craft, pos) : nullptr;
    if (std::dynamic_pointer_cast<ColonistData>(data))
      return hooks.create_colonist ? hooks.create_colonist(craft, pos) : nullptr;
    if (std::dynamic_pointer_cast<NPCData>(data)) return hooks.create_npc ? hooks.create_npc(craft, pos) : nullptr;
    auto group = std::dynamic_pointer_cast<CraftGroupData>(data);
    if (!group) return nullptr;
    data = group->GetRandomData();
  }
  return nullptr;
}

}  // namespace

engine::GameObject* CSObject::Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos) {
  return CreateResolved(data, pos);
}

engine::GameObject* CSObject::Create(const std::shared_ptr<CSData>& data, const glm::vec3& pos, const glm::quat& rot) {
  engine::GameObject* made = CreateResolved(data, pos);
  if (made) made->transform().SetRotation(rot);
  return made;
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

#include "colony/core/TheData.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheData, "TheData");
ENGINE_REGISTER_TYPE(GameData, "GameData");
ENGINE_REGISTER_TYPE(AssetData, "AssetData");

engine::Ref<TheData> TheData::instance;

namespace {
std::map<std::string, TheData::ContentLoader>& Loaders() {
  static std::map<std::string, TheData::ContentLoader> loaders;
  return loaders;
}
}  // namespace

TheData* TheData::Get() {
  if (!instance)
    if (engine::World* world = engine::World::CurrentOrNull()) instance.Reset(world->FindObjectOfType<TheData>());
  return instance.get();
}

GameData* GameData::Get() {
  TheData* d = TheData::Get();
  return d ? d->data.get() : nullptr;
}

AssetData* AssetData::Get() {
  TheData* d = TheData::Get();
  return d ? d->assets.get() : nullptr;
}

const std::vector<std::string>& TheData::ContentKinds() {
  static const std::vector<std::string> kinds = {
      "SpawnData", "CraftData", "ItemData", "ColonistData", "ColonistSkinData", "CraftGroupData", "AttributeData",
      "ConstructionData", "TechData", "NPCData", "QuestData", "LevelData", "ActionBasic", "WorkBasic"};
  return kinds;
}

void TheData::SetContentLoader(const std::string& kind, ContentLoader loader) { Loaders()[kind] = std::move(loader); }

void TheData::OnCreate() {
  instance.Reset(this);
  if (assets) {
    EnsureSystemObject("TheUI", assets->ui_canvas);
    EnsureSystemObject("TheAudio", assets->audio_manager);
    EnsureSystemObject("SelectionFX", assets->selection_fx);
  }
  Load();
}

void TheData::OnRemove() {
  if (instance.get() == this) instance.Reset(nullptr);
}

void TheData::Load() {
  for (const std::string& kind : ContentKinds()) {
    auto it = Loaders().find(kind);
    if (it != Loaders().end() && it->second) it->second(load_folder);
  }
}

void TheData::EnsureSystemObject(const std::string& type_name, const engine::TemplateRef& tmpl) {
  if (tmpl.empty()) return;
  engine::World& world = gameObject().world();
  for (const auto& object : world.objects())
    for (engine::Component* c : object->GetComponents<engine::Component>())
      if (c->TypeName() == type_name) return;
  world.Instantiate(tmpl);
}

}  // namespace Quarrow

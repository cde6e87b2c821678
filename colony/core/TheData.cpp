/*
 * Keeps a process-wide table of content kinds, each with a function to fill its registry and one
 * to empty it, and runs them for the scene's TheData. Kinds add themselves during static
 * initialisation; when the component is created it first makes the absent system objects and then
 * loads every kind in a fixed order. GameData and AssetData are reached through the same instance.
 */
#include "colony/core/TheData.h"

#include <algorithm>
#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace Quarrow {

ENGINE_REGISTER_TYPE(TheData, "TheData");
ENGINE_REGISTER_TYPE(GameData, "GameData");
ENGINE_REGISTER_TYPE(AssetData, "AssetData");

engine::PerWorld<engine::Ref<TheData>> TheData::instance;

namespace {

struct ContentKindEntry {
  TheData::ContentLoader load;
  std::function<void()> clear;
};

// A function-local static is built on first use, so a kind can register from another file's static
// initialiser whichever runs first. The map sorts by name, which gives the kinds outside the fixed
// list their order.
std::map<std::string, ContentKindEntry>& Kinds() {
  static std::map<std::string, ContentKindEntry> kinds;
  return kinds;
}

// The colony's own kinds, in the order they are filled.
const std::vector<std::string>& FixedOrder() {
  static const std::vector<std::string> kinds = {
      "SpawnData", "CraftData", "ItemData", "ColonistData", "ColonistSkinData", "CraftGroupData", "AttributeData",
      "ConstructionData", "TechData", "NPCData", "QuestData", "LevelData", "ActionBasic", "WorkBasic"};
  return kinds;
}

}  // namespace

// A failed search is not remembered: the next call looks through the scene again.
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

// With "TechData", "ItemData" and "Extra" registered, the result is ItemData, TechData, Extra. A
// fixed name that nobody registered is left out.
std::vector<std::string> TheData::ContentKinds() {
  std::vector<std::string> out;
  for (const std::string& kind : FixedOrder())
    if (Kinds().count(kind)) out.push_back(kind);
  for (const auto& [kind, entry] : Kinds())
    if (std::find(FixedOrder().begin(), FixedOrder().end(), kind) == FixedOrder().end()) out.push_back(kind);
  return out;
}

bool TheData::AddContentKind(const std::string& kind, ContentLoader load, std::function<void()> clear) {
  // On a name already present emplace changes nothing, so the first registration stays.
  return Kinds().emplace(kind, ContentKindEntry{std::move(load), std::move(clear)}).second;
}

void TheData::LoadRegistries(const std::string& folder) {
  for (const std::string& kind : ContentKinds())
    if (const ContentKindEntry& entry = Kinds()[kind]; entry.load) entry.load(folder);
}

void TheData::ClearRegistries() {
  for (auto& [kind, entry] : Kinds())
    if (entry.clear) entry.clear();
}

void TheData::OnCreate() {
  // Set before the rest, so that code run by the steps below finds this instance through Get.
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

void TheData::Load() { LoadRegistries(load_folder); }

void TheData::EnsureSystemObject(const std::string& type_name, const engine::TemplateRef& tmpl) {
  if (tmpl.empty()) return;
  engine::World& world = gameObject().world();
  // Looks at the components of every object in the world and stops at the first whose registered
  // type name matches, so a scene that brings its own "TheAudio" gets no second one.
  for (const auto& object : world.objects())
    for (engine::Component* c : object->GetComponents<engine::Component>())
      if (c->TypeName() == type_name) return;
  world.Instantiate(tmpl);
}

}  // namespace Quarrow

#pragma once
// The colony's content registry: owns the settings assets, makes sure the system objects (user
// interface canvas, audio manager, selection effect) exist, and fills the registry of every
// content kind before anything looks content up.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "colony/core/AssetData.h"
#include "colony/core/GameData.h"
#include "engine/core/Component.h"
#include "engine/core/PerWorld.h"

namespace Quarrow {

class TheData : public engine::Component {
 public:
  std::shared_ptr<GameData> data;     // gameplay settings
  std::shared_ptr<AssetData> assets;  // system object templates
  std::string load_folder;            // sub-folder of the packaged content to load; "" for all

  static engine::PerWorld<engine::Ref<TheData>> instance;
  // The instance; when unset, the scene's TheData, cached.
  static TheData* Get();

  // Clears and refills every content kind's registry from `load_folder`, in a fixed order.
  void Load();

  // The content kinds that added themselves, in the order Load fills them: the colony's own kinds
  // in their fixed order, then any other by name.
  static std::vector<std::string> ContentKinds();
  // From the kind's own .cpp, at static initialisation: its registry's static Load and how to
  // empty it. False for a name already taken.
  using ContentLoader = std::function<void(const std::string& folder)>;
  static bool AddContentKind(const std::string& kind, ContentLoader load, std::function<void()> clear);
  // Every kind's registry filled from `folder`, in order, with no TheData (tools and tests).
  static void LoadRegistries(const std::string& folder);
  // Every kind's registry emptied. Content registries are the one process-wide state of the
  // colony; this is their one reset.
  static void ClearRegistries();

  int ExecutionOrder() const override { return -1000; }
  void OnCreate() override;
  void OnRemove() override;

  template <class T>
  static void Describe(engine::TypeBuilder<T>& t) {
    engine::Component::Describe(t);
    t.Field("data", &TheData::data);
    t.Field("assets", &TheData::assets);
    t.Field("load_folder", &TheData::load_folder);
  }

 private:
  // Makes `tmpl` when no component of the registered type `type_name` is in the scene.
  void EnsureSystemObject(const std::string& type_name, const engine::TemplateRef& tmpl);
};

}  // namespace Quarrow

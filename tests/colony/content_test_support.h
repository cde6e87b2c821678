#pragma once
// A private content folder for one test: assets written as JSON text, the content root pointed
// at it, and everything put back (root, caches, registries, installed checks) afterwards.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <unistd.h>

#include "colony/content/AttributeData.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/CraftChecks.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/LevelData.h"
#include "colony/content/NPCData.h"
#include "colony/content/SpawnData.h"
#include "engine/content/Content.h"

namespace test_support {

inline void ClearRegistries() {
  Quarrow::SpawnData::spawn_list.clear();
  Quarrow::CraftData::craft_list.clear();
  Quarrow::ItemData::item_list.clear();
  Quarrow::ColonistData::colonist_list.clear();
  Quarrow::ColonistSkinData::skin_list.clear();
  Quarrow::CraftGroupData::craft_group_list.clear();
  Quarrow::AttributeData::attribute_list.clear();
  Quarrow::ConstructionData::construction_list.clear();
  Quarrow::NPCData::npc_list.clear();
  Quarrow::LevelData::level_list.clear();
}

// Every registry of the content definitions, in the order the colony loads them.
inline void LoadAllRegistries(const std::string& folder = "") {
  Quarrow::SpawnData::Load(folder);
  Quarrow::CraftData::Load(folder);
  Quarrow::ItemData::Load(folder);
  Quarrow::ColonistData::Load(folder);
  Quarrow::ColonistSkinData::Load(folder);
  Quarrow::CraftGroupData::Load(folder);
  Quarrow::AttributeData::Load(folder);
  Quarrow::ConstructionData::Load(folder);
  Quarrow::NPCData::Load(folder);
  Quarrow::LevelData::Load(folder);
}

class TempContent {
 public:
  TempContent() : old_root_(engine::Content::Root()) {
    const char* base = std::getenv("QUARROW_DATA_DIR");
    std::string pattern = std::string(base ? base : "/tmp") + "/content-XXXXXX";
    root_ = mkdtemp(pattern.data()) ? pattern : std::string();
    std::filesystem::create_directories(root_ + "/scenes");
    std::filesystem::create_directories(root_ + "/assets");
    engine::Content::SetRoot(root_);
  }
  ~TempContent() {
    ClearRegistries();
    Quarrow::CraftChecks::Reset();
    engine::Content::SetRoot(old_root_);
    std::error_code ec;
    if (!root_.empty()) std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // An asset at assets/<path>.json.
  void Asset(const std::string& path, const std::string& json) {
    const std::filesystem::path file = root_ + "/assets/" + path + ".json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << json;
  }
  const std::string& root() const { return root_; }

 private:
  std::string old_root_;
  std::string root_;
};

}  // namespace test_support

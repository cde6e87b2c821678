#pragma once
// Content fixtures for the colony's definitions: a private content folder whose registries and
// installed checks are emptied again afterwards.
#include <string>

#include "colony/content/AttributeData.h"
#include "colony/content/ColonistData.h"
#include "colony/content/ColonistSkinData.h"
#include "colony/content/ConstructionData.h"
#include "colony/content/CraftGroupData.h"
#include "colony/content/ItemData.h"
#include "colony/content/LevelData.h"
#include "colony/content/NPCData.h"
#include "colony/content/SpawnData.h"
#include "colony/core/TheData.h"
#include "engine/content/Content.h"
#include "support/temp_content.h"

namespace test_support {

inline void ClearRegistries() { Quarrow::TheData::ClearRegistries(); }

// Every registry of the content definitions, in the order the colony loads them.
inline void LoadAllRegistries(const std::string& folder = "") { Quarrow::TheData::LoadRegistries(folder); }

// The shared private content folder, plus what the colony's content keeps statically.
class TempContent {
 public:
  TempContent() = default;
  ~TempContent() { ClearRegistries(); }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // An asset at assets/<path>.json.
  void Asset(const std::string& path, const std::string& json) { folder_.Write("assets/" + path + ".json", json); }
  const std::string& root() const { return folder_.root(); }

 private:
  testing_support::TempContent folder_;
};

}  // namespace test_support

// Any bytes as a scene file (scenes/<Name>.json) or an object template: the object trees are
// built with their components and fields, bad entries logged and skipped, and torn down again.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/content/Content.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Content::SetRoot(fuzz::Folder());
  engine::Log::SetConsoleEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The bytes are also the template "Fuzz", which an entry of the scene may instantiate.
  fuzz::Write("templates/Fuzz.json", bytes);
  fuzz::Write("scenes/Fuzz.json", bytes);
  engine::Content::ClearCache();
  std::optional<engine::Json> scene = engine::Content::ReadScene("Fuzz");
  engine::World world;
  if (scene) {
    for (engine::GameObject* root : engine::SceneBuilder::BuildScene(world, *scene, "scenes/Fuzz.json"))
      engine::SceneBuilder::FinishBuild(*root);
  }
  if (engine::GameObject* made = engine::SceneBuilder::BuildTemplate(world, "Fuzz", nullptr))
    engine::SceneBuilder::FinishBuild(*made);
  engine::Content::ClearCache();
  return 0;
}

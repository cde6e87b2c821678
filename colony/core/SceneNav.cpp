/*
 * Reads the active scene's name and asks the current world to load another; RestartLevel is GoTo
 * with the current name.
 */
#include "colony/core/SceneNav.h"

#include "engine/content/Content.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Quarrow {

std::string SceneNav::GetCurrentScene() {
  engine::World* world = engine::World::CurrentOrNull();
  return world ? world->activeSceneName() : std::string();
}

bool SceneNav::DoSceneExist(const std::string& scene) { return !scene.empty() && engine::Content::SceneExists(scene); }

void SceneNav::GoTo(const std::string& scene) {
  engine::World* world = engine::World::CurrentOrNull();
  if (!world) return;
  // Checked before loading, so an unknown name leaves the current scene running with just a
  // warning.
  if (!DoSceneExist(scene)) {
    engine::Log::Warning("SceneNav: no scene named \"" + scene + "\"");
    return;
  }
  world->LoadScene(scene);
}

void SceneNav::RestartLevel() { GoTo(GetCurrentScene()); }

}  // namespace Quarrow

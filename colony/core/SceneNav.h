#pragma once
// Scene helpers for the current world.
#include <string>

namespace Quarrow {

class SceneNav {
 public:
  // Name of the active scene ("" with no world).
  static std::string GetCurrentScene();
  // Whether a scene of that name is part of the build and can be loaded.
  static bool DoSceneExist(const std::string& scene);
  // Loads the scene by name at the end of this frame, replacing the current one.
  static void GoTo(const std::string& scene);
  static void RestartLevel();
};

}  // namespace Quarrow

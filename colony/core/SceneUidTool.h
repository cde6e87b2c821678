#pragma once
// `quarrow tools generate-uids SCENE_FILE`: gives every object of a scene file that carries a
// UniqueID (its own, or its template's) a unique id, by the rule of UniqueID::GenerateAll, and
// writes the file back in place, readable. Only the "uid" members change.
#include <string>

#include "engine/core/Reflection.h"

namespace Quarrow {

struct SceneUidResult {
  bool ok = false;
  std::string error;     // why nothing was written
  int objects = 0;       // objects with a UniqueID
  int generated = 0;     // ids that were empty or repeated and got a new value
};

SceneUidResult GenerateSceneUids(const std::string& scene_file);

// The scene's JSON tree with ids filled in, without touching a file.
SceneUidResult GenerateSceneUids(engine::Json& scene);

// Two-space indentation, keys in their order, arrays of plain values on one line.
std::string ReadableJson(const engine::Json& value);

}  // namespace Quarrow

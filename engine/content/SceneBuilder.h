#pragma once
// Builds scene objects from content JSON. An object entry:
//   { "name": "Tree", "tag": "Untagged", "layer": 9 | "Floor", "active": true, "static": false,
//     "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//     "components": [ { "@type": "TypeName", "field": value, ... } ],
//     "children": [ ...object entries... ] }
// or an instance of a template, whose keys then override the template's:
//   { "template": "Tree", "name": "Tree 2", "position": [...],
//     "components": [ { "@type": "Gatherable", "stock": 5 } ] }   // fields merged into the
//                                                                 // template's component of that type
// Object references in fields are paths from the top of the same file. Problems are logged with
// the file and the JSON location; the rest of the file still loads.
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace engine {

class GameObject;
class World;

class SceneBuilder {
 public:
  // The roots of a scene file, built but not yet created (FinishBuild, then creation steps).
  static std::vector<GameObject*> BuildScene(World& world, const Json& scene, const std::string& file);
  // A template's root under `parent`, built but not yet created; nullptr for an unknown template.
  static GameObject* BuildTemplate(World& world, const std::string& name, GameObject* parent);
  // Ends the building state of a tree so that its lifecycle steps can run.
  static void FinishBuild(GameObject& root);
  // What an object entry refers to, without building it: its template, and whatever its
  // components' fields refer to by their types, children included. `pointer` is the entry's place.
  static void VisitReferences(const Json& entry, const std::string& pointer, const ReferenceVisitor& visit);

 private:
  static GameObject* BuildObject(World& world, const Json& entry, GameObject* parent, LoadContext& ctx,
                                 const std::string& pointer, int depth);
  static void ApplyObjectKeys(GameObject& object, const Json& entry, LoadContext& ctx, const std::string& pointer,
                              int depth);
};

}  // namespace engine

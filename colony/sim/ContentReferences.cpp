/*
 * Turns the references that the engine's visitors report into existence lookups, and each failed
 * lookup into one line of the caller's problem list. Asset paths and sound names are listed once
 * at construction, so files added later are not seen; templates are looked up on first mention and
 * remembered. The three public checks differ only in how they reach the records to visit, and all
 * end in the same private check.
 */
#include "colony/sim/ContentReferences.h"

#include <filesystem>

#include "engine/content/Content.h"
#include "engine/content/SceneBuilder.h"

namespace Quarrow {
namespace {

// Names of the files under `folder` with `extension`, relative and without the extension.
std::set<std::string> NamesUnder(const std::string& folder, const std::string& extension) {
  // The result is relative with forward slashes, so sounds/ui/click.wav is stored as "ui/click". A
  // folder that can't be opened gives an empty set, and an error during the walk ends it with the
  // names found so far.
  std::set<std::string> names;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::path(engine::Content::Root()) / folder;
  for (auto it = std::filesystem::recursive_directory_iterator(root, error);
       !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->path().extension() == extension)
      names.insert(it->path().lexically_relative(root).replace_extension().generic_string());
  return names;
}

}  // namespace

ContentReferences::ContentReferences() {
  for (const std::string& path : engine::Content::AssetPaths("")) assets_.insert(path);
  sounds_ = NamesUnder("sounds", ".wav");
}

bool ContentReferences::TemplateExists(const std::string& name) const {
  // The emplace leaves an existing entry alone, so `added` is true only for a new name and each
  // template file is read at most once per object. The false is a placeholder until the read
  // answers.
  auto [it, added] = templates_.emplace(name, false);
  // Read, not loaded: a missing one is this check's line, not also a log error.
  if (added) it->second = engine::Content::ReadFile("templates/" + name + ".json").has_value();
  return it->second;
}

void ContentReferences::Check(const engine::FieldReference& reference, const std::string& file,
                              std::vector<std::string>& problems) const {
  const std::string at = file + " at " + reference.pointer + ": ";
  const std::string quoted = "\"" + reference.target + "\"";
  // A reference of any other kind passes without a line.
  if (reference.kind == "template" && !TemplateExists(reference.target))
    problems.push_back(at + "no template " + quoted);
  else if (reference.kind == "asset" && !assets_.count(reference.target))
    problems.push_back(at + "no asset " + quoted);
  else if (reference.kind == "sound" && !sounds_.count(reference.target))
    problems.push_back(at + "no sound " + quoted + " under sounds/");
}

void ContentReferences::CheckAsset(const engine::Json& asset, const std::string& file,
                                   std::vector<std::string>& problems) const {
  // The type name selects the reflected fields to walk, so an asset without a textual "@type" is
  // left without a line here.
  if (!asset.is_object() || !asset.contains("@type") || !asset["@type"].is_string()) return;
  engine::VisitReferences(asset["@type"].get<std::string>(), asset, "",
                          [&](const engine::FieldReference& reference) { Check(reference, file, problems); });
}

void ContentReferences::CheckTemplate(const engine::Json& entry, const std::string& file,
                                      std::vector<std::string>& problems) const {
  engine::SceneBuilder::VisitReferences(
      entry, "", [&](const engine::FieldReference& reference) { Check(reference, file, problems); });
}

void ContentReferences::CheckScene(const engine::Json& scene, const std::string& file,
                                   std::vector<std::string>& problems) const {
  // A scene is either an object holding "objects" or the array itself; anything else yields no
  // references. In both forms the third entry is reported under /objects/2.
  const bool wrapped = scene.is_object() && scene.contains("objects");
  const engine::Json& objects = wrapped ? scene["objects"] : scene;
  if (!objects.is_array()) return;
  for (size_t i = 0; i < objects.size(); ++i)
    // Placed as the builder places them, also for a scene that is a bare array.
    engine::SceneBuilder::VisitReferences(objects[i], "/objects/" + std::to_string(i),
                                          [&](const engine::FieldReference& reference) {
                                            Check(reference, file, problems);
                                          });
}

}  // namespace Quarrow

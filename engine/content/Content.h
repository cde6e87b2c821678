#pragma once
// Packaged content: everything authored, under one folder (content/):
//   scenes/<Name>.json      scene files: object trees
//   templates/<Name>.json   object templates
//   assets/<kind>/<name>.json  content assets, one a file, with "@type"
//   text/<name>.json|.txt   text resources by name
// The folder is $QUARROW_CONTENT_DIR, else the first "content" folder found from the
// executable's folder upward, else the source tree's.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/Asset.h"
#include "engine/core/Reflection.h"

namespace engine {

class Content {
 public:
  static const std::string& Root();
  static void SetRoot(const std::string& folder);

  // A file under the root, as text (engine::ReadFile: regular files only, at most kMaxReadBytes).
  static std::optional<std::string> ReadFile(const std::string& relative_path);
  // A JSON file under the root (engine::ReadJsonFile: with the nesting limit). nullopt with an
  // empty `error` when there is no such file; otherwise `error` says why it cannot be used. Logs
  // nothing of its own.
  static std::optional<Json> ReadJson(const std::string& relative_path, std::string& error);
  // A text resource by name ("scenario_en" -> text/scenario_en.json or .txt).
  static std::optional<std::string> TextResource(const std::string& name);

  static bool SceneExists(const std::string& name);
  static std::vector<std::string> SceneNames();
  static std::optional<Json> ReadScene(const std::string& name);
  // Parsed once and kept; nullptr (logged) for a missing or broken template.
  static const Json* Template(const std::string& name);

  // One asset by path ("items/wood"); shared and cached. nullptr (logged) when missing or broken.
  static std::shared_ptr<Asset> LoadAsset(const std::string& path);
  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::dynamic_pointer_cast<T>(LoadAsset(path));
  }
  // Every asset of type T (or derived) under assets/<folder> (recursively; "" for all), ordered
  // by path.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder = "") {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& path : AssetPaths(folder))
      if (auto typed = std::dynamic_pointer_cast<T>(LoadAsset(path))) out.push_back(std::move(typed));
    return out;
  }
  static std::vector<std::string> AssetPaths(const std::string& folder);

  // Forgets every cached template and asset (tests that rewrite content). Fields of the forgotten
  // assets are emptied, so anything still holding one sees a blank definition.
  static void ClearCache();
};

}  // namespace engine

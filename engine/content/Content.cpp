/*
 * Finds the content folder, reads files under it, and keeps parsed templates and loaded assets in
 * one process-wide state. Relative paths are checked before a file is opened, and a refused path
 * gives the same answer as a missing file. Templates and assets are loaded on first request and
 * then served from their caches, where failures are remembered too, so a broken file is not parsed
 * again until the caches are cleared. Changing the root also clears both caches.
 */
#include "engine/content/Content.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <unistd.h>

#include "engine/core/JsonLimits.h"
#include "engine/core/Log.h"
#include "engine/platform/JsonFile.h"

namespace engine {
namespace fs = std::filesystem;

namespace {
struct ContentState {
  ~ContentState() { ForgetAssets(); }
  // Assets may point at each other in a cycle; emptying their fields lets them go.
  void ForgetAssets() {
    // Null entries mark broken assets and are skipped. Resetting fields first breaks shared_ptr
    // cycles: if A points at B and B at A, clearing the map alone would leave both alive.
    for (auto& [path, asset] : assets)
      if (asset && asset->typeInfo())
        for (const auto& f : asset->typeInfo()->fields)
          if (f.reset) f.reset(asset.get());
    assets.clear();
  }
  std::string root;
  std::map<std::string, std::unique_ptr<Json>> templates;  // null entry: known to be broken
  std::map<std::string, std::shared_ptr<Asset>> assets;    // null entry: known to be broken
};

ContentState& State() {
  static ContentState state;
  return state;
}

// A non-empty environment variable wins unchecked. Otherwise each folder from the executable's
// upward is tried, and a "content" folder counts only if it holds "scenes".
std::string FindRoot() {
  if (const char* env = std::getenv("QUARROW_CONTENT_DIR"); env && *env) return env;
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
      if (fs::is_directory(dir / "content" / "scenes", ec)) return (dir / "content").string();
      // The root folder is its own parent, so without this break the loop would never end.
      if (dir == dir.root_path()) break;
    }
  }
  return std::string(QUARROW_SOURCE_DIR) + "/content";
}

// Content names are plain relative paths; anything climbing out of the folder is refused.
bool SafeRelative(const std::string& path) {
  if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
  // Compares whole path parts: "a/../b" is refused, while "a..b" passes.
  for (const auto& part : fs::path(path))
    if (part == "..") return false;
  return true;
}

// A content file that exists but cannot be used is logged; a missing one is the caller's to tell.
std::optional<Json> ReadJsonLogged(const std::string& file) {
  std::string error;
  std::optional<Json> json = Content::ReadJson(file, error);
  if (!json && !error.empty()) Log::Error(error);
  return json;
}
}  // namespace

void Asset::SetAssetPath(const std::string& path) {
  asset_path_ = path;
  asset_name_ = fs::path(path).filename().string();
}

// The folder is searched for on first use and then remembered until SetRoot.
const std::string& Content::Root() {
  ContentState& s = State();
  if (s.root.empty()) s.root = FindRoot();
  return s.root;
}

// Cache keys are relative names, so entries from the old folder would otherwise answer for the new
// one.
void Content::SetRoot(const std::string& folder) {
  State().root = folder;
  ClearCache();
}

std::optional<std::string> Content::ReadFile(const std::string& relative_path) {
  if (!SafeRelative(relative_path)) return std::nullopt;
  // The engine:: prefix is needed: a plain ReadFile here would name this member function.
  return engine::ReadFile(Root() + "/" + relative_path);
}

std::optional<Json> Content::ReadJson(const std::string& relative_path, std::string& error) {
  // Cleared first because callers read an empty error together with nullopt as "no such file".
  error.clear();
  if (!SafeRelative(relative_path)) return std::nullopt;
  const std::string path = Root() + "/" + relative_path;
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;  // missing is for the caller to tell
  return ReadJsonFile(path, error, relative_path);
}

// When both files exist, the .json one wins.
std::optional<std::string> Content::TextResource(const std::string& name) {
  if (auto t = ReadFile("text/" + name + ".json")) return t;
  return ReadFile("text/" + name + ".txt");
}

bool Content::SceneExists(const std::string& name) {
  if (name.empty() || !SafeRelative(name)) return false;
  std::error_code ec;
  return fs::is_regular_file(Root() + "/scenes/" + name + ".json", ec);
}

std::vector<std::string> Content::SceneNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Root() + "/scenes", ec))
    if (e.path().extension() == ".json") names.push_back(e.path().stem().string());
  // Directory iteration has no defined order, so sorting keeps the result stable.
  std::sort(names.begin(), names.end());
  return names;
}

std::optional<Json> Content::ReadScene(const std::string& name) {
  if (!SceneExists(name)) return std::nullopt;
  return ReadJsonLogged("scenes/" + name + ".json");
}

// The pointer belongs to the cache and stays valid until the cache is cleared; callers must not
// keep it beyond that.
const Json* Content::Template(const std::string& name) {
  ContentState& s = State();
  auto it = s.templates.find(name);
  if (it != s.templates.end()) return it->second.get();
  std::unique_ptr<Json> parsed;
  const std::string file = "templates/" + name + ".json";
  std::string error;
  if (auto json = SafeRelative(name) ? ReadJson(file, error) : std::nullopt)
    parsed = std::make_unique<Json>(std::move(*json));
  else
    Log::Error(error.empty() ? "Template \"" + name + "\" not found" : error);
  // Taken before the move, which leaves `parsed` empty.
  const Json* raw = parsed.get();
  s.templates[name] = std::move(parsed);
  return raw;
}

std::shared_ptr<Asset> Content::LoadAsset(const std::string& path) {
  ContentState& s = State();
  // During a cyclic load this can return an asset whose fields are still being filled.
  if (auto it = s.assets.find(path); it != s.assets.end()) return it->second;
  const std::string file = "assets/" + path + ".json";
  std::shared_ptr<Asset> asset;
  std::string error;
  auto json = SafeRelative(path) ? ReadJson(file, error) : std::nullopt;
  // No JSON and no error means missing or refused; no JSON with an error falls to the next check,
  // which logs that error.
  if (!json && error.empty()) {
    Log::Error("Asset \"" + path + "\" not found");
    s.assets[path] = nullptr;
    return nullptr;
  }
  if (!json || !json->is_object() || !json->contains("@type") || !(*json)["@type"].is_string()) {
    Log::Error(json ? file + ": an asset needs \"@type\"" : error);
    s.assets[path] = nullptr;
    return nullptr;
  }
  const std::string type = (*json)["@type"].get<std::string>();
  // The cast also turns away registered types that are not assets, such as a component.
  asset = std::dynamic_pointer_cast<Asset>(TypeRegistry::Create(type));
  if (!asset) {
    Log::Error(file + ": \"" + type + "\" is not a known asset type");
    s.assets[path] = nullptr;
    return nullptr;
  }
  asset->SetAssetPath(path);
  // Cached before its fields are read, so assets that point at each other share one object.
  s.assets[path] = asset;
  LoadContext ctx(file);
  ReadFields(asset.get(), asset->typeInfo()->fields, *json, ctx, "");
  // Deferred work waits until the asset's own fields have been read.
  ctx.RunDeferred();
  return asset;
}

// Results are relative to assets/, not to `folder`, so they can go straight to LoadAsset: folder
// "items" gives "items/wood".
std::vector<std::string> Content::AssetPaths(const std::string& folder) {
  std::vector<std::string> paths;
  if (!folder.empty() && !SafeRelative(folder)) return paths;
  const fs::path base = fs::path(Root()) / "assets";
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(base / folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->path().extension() != ".json") continue;
    fs::path rel = fs::relative(it->path(), base, ec);
    rel.replace_extension();
    paths.push_back(rel.generic_string());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

void Content::ClearCache() {
  State().templates.clear();
  State().ForgetAssets();
}

std::shared_ptr<Reflected> LoadAssetForField(const std::string& path, LoadContext& ctx, const std::string& pointer) {
  auto asset = Content::LoadAsset(path);
  // LoadAsset logs a failure only the first time; this reports every field that names the broken
  // asset.
  if (!asset) ctx.Problem(pointer, "asset \"" + path + "\" could not be loaded");
  return asset;
}

// A null pointer or an object that is not an asset gives an empty string.
std::string AssetPathOf(const Reflected* asset) {
  auto* a = dynamic_cast<const Asset*>(asset);
  return a ? a->assetPath() : std::string();
}

}  // namespace engine

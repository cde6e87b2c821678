#include "colony/sim/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>

#include "colony/core/AssetData.h"
#include "colony/core/ColonyTools.h"
#include "colony/core/TheData.h"
#include "colony/sim/NeedSourceCheck.h"
#include "engine/content/Content.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace Quarrow {
namespace {

std::vector<std::string> FilesUnder(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  const std::filesystem::path root = std::filesystem::path(engine::Content::Root()) / folder;
  for (auto it = std::filesystem::directory_iterator(root, error);
       !error && it != std::filesystem::directory_iterator(); it.increment(error))
    if (it->path().extension() == ".json") names.push_back(it->path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool IsTemplateKey(const std::string& key, const std::set<std::string>& asset_data_fields) {
  auto ends_with = [&](const std::string& tail) {
    return key.size() >= tail.size() && key.compare(key.size() - tail.size(), tail.size(), tail) == 0;
  };
  return ends_with("template") || ends_with("Template") || ends_with("_fx") ||
         asset_data_fields.count(key) != 0;
}

// Every template name the JSON refers to by a template field, with its JSON location.
void CheckTemplateRefs(const engine::Json& json, const std::string& file, const std::string& pointer,
                       const std::set<std::string>& asset_data_fields, std::vector<std::string>& problems) {
  auto check = [&](const engine::Json& name, const std::string& at) {
    // Read, not loaded: a missing one is this check's line, not also a log error.
    if (name.is_string() && !name.get<std::string>().empty() &&
        !engine::Content::ReadFile("templates/" + name.get<std::string>() + ".json"))
      problems.push_back(file + " at " + at + ": no template \"" + name.get<std::string>() + "\"");
  };
  if (json.is_object()) {
    // Only AssetData's own fields count as templates by name alone.
    const bool asset_data = json.contains("@type") && json["@type"] == "AssetData";
    static const std::set<std::string> none;
    for (auto it = json.begin(); it != json.end(); ++it) {
      const std::string at = pointer + "/" + it.key();
      if (IsTemplateKey(it.key(), asset_data ? asset_data_fields : none)) {
        if (it->is_array())
          for (size_t i = 0; i < it->size(); ++i) check((*it)[i], at + "/" + std::to_string(i));
        else
          check(*it, at);
      } else {
        CheckTemplateRefs(*it, file, at, asset_data_fields, problems);
      }
    }
  } else if (json.is_array()) {
    for (size_t i = 0; i < json.size(); ++i)
      CheckTemplateRefs(json[i], file, pointer + "/" + std::to_string(i), asset_data_fields, problems);
  }
}

std::optional<engine::Json> ReadJson(const std::string& relative, std::vector<std::string>& problems) {
  std::string error;
  std::optional<engine::Json> json = engine::Content::ReadJson(relative, error);
  if (!json && !error.empty()) problems.push_back(error);
  return json;
}

}  // namespace

ContentCheckResult CheckContent() {
  ContentCheckResult result;
  std::set<std::string> asset_data_fields;
  if (const engine::TypeInfo* info = engine::TypeRegistry::Find("AssetData"))
    for (const engine::FieldInfo& field : info->fields) asset_data_fields.insert(field.name);

  engine::Content::ClearCache();
  TheData::ClearRegistries();
  std::vector<std::string> problems;
  {
    engine::LogCapture log;
    for (const std::string& path : engine::Content::AssetPaths("")) {
      ++result.assets;
      if (!engine::Content::LoadAsset(path))
        problems.push_back("assets/" + path + ".json: could not be loaded");
      if (auto json = ReadJson("assets/" + path + ".json", problems))
        CheckTemplateRefs(*json, "assets/" + path + ".json", "", asset_data_fields, problems);
    }
    // The registries read every kind as the scene start does (sorting, look-ups by id).
    TheData::LoadRegistries("");
    for (std::string& problem : CheckNeedSources()) problems.push_back(std::move(problem));
    {
      // Built, not created: fields are read and references resolved, but nothing runs.
      engine::World world;
      world.SetHeadless(true);
      for (const std::string& name : FilesUnder("templates")) {
        ++result.templates;
        if (!engine::SceneBuilder::BuildTemplate(world, name, nullptr))
          problems.push_back("templates/" + name + ".json: could not be built");
        if (auto json = ReadJson("templates/" + name + ".json", problems))
          CheckTemplateRefs(*json, "templates/" + name + ".json", "", asset_data_fields, problems);
      }
      for (const std::string& name : engine::Content::SceneNames()) {
        ++result.scenes;
        std::optional<engine::Json> scene = engine::Content::ReadScene(name);
        if (!scene) {
          problems.push_back("scenes/" + name + ".json: could not be read");
          continue;
        }
        engine::SceneBuilder::BuildScene(world, *scene, "scenes/" + name + ".json");
        CheckTemplateRefs(*scene, "scenes/" + name + ".json", "", asset_data_fields, problems);
      }
    }
    std::vector<std::string> logged;
    for (const engine::LogLine& line : log.lines()) {
      if (line.level == engine::LogLevel::Info) continue;
      // The loader's bare "Asset "x" not found" follows the line that says where it was asked for.
      const std::string prefix = "Asset \"", suffix = "\" not found";
      if (line.text.rfind(prefix, 0) == 0 && line.text.size() > prefix.size() + suffix.size() &&
          line.text.compare(line.text.size() - suffix.size(), suffix.size(), suffix) == 0) {
        const std::string quoted =
            line.text.substr(prefix.size() - 1, line.text.size() - prefix.size() - suffix.size() + 2);
        bool located = false;
        for (const std::string& earlier : logged) located |= earlier.find(quoted) != std::string::npos;
        if (located) continue;
      }
      logged.push_back(line.text);
    }
    problems.insert(problems.begin(), logged.begin(), logged.end());
  }
  TheData::ClearRegistries();
  engine::Content::ClearCache();
  // A broken reference met in several files is reported once per place, but never twice alike.
  std::set<std::string> seen;
  for (std::string& problem : problems)
    if (seen.insert(problem).second) result.problems.push_back(std::move(problem));
  return result;
}

namespace {

int CheckContentTool(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "usage: quarrow tools check-content\n");
    return 2;
  }
  engine::Log::SetConsoleEnabled(false);
  ContentCheckResult result = CheckContent();
  engine::Log::SetConsoleEnabled(true);
  for (const std::string& problem : result.problems) std::printf("%s\n", problem.c_str());
  std::printf("check-content: %d assets, %d templates, %d scenes in %s: %zu problem%s\n", result.assets,
              result.templates, result.scenes, engine::Content::Root().c_str(), result.problems.size(),
              result.problems.size() == 1 ? "" : "s");
  return result.problems.empty() ? 0 : 1;
}

const bool registered = RegisterColonyTool(
    {"check-content", "check-content   read every asset, template and scene; list every problem",
     CheckContentTool});

}  // namespace
}  // namespace Quarrow

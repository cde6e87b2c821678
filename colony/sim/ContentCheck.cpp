/*
 * Reads the content's assets, templates and scenes, checks their references and gathers the
 * problems as lines of text. CheckContent starts from empty caches and registries, loads the
 * assets, fills the registries from them, then builds templates and scenes in a headless world,
 * with a log capture open throughout. Loader messages that add something go in front of its own
 * findings, and the registries and cache are emptied again. The command-line tool prints the lines
 * and turns them into an exit code.
 */
#include "colony/sim/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <set>
#include <utility>

#include "colony/core/ColonyTools.h"
#include "colony/core/TheData.h"
#include "colony/sim/ContentReferences.h"
#include "colony/sim/NeedSourceCheck.h"
#include "engine/content/Content.h"
#include "engine/content/SceneBuilder.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace Quarrow {
namespace {

// Subfolders are not entered. Sorting is needed because directory order is unspecified, and the
// error code makes a missing folder give an empty list instead of an exception.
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

// A failed read with no error text adds nothing to the problems, so the caller sees only the empty
// result.
std::optional<engine::Json> ReadJson(const std::string& relative, std::vector<std::string>& problems) {
  std::string error;
  std::optional<engine::Json> json = engine::Content::ReadJson(relative, error);
  if (!json && !error.empty()) problems.push_back(error);
  return json;
}

// "<file> at <pointer>" of a located line, "" for a bare one.
std::string PlaceOf(const std::string& line) {
  const size_t colon = line.find(": ");
  // npos is the largest size, so a line without " at " fails this test, while one with " at " but
  // no colon is returned whole. "assets/a.json at /x: bad" gives "assets/a.json at /x".
  return line.find(" at ") < colon ? line.substr(0, colon) : std::string();
}

// The quoted name of the loader's bare "Asset "x" not found" (or template, or sound), else "".
std::string MissingName(const std::string& line) {
  for (const std::string head : {"Asset \"", "Template \"", "Sound \""}) {
    if (line.rfind(head, 0) != 0) continue;
    const size_t close = line.find('"', head.size());
    // The quotes stay part of the name: Asset "wood" not found gives "wood" in quotes, which a
    // later search cannot mistake for part of "woodpile".
    if (close != std::string::npos && line.compare(close + 1, 10, " not found") == 0)
      return line.substr(head.size() - 1, close - head.size() + 2);
  }
  return "";
}

// What the reading logged, less what `checked` already says: a line at a place a reference was
// reported at, and a bare "not found" whose name a line already gives with its place.
std::vector<std::string> LoaderProblems(const std::vector<engine::LogLine>& lines,
                                        const std::vector<std::string>& checked) {
  std::set<std::string> places;
  for (const std::string& problem : checked) places.insert(PlaceOf(problem));
  std::vector<std::string> logged;
  for (const engine::LogLine& line : lines) {
    if (line.level == engine::LogLevel::Info) continue;
    // The set may hold an empty place from findings without a pointer, so lines without a place
    // must skip this test.
    if (const std::string at = PlaceOf(line.text); !at.empty() && places.count(at)) continue;
    bool located = false;
    // Both the findings and the log lines kept so far are searched, so a bare message that repeats
    // is kept once.
    if (const std::string name = MissingName(line.text); !name.empty())
      for (const std::vector<std::string>* list : {&std::as_const(logged), &checked})
        for (const std::string& earlier : *list) located |= earlier.find(name) != std::string::npos;
    if (!located) logged.push_back(line.text);
  }
  return logged;
}

}  // namespace

ContentCheckResult CheckContent() {
  ContentCheckResult result;
  // Leftovers of an earlier load in this process would otherwise stand in for reading the files.
  engine::Content::ClearCache();
  TheData::ClearRegistries();
  const ContentReferences references;
  std::vector<std::string> problems;
  {
    engine::LogCapture log;
    for (const std::string& path : engine::Content::AssetPaths("")) {
      ++result.assets;
      if (!engine::Content::LoadAsset(path))
        problems.push_back("assets/" + path + ".json: could not be loaded");
      // The raw JSON is checked even when the load above failed, so one bad asset can yield both
      // kinds of problem.
      if (auto json = ReadJson("assets/" + path + ".json", problems))
        references.CheckAsset(*json, "assets/" + path + ".json", problems);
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
          references.CheckTemplate(*json, "templates/" + name + ".json", problems);
      }
      for (const std::string& name : engine::Content::SceneNames()) {
        ++result.scenes;
        std::optional<engine::Json> scene = engine::Content::ReadScene(name);
        if (!scene) {
          problems.push_back("scenes/" + name + ".json: could not be read");
          continue;
        }
        // No result is looked at here: what goes wrong while building a scene reaches the report
        // through the captured log.
        engine::SceneBuilder::BuildScene(world, *scene, "scenes/" + name + ".json");
        references.CheckScene(*scene, "scenes/" + name + ".json", problems);
      }
    }
    // The world is already destroyed here, so messages from its teardown are included, and it
    // never outlives the registries cleared below.
    const std::vector<std::string> logged = LoaderProblems(log.lines(), problems);
    problems.insert(problems.begin(), logged.begin(), logged.end());
  }
  TheData::ClearRegistries();
  engine::Content::ClearCache();
  // A broken reference met in several files is reported once per place, but never twice alike.
  std::set<std::string> seen;
  for (std::string& problem : problems)
    if (seen.insert(problem).second) result.problems.push_back(std::move(problem));
  // Insertion into the set copies the text before the move, and the first of equal lines keeps its
  // position.
  return result;
}

namespace {

// Exits with 2 for unexpected arguments, 1 when there are problems and 0 when there are none.
int CheckContentTool(const std::vector<std::string>& args) {
  if (!args.empty()) {
    std::fprintf(stderr, "usage: quarrow tools check-content\n");
    return 2;
  }
  // Captured warnings and errors come back in the problem list, so the console is muted to avoid
  // printing them twice.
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

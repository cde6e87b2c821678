// The colony's command-line tools and run option:
//   quarrow save list                    the saves in the data folder, one name a line
//   quarrow save dump NAME [--previous]  the world state of save NAME (or of its previous
//                                        generation) as readable JSON
//   quarrow ... --save NAME              after a run's last frame, TheGame.Save(NAME)
// Listing and dumping only read: they create no folder and move no file.
#include <cstdio>
#include <string>
#include <vector>

#include "colony/core/TheGame.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveDataJson.h"
#include "colony/state/SaveSystem.h"
#include "engine/app/Commands.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"

namespace Quarrow {
namespace {

const char* kUsage = "save list | save dump NAME [--previous]";

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "quarrow save: %s\n", message.c_str());
  return code;
}

int Dump(const std::string& name, bool previous) {
  if (!SaveSystem::IsValidFilename(name))
    return Fail(2, "\"" + name + "\" is not a save name: it " + SaveSystem::WhyInvalidFilename(name));
  const std::string path = SaveSystem::GetPath(name);
  const std::string backup = SaveSystem::GetBackupPath(name);
  if (!engine::FileExists(path) && !engine::FileExists(backup))
    return Fail(1, "no save named \"" + name + "\" (no file " + path + ")");
  SaveSystem::ReadResult read = SaveSystem::ReadSave(name, previous);
  if (!read.data) return Fail(1, read.problem);
  // A save that cannot be read still shows, from its previous generation; say which one this is.
  if (!previous && read.path != path)
    std::fprintf(stderr, "quarrow save: %s; showing the previous save %s\n", read.problem.c_str(), read.path.c_str());
  else if (!read.problem.empty())  // damaged after it was saved, and nothing better to show
    std::fprintf(stderr, "quarrow save: %s; showing %s as it is\n", read.problem.c_str(), read.path.c_str());
  read.data->FixData();
  std::string text = SaveDataToJson(*read.data).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
  return 0;
}

int SaveCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::printf("usage: quarrow %s\n", kUsage);
    return 0;
  }
  if (args.size() == 1 && args[0] == "list") {
    for (const std::string& name : SaveSystem::GetAllSave()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1], false);
  if (args.size() == 3 && args[0] == "dump" && args[2] == "--previous") return Dump(args[1], true);
  return Fail(2, std::string("usage: quarrow ") + kUsage);
}

// Refuses a name that can never be saved before any frame runs, with the reason.
int CheckSaveName(engine::World&, const engine::RunOptions& options) {
  const std::string& name = options.extra.at("--save");
  if (SaveSystem::IsValidFilename(name)) return 0;
  std::fprintf(stderr, "quarrow: --save \"%s\" is not a save name: it %s\n", name.c_str(),
               SaveSystem::WhyInvalidFilename(name).c_str());
  return 2;
}

int SaveAfterRun(engine::World& world, const engine::RunOptions& options) {
  const std::string& name = options.extra.at("--save");
  TheGame* game = TheGame::Get();
  if (!game) {
    std::fprintf(stderr, "quarrow: --save needs a scene with TheGame; \"%s\" has none\n",
                 world.activeSceneName().c_str());
    return 1;
  }
  if (!game->Save(name)) {
    const std::string why = SaveSystem::WhyInvalidFilename(name);
    std::fprintf(stderr, "quarrow: could not save \"%s\": %s\n", name.c_str(),
                 why.empty() ? "the file could not be written (see the error above)" : ("the name " + why).c_str());
    return 1;
  }
  engine::Log::Info("Saved " + SaveSystem::GetPath(name));
  return 0;
}

const bool registered = engine::RegisterCommand({"save", kUsage, SaveCommand}) &&
                        engine::RegisterRunHook({"--save", "--save NAME   after the last frame, save the colony as NAME",
                                                 SaveAfterRun, CheckSaveName});

}  // namespace
}  // namespace Quarrow

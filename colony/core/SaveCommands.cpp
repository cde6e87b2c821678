// The colony's command-line tools and run option:
//   quarrow save list         the saves in the data folder, one name a line
//   quarrow save dump NAME    the world state of save NAME as readable JSON
//   quarrow ... --save NAME   after a run's last frame, TheGame.Save(NAME)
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

const char* kUsage = "save list | save dump NAME";

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "quarrow save: %s\n", message.c_str());
  return code;
}

int Dump(const std::string& name) {
  if (!SaveSystem::IsValidFilename(name)) return Fail(2, "\"" + name + "\" is not a save name");
  const std::string path = SaveSystem::GetPath(name);
  if (!engine::FileExists(path)) return Fail(1, "no save named \"" + name + "\" (no file " + path + ")");
  std::shared_ptr<SaveData> data;
  std::string reason;
  {
    // The reader's own log line is the reason; show it once, in this command's words.
    engine::LogCapture log;
    engine::Log::SetConsoleEnabled(false);
    data = SaveSystem::LoadFile(name);
    engine::Log::SetConsoleEnabled(true);
    for (const engine::LogLine& line : log.lines())
      if (line.level == engine::LogLevel::Error) reason = line.text;
  }
  if (!data) return Fail(1, "cannot read " + path + (reason.empty() ? "" : ": " + reason));
  data->FixData();
  std::string text = SaveDataToJson(*data).dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  std::printf("%s\n", text.c_str());
  return 0;
}

int SaveCommand(const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "list") {
    for (const std::string& name : SaveSystem::GetAllSave()) std::printf("%s\n", name.c_str());
    return 0;
  }
  if (args.size() == 2 && args[0] == "dump") return Dump(args[1]);
  return Fail(2, std::string("usage: quarrow ") + kUsage);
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
    std::fprintf(stderr, "quarrow: could not save \"%s\"\n", name.c_str());
    return 1;
  }
  engine::Log::Info("Saved " + SaveSystem::GetPath(name));
  return 0;
}

const bool registered = engine::RegisterCommand({"save", kUsage, SaveCommand}) &&
                        engine::RegisterRunHook({"--save", "--save NAME   after the last frame, save the colony as NAME",
                                                 SaveAfterRun});

}  // namespace
}  // namespace Quarrow

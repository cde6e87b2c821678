/*
 * Keeps the registered commands sorted by name and the run hooks in registration order, for the
 * runner to look up and call.
 */
#include "engine/app/Commands.h"

namespace engine {
namespace {
// Built on first call, so registering from another file's static initialiser works whatever order
// those run in.
std::map<std::string, Command>& CommandTable() {
  static std::map<std::string, Command> table;
  return table;
}
std::vector<RunHook>& HookTable() {
  static std::vector<RunHook> hooks;
  return hooks;
}
}  // namespace

bool RegisterCommand(Command command) {
  std::string name = command.name;
  CommandTable()[name] = std::move(command);
  return true;
}

const Command* FindCommand(const std::string& name) {
  auto it = CommandTable().find(name);
  return it == CommandTable().end() ? nullptr : &it->second;
}

std::vector<const Command*> Commands() {
  std::vector<const Command*> out;
  for (auto& [name, c] : CommandTable()) out.push_back(&c);
  return out;
}

bool RegisterRunHook(RunHook hook) {
  HookTable().push_back(std::move(hook));
  return true;
}

const std::vector<RunHook>& RunHooks() { return HookTable(); }

}  // namespace engine

/*
 * Runs authoring tools under the "tools" command: the first argument selects an entry from a map
 * sorted by name, the rest go to its run function, and that function's result is returned.
 */
#include "colony/core/ColonyTools.h"

#include <cstdio>
#include <map>

#include "engine/app/Commands.h"

namespace Quarrow {
namespace {

std::map<std::string, ColonyTool>& Tools() {
  static std::map<std::string, ColonyTool> tools;
  return tools;
}

void PrintUsage(FILE* out) {
  std::fprintf(out, "usage:\n");
  for (const auto& [name, tool] : Tools()) std::fprintf(out, "  quarrow tools %s\n", tool.usage.c_str());
}

int RunTools(const std::vector<std::string>& args) {
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    // Asked-for help prints to stdout and returns 0; a call without arguments is a usage error,
    // printed to stderr with 2.
    PrintUsage(args.empty() ? stderr : stdout);
    return args.empty() ? 2 : 0;
  }
  auto it = Tools().find(args[0]);
  if (it == Tools().end()) {
    std::fprintf(stderr, "quarrow tools: unknown tool \"%s\"\n", args[0].c_str());
    PrintUsage(stderr);
    return 2;
  }
  return it->second.run(std::vector<std::string>(args.begin() + 1, args.end()));
}

const bool registered = engine::RegisterCommand({"tools", "tools NAME ARGS... (authoring tools; tools --help lists them)", RunTools});

}  // namespace

bool RegisterColonyTool(ColonyTool tool) {
  std::string name = tool.name;
  // A second tool of the same name replaces the first.
  Tools()[name] = std::move(tool);
  return true;
}

}  // namespace Quarrow

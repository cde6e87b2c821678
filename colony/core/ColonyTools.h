#pragma once
// The authoring tools behind `quarrow tools NAME ARGS...`, each registered by the file that
// owns it.
#include <functional>
#include <string>
#include <vector>

namespace Quarrow {

struct ColonyTool {
  std::string name;   // "generate-uids"
  std::string usage;  // "generate-uids SCENE_FILE"
  std::function<int(const std::vector<std::string>& args)> run;
};

bool RegisterColonyTool(ColonyTool tool);

}  // namespace Quarrow

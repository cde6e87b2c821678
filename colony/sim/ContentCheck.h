#pragma once
// Checks the packaged content as a release needs it: every asset, template and scene is read as
// the game reads it, without running any of it, and every warning or error of that reading (an
// unknown field or type, a wrong value, an asset, object or template reference that does not
// resolve, a file that does not parse) is a problem. References are found by the reflected types
// of the fields, whatever they are called (ContentReferences.h).
#include <string>
#include <vector>

namespace Quarrow {

struct ContentCheckResult {
  int assets = 0, templates = 0, scenes = 0;  // files read
  std::vector<std::string> problems;          // one line each, naming the file
};

// Reads the content folder of engine::Content::Root(). Leaves the asset cache and the content
// registries empty, as it found them.
ContentCheckResult CheckContent();

}  // namespace Quarrow

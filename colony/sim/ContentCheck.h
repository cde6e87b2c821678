#pragma once
// Checks the packaged content as a release needs it: every asset, template and scene is read as
// the game reads it, without running any of it, and every warning or error of that reading (an
// unknown field or type, a wrong value, an asset, object or template reference that does not
// resolve, a file that does not parse) is a problem. Template references are recognised by their
// field names: "template", names ending in "template", "Template" or "_fx", and every field of
// AssetData.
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

#pragma once
// A reference to an object template by name (content/templates/<name>.json).
#include <string>

namespace engine {

struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

}  // namespace engine

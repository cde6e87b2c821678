#pragma once
// Whether what the content names exists: every template, asset and sound a field refers to, found
// from the reflected type of the field (engine/core/FieldRefs.h) whatever the field is called, in
// nested records, arrays and inline records of any type, and every template an object entry is an
// instance of. Object paths are left to the building of the file, which resolves them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Reflection.h"

namespace Quarrow {

class ContentReferences {
 public:
  // Lists what the content folder of engine::Content::Root() holds.
  ContentReferences();

  // One line per reference that names nothing: "<file> at <pointer>: no template "X"".
  void CheckAsset(const engine::Json& asset, const std::string& file, std::vector<std::string>& problems) const;
  void CheckTemplate(const engine::Json& entry, const std::string& file, std::vector<std::string>& problems) const;
  void CheckScene(const engine::Json& scene, const std::string& file, std::vector<std::string>& problems) const;

 private:
  void Check(const engine::FieldReference& reference, const std::string& file,
             std::vector<std::string>& problems) const;
  bool TemplateExists(const std::string& name) const;

  std::set<std::string> assets_;
  std::set<std::string> sounds_;
  mutable std::map<std::string, bool> templates_;
};

}  // namespace Quarrow

#pragma once
// A private content folder for one test: write scenes, templates and assets, and the engine reads
// them instead of the game's content until the fixture goes away.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Content.h"

namespace testing_support {

class TempContent {
 public:
  TempContent() {
    char pattern[] = "/tmp/quarrow-content-XXXXXX";
    root_ = mkdtemp(pattern);
    previous_ = engine::Content::Root();
    engine::Content::SetRoot(root_);
  }
  ~TempContent() {
    engine::Content::SetRoot(previous_);
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  TempContent(const TempContent&) = delete;
  TempContent& operator=(const TempContent&) = delete;

  // `relative` like "scenes/A.json".
  void Write(const std::string& relative, const std::string& text) {
    std::filesystem::path p = std::filesystem::path(root_) / relative;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p) << text;
    engine::Content::ClearCache();
  }
  // Starts from a copy of a whole content folder (the game's), to change a few files of it.
  void CopyFrom(const std::string& folder) {
    std::filesystem::copy(folder, root_,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    engine::Content::ClearCache();
  }
  const std::string& root() const { return root_; }

 private:
  std::string root_;
  std::string previous_;
};

}  // namespace testing_support

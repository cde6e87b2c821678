#pragma once
// A private folder for the fuzz targets whose readers take files (the data folder, the content
// folder): made once per process, its files rewritten for every input.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

namespace fuzz {

inline const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/quarrow-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

// Writes `bytes` to `relative` under the folder, making its folders.
inline void Write(const std::string& relative, std::string_view bytes) {
  const std::filesystem::path path = std::filesystem::path(Folder()) / relative;
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
}

// Everything the reader left in `relative` (files it moved aside, for one), gone.
inline void Empty(const std::string& relative) {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(Folder()) / relative, ec))
    std::filesystem::remove_all(entry.path(), ec);
}

}  // namespace fuzz

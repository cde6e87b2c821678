#pragma once
// The file system as the game needs it: the persistent data folder and whole-file operations.
// Nothing here throws; failures come back as false / nullopt.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// $QUARROW_DATA_DIR when set, else $XDG_DATA_HOME/quarrow (or ~/.local/share/quarrow).
// The folder is created on first use.
std::string PersistentDataPath();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectories(const std::string& path);
std::optional<std::string> ReadFile(const std::string& path);
// Writes to a temporary file in the same folder (name ends in ".tmp"), flushes and fsyncs it,
// renames it over `path` and fsyncs the folder. On any failure the temporary file is removed,
// the previous file at `path` is left as it was, and false is returned.
bool WriteFileAtomic(const std::string& path, std::string_view bytes);
// False when there was no plain file to delete (folders are never deleted).
bool DeleteFile(const std::string& path);
// Plain files directly inside `folder` (names only, sorted); empty when the folder is missing.
std::vector<std::string> ListFiles(const std::string& folder);

// Why the last failed operation of this file failed ("cannot replace <path>: Is a directory"),
// for callers that report the cause in their own log line.
const std::string& LastFileError();

}  // namespace engine

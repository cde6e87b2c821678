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
// The same folder, not created: for readers, which must leave the disk as they found it.
std::string PersistentDataPathNoCreate();

bool FileExists(const std::string& path);
bool DirectoryExists(const std::string& path);
bool CreateDirectories(const std::string& path);
// Far beyond any file the game reads (content, scripts, saves, the preference store).
inline constexpr size_t kMaxReadBytes = size_t{64} << 20;
// The one way a file is read. Only a regular file is read: a folder, a FIFO (which could block for
// ever), a device (/dev/zero never ends) or a socket is refused unopened, with a warning in the log.
// A file larger than `max_bytes` is refused unread (the size is checked before anything is read,
// so a huge or sparse file costs no memory); LastFileError then says "too large".
std::optional<std::string> ReadFile(const std::string& path, size_t max_bytes = kMaxReadBytes);
// Writes to a temporary file in the same folder (`path`.PID-N.tmp), flushes and fsyncs it,
// renames it over `path` and fsyncs the folder. On any failure the temporary file is removed,
// the previous file at `path` is left as it was, and false is returned.
// Temporary files of the same target left by a process that no longer runs (killed mid-write)
// are removed first.
// With `keep_previous_as`, the file being replaced becomes that file (a hard link, or a copy
// where links are refused) just before the rename, so `path` itself exists at every moment. Not
// being able to keep it is logged as a warning and does not fail the write.
bool WriteFileAtomic(const std::string& path, std::string_view bytes, const std::string& keep_previous_as = {});
// Renames `path` to the first free name of `path`.TAG, `path`.TAG-2, ... (or of `path`.TAG-1,
// `path`.TAG-2, ... when `numbered`), never over an existing file. The new path, or nullopt.
std::optional<std::string> MoveAside(const std::string& path, const std::string& tag, bool numbered = false);
// False when there was no plain file to delete (folders are never deleted).
bool DeleteFile(const std::string& path);
// Plain files directly inside `folder` (names only, sorted); empty when the folder is missing.
std::vector<std::string> ListFiles(const std::string& folder);

// Why the last failed operation of this file failed ("cannot replace <path>: Is a directory"),
// for callers that report the cause in their own log line.
const std::string& LastFileError();

}  // namespace engine

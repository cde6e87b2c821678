#pragma once
// Colony save files: one world state per file, persistent data folder + "/" + name + ".colony",
// written as one binary object-graph stream (see SaveDataFormat.h). Also checks save names,
// remembers the last save's name in the preference store, lists and deletes saves.
//
// Invalid names are refused silently by every operation. Read and write errors are logged
// ("Error Loading Data ..." / "Error Saving Data ...") and never propagate.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace Quarrow {

class SaveData;

class SaveSystem {
 public:
  static constexpr const char* extension = ".colony";
  static constexpr const char* last_save_id = "last_save_colony";
  // Larger files are refused unread: no world state comes near it, and reading one would only
  // cost memory.
  static constexpr size_t kMaxFileSize = size_t{64} << 20;

  // Not empty, not only white space, no "." (so no extension or folder tricks), no "/" or NUL.
  static bool IsValidFilename(const std::string& filename);
  static std::string GetPath(const std::string& filename);

  // Writes the whole file or nothing: the previous save stays intact when the write fails.
  // False when the name is invalid or the write failed.
  static bool SaveFile(const std::string& filename, const SaveData& data);
  // The file's record, or nullptr when the name is invalid, the file is missing, or it cannot be
  // read as a world state.
  static std::shared_ptr<SaveData> LoadFile(const std::string& filename);
  static bool DoesFileExist(const std::string& filename);
  static void DeleteFile(const std::string& filename);
  static void SetLastSave(const std::string& filename);
  // The stored name, or "" when there is none.
  static std::string GetLastSave();
  // Names of all saves in the data folder, in listing order, each once.
  static std::vector<std::string> GetAllSave();
};

}  // namespace Quarrow

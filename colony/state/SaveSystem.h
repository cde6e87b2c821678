#pragma once
// Colony save files: one world state per file, persistent data folder + "/" + name + ".colony",
// written as one binary object-graph stream (see SaveDataFormat.h). Also checks save names,
// remembers the last save's name in the preference store, lists and deletes saves.
//
// Invalid names are refused silently by every operation. Read and write errors are logged
// ("Error Loading Data ..." / "Error Saving Data ...") and never propagate.
//
// No save is lost to a bad file or an interrupted write:
// - every write goes through a temporary file renamed over the save, and the save it replaces is
//   kept as NAME.colony.bak (the previous generation), while NAME.colony exists throughout;
// - a save that cannot be read is never written over: LoadFile moves it aside as
//   NAME.colony.unreadable-1 (-2, ...), which no listing shows, and falls back to the previous
//   generation when that one reads;
// - beside each save, NAME.colony.sum holds the checksums of its generations (SaveChecksums.h): a
//   save that does not match them was damaged after it was written, so its previous generation
//   is loaded in its place, and the damaged file is moved aside as the unreadable ones are. A
//   save without that file (an older one) is read unchecked.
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
  // The previous generation of a save: NAME.colony.bak.
  static constexpr const char* kBackupExtension = ".bak";
  // The checksums of a save's generations: NAME.colony.sum.
  static constexpr const char* kChecksumExtension = ".sum";
  // Larger files are refused unread: no world state comes near it, and reading one would only
  // cost memory.
  static constexpr size_t kMaxFileSize = size_t{64} << 20;
  // Room for the longest name made from a save's: NAME.colony.bak.PID-N.tmp (a process id of up
  // to 7 digits, a counter of up to 10) within the 255 bytes file systems allow for a name.
  static constexpr size_t kMaxNameBytes = 255 - (sizeof(".colony.bak.1234567-4294967295.tmp") - 1);

  // Not empty, not only white space, UTF-8 without control characters, no "." (so no extension
  // or folder tricks), no "/", at most kMaxNameBytes bytes.
  static bool IsValidFilename(const std::string& filename);
  // Why a name is not valid ("contains \"/\""), or "" when it is.
  static std::string WhyInvalidFilename(const std::string& filename);
  // Paths only: nothing is created.
  static std::string GetPath(const std::string& filename);
  static std::string GetBackupPath(const std::string& filename);
  static std::string GetChecksumPath(const std::string& filename);

  // Writes the whole file or nothing: the previous save stays intact when the write fails, and
  // becomes NAME.colony.bak when it succeeds. False when the name is invalid or the write failed.
  static bool SaveFile(const std::string& filename, const SaveData& data);
  // The file's record, or nullptr when the name is invalid or neither the file nor its previous
  // generation can be read as a world state. A file that cannot be read is moved aside first,
  // and a previous generation that does read is put back as the save (both logged as errors).
  static std::shared_ptr<SaveData> LoadFile(const std::string& filename);
  // What went wrong at the last LoadFile, in words a player can be shown ("" when nothing did).
  static const std::string& LastLoadProblem();

  // Reads a save without touching the disk (no folder made, nothing moved): the file, or its
  // previous generation when the file is missing, cannot be read or does not match its checksum,
  // or `previous` asks for it; failing both, whichever still reads although damaged.
  struct ReadResult {
    std::shared_ptr<SaveData> data;  // nullptr when nothing could be read
    std::string path;                // the file `data` came from
    std::string problem;             // why the save itself (or, failing all, each file) could not be read
  };
  static ReadResult ReadSave(const std::string& filename, bool previous = false);

  static bool DoesFileExist(const std::string& filename);
  // Deletes the save, its previous generation and their checksums; files moved aside stay.
  static void DeleteFile(const std::string& filename);
  static void SetLastSave(const std::string& filename);
  // The stored name, or "" when there is none.
  static std::string GetLastSave();
  // Names of all saves in the data folder, in listing order, each once; only names that are
  // valid (a file whose name could never be loaded is not listed).
  static std::vector<std::string> GetAllSave();
};

}  // namespace Quarrow

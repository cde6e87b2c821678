#include "colony/state/SaveSystem.h"

#include <algorithm>
#include <new>
#include <optional>
#include <set>

#include "colony/state/SaveChecksums.h"
#include "colony/state/SaveData.h"
#include "colony/state/SaveDataFormat.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

namespace Quarrow {
namespace {

struct LoadState {
  std::string problem;
  // Saves that could not be read nor moved aside; never written over.
  std::set<std::string> kept_unreadable;
};

LoadState& State() {
  static LoadState state;
  return state;
}

// The code point at `i`, moving past it; -1 for a malformed sequence (cut short, overlong, a
// surrogate, beyond U+10FFFF).
long NextCodePoint(const std::string& s, size_t& i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  size_t more;
  long cp, least;
  if ((c & 0xE0) == 0xC0) {
    more = 1, cp = c & 0x1F, least = 0x80;
  } else if ((c & 0xF0) == 0xE0) {
    more = 2, cp = c & 0x0F, least = 0x800;
  } else if ((c & 0xF8) == 0xF0) {
    more = 3, cp = c & 0x07, least = 0x10000;
  } else {
    return -1;
  }
  if (s.size() - i <= more) return -1;
  for (size_t k = 1; k <= more; ++k) {
    const auto cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) return -1;
    cp = (cp << 6) | (cc & 0x3F);
  }
  if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
  i += more + 1;
  return cp;
}

bool IsControl(long cp) { return cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F); }

struct FileRead {
  std::shared_ptr<SaveData> data;
  std::string bytes;
  std::string error;  // why it could not be read, naming the file
  bool missing = false;
  // Read, but its bytes are none that the checksums beside the save name: damaged after it was
  // written. `data` is kept for when no generation reads as written.
  bool mismatch = false;
};

// The checksums beside a save, or nullopt when there are none to check against (an older save, or
// a list that is itself damaged: `damaged` then says so).
std::optional<SaveChecksums> ReadChecksums(const std::string& filename, bool* damaged = nullptr) {
  const std::string path = SaveSystem::GetChecksumPath(filename);
  if (!engine::FileExists(path)) return std::nullopt;
  std::optional<std::string> text = engine::ReadFile(path, 4096);
  std::optional<SaveChecksums> sums = text ? SaveChecksums::Parse(*text) : std::nullopt;
  if (!sums && damaged) *damaged = true;
  return sums;
}

// One file, read and decoded; never throws, logs nothing.
FileRead ReadOne(const std::string& path, const std::optional<SaveChecksums>& sums) {
  FileRead r;
  if (!engine::FileExists(path)) {
    r.missing = true;
    return r;
  }
  // The size is checked before anything is read: a huge (or sparse) file costs no memory.
  std::optional<std::string> bytes = engine::ReadFile(path, SaveSystem::kMaxFileSize);
  if (!bytes) {
    r.error = engine::LastFileError();
    return r;
  }
  r.mismatch = sums && !sums->Matches(*bytes);
  std::string error;
  try {
    r.data = SaveFormat::Decode(*bytes, error);
  } catch (const std::bad_alloc&) {
    error = "out of memory";
  }
  if (!r.data) {
    r.error = "cannot read " + path + ": " + error;
    return r;
  }
  if (r.mismatch) r.error = path + " does not match its checksum";
  r.bytes = std::move(*bytes);
  return r;
}

bool Good(const FileRead& r) { return r.data && !r.mismatch; }

// The checksum of the file at `path` when it is a generation the list `sums` knows (or, with no
// list, whatever it holds: an older save is trusted as it always was).
std::optional<SaveChecksum> KnownChecksum(const std::string& path, const std::optional<SaveChecksums>& sums) {
  if (!engine::FileExists(path)) return std::nullopt;
  std::optional<std::string> bytes = engine::ReadFile(path, SaveSystem::kMaxFileSize);
  if (!bytes) return std::nullopt;
  SaveChecksum c = ChecksumOf(*bytes);
  if (sums && !sums->Contains(c)) return std::nullopt;
  return c;
}

// Writes the list beside a save; when that fails, no list at all is better than a stale one
// (which would make the new save look damaged). False when neither could be done.
bool WriteChecksums(const std::string& filename, const std::vector<SaveChecksum>& entries) {
  const std::string path = SaveSystem::GetChecksumPath(filename);
  if (engine::WriteFileAtomic(path, SaveChecksums(entries).Text())) return true;
  const std::string error = engine::LastFileError();
  if (engine::FileExists(path) && !engine::DeleteFile(path)) {
    engine::Log::Error("Error Saving Data " + error);
    return false;
  }
  engine::Log::Warning("Save checksums not kept: " + error);
  return true;
}

// Moves a file that failed to load out of the way of every later save; returns the words that
// tell what became of it.
std::string SetAsideUnreadable(const std::string& path) {
  if (std::optional<std::string> aside = engine::MoveAside(path, "unreadable", /*numbered=*/true)) {
    engine::Log::Error("Save " + path + " cannot be read; moved it to " + *aside + " so that no save writes over it");
    return "it was kept as " + *aside;
  }
  State().kept_unreadable.insert(path);
  engine::Log::Error("Save " + path + " cannot be read nor moved aside (" + engine::LastFileError() +
                     "); no save will write over it");
  return "it was left in place and will not be written over";
}

}  // namespace

std::string SaveSystem::WhyInvalidFilename(const std::string& filename) {
  if (filename.empty()) return "is empty";
  if (filename.size() > kMaxNameBytes) return "is longer than " + std::to_string(kMaxNameBytes) + " bytes";
  bool only_blanks = true;
  for (size_t i = 0; i < filename.size();) {
    const long cp = NextCodePoint(filename, i);
    if (cp < 0) return "is not valid UTF-8";
    if (IsControl(cp)) return "contains a control character";
    if (cp == '.') return "contains \".\"";
    if (cp == '/') return "contains \"/\"";
    if (cp != ' ') only_blanks = false;
  }
  if (only_blanks) return "is only white space";
  return "";
}

bool SaveSystem::IsValidFilename(const std::string& filename) { return WhyInvalidFilename(filename).empty(); }

std::string SaveSystem::GetPath(const std::string& filename) {
  return engine::PersistentDataPathNoCreate() + "/" + filename + extension;
}

std::string SaveSystem::GetBackupPath(const std::string& filename) { return GetPath(filename) + kBackupExtension; }

std::string SaveSystem::GetChecksumPath(const std::string& filename) { return GetPath(filename) + kChecksumExtension; }

bool SaveSystem::SaveFile(const std::string& filename, const SaveData& data) {
  if (!IsValidFilename(filename)) return false;
  std::string bytes;
  try {
    bytes = SaveFormat::Encode(data);
  } catch (const std::bad_alloc&) {
    engine::Log::Error("Error Saving Data out of memory");
    return false;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Error Saving Data ") + e.what());
    return false;
  }
  engine::PersistentDataPath();  // the folder, made when missing
  const std::string path = GetPath(filename);
  LoadState& state = State();
  if (state.kept_unreadable.count(path) && engine::FileExists(path)) {
    std::optional<std::string> aside = engine::MoveAside(path, "unreadable", /*numbered=*/true);
    if (!aside) {
      engine::Log::Error("Error Saving Data " + path + " could not be read and cannot be moved aside (" +
                         engine::LastFileError() + "); it is not written over");
      return false;
    }
    engine::Log::Error("Save " + path + " cannot be read; moved it to " + *aside + " so that no save writes over it");
  }
  state.kept_unreadable.erase(path);
  // While the save is replaced, the list names every generation that can be on disk: the new
  // one, the one it replaces (becoming the previous) and the previous one. A write killed at any
  // point leaves only files that match it.
  const std::string sums_path = GetChecksumPath(filename);
  const std::optional<std::string> sums_before =
      engine::FileExists(sums_path) ? engine::ReadFile(sums_path, 4096) : std::nullopt;
  const std::optional<SaveChecksums> sums = sums_before ? SaveChecksums::Parse(*sums_before) : std::nullopt;
  const SaveChecksum written = ChecksumOf(bytes);
  std::vector<SaveChecksum> during = {written};
  const std::optional<SaveChecksum> replaced = KnownChecksum(path, sums);
  for (const std::optional<SaveChecksum>& c : {replaced, KnownChecksum(GetBackupPath(filename), sums)})
    if (c && std::find(during.begin(), during.end(), *c) == during.end()) during.push_back(*c);
  if (!WriteChecksums(filename, during)) return false;
  // A temporary file renamed over the old one: a failed or interrupted write never destroys the
  // last good save, and the save it replaces stays as the previous generation.
  if (!engine::WriteFileAtomic(path, bytes, GetBackupPath(filename))) {
    engine::Log::Error("Error Saving Data " + engine::LastFileError());
    // The save is as it was, and so is its list (or its lack of one).
    if (sums_before)
      engine::WriteFileAtomic(sums_path, *sums_before);
    else
      engine::DeleteFile(sums_path);
    return false;
  }
  std::vector<SaveChecksum> after = {written};
  if (replaced && *replaced != written) after.push_back(*replaced);
  WriteChecksums(filename, after);
  return true;
}

std::shared_ptr<SaveData> SaveSystem::LoadFile(const std::string& filename) {
  LoadState& state = State();
  state.problem.clear();
  if (!IsValidFilename(filename)) return nullptr;
  const std::string path = GetPath(filename);
  const std::string backup = GetBackupPath(filename);

  bool sums_damaged = false;
  const std::optional<SaveChecksums> sums = ReadChecksums(filename, &sums_damaged);
  if (sums_damaged)
    engine::Log::Warning("Save checksums " + GetChecksumPath(filename) + " cannot be read; " + path +
                         " is loaded unchecked");
  FileRead current = ReadOne(path, sums);
  if (Good(current)) return current.data;
  std::string problem;
  // Read, but not as it was saved; a file that does not even read is simply unreadable.
  const bool damaged = current.data && current.mismatch;
  if (damaged) {
    engine::Log::Warning("Save " + path + " does not match its checksum: it was damaged after it was saved; "
                         "trying its previous save first");
    problem = "The save \"" + filename + "\" was damaged after it was saved (it does not match its checksum)";
  } else if (!current.missing) {
    engine::Log::Error("Error Loading Data " + current.error);
    problem = "The save \"" + filename + "\" could not be read (" + current.error + "); " + SetAsideUnreadable(path);
  }

  FileRead previous = ReadOne(backup, sums);
  if (Good(previous)) {
    if (damaged) problem += "; " + SetAsideUnreadable(path);
    engine::Log::Warning("Loaded the previous save " + backup + " in place of " + path +
                         (current.missing ? ", which is missing" : ""));
    // The save is its previous generation again, so listings and later loads find it.
    if (!state.kept_unreadable.count(path) && !engine::WriteFileAtomic(path, previous.bytes))
      engine::Log::Error("Error Saving Data " + engine::LastFileError());
    state.problem = (problem.empty() ? "The save \"" + filename + "\" was missing" : problem) +
                    "; its previous save was loaded instead";
    return previous.data;
  }
  // No generation is as it was saved: one that still reads is better than none.
  for (FileRead* read : {&current, &previous}) {
    if (!read->data) continue;
    const std::string& which = read == &current ? path : backup;
    engine::Log::Warning("Loaded " + which + " although it does not match its checksum: no save of \"" + filename +
                         "\" reads as it was saved");
    state.problem = "The save \"" + filename + "\" was damaged after it was saved; " +
                    (read == &current ? "it" : "its previous save") + " was loaded as it is";
    return read->data;
  }
  if (!previous.missing) {
    engine::Log::Error("Error Loading Data " + previous.error);
    problem += (problem.empty() ? "The save \"" + filename + "\" is missing and its" : "; its") +
               std::string(" previous save could not be read either (") + previous.error + "); " +
               SetAsideUnreadable(backup);
  }
  state.problem = problem;
  return nullptr;
}

const std::string& SaveSystem::LastLoadProblem() { return State().problem; }

SaveSystem::ReadResult SaveSystem::ReadSave(const std::string& filename, bool previous) {
  ReadResult result;
  if (!IsValidFilename(filename)) {
    result.problem = "\"" + filename + "\" is not a save name: it " + WhyInvalidFilename(filename);
    return result;
  }
  const std::string path = GetPath(filename);
  const std::string backup = GetBackupPath(filename);
  const std::optional<SaveChecksums> sums = ReadChecksums(filename);
  FileRead current;
  if (!previous) {
    current = ReadOne(path, sums);
    if (Good(current)) {
      result.data = std::move(current.data);
      result.path = path;
      return result;
    }
    result.problem = current.missing ? "no file " + path : current.error;
  }
  FileRead older = ReadOne(backup, sums);
  if (Good(older)) {
    result.data = std::move(older.data);
    result.path = backup;
    return result;
  }
  result.problem += (result.problem.empty() ? "" : "; ") + (older.missing ? "no file " + backup : older.error);
  // No generation as it was saved: one that still reads, damaged, is better than none.
  if (current.data) {
    result.data = std::move(current.data);
    result.path = path;
  } else if (older.data) {
    result.data = std::move(older.data);
    result.path = backup;
  }
  return result;
}

bool SaveSystem::DoesFileExist(const std::string& filename) {
  return IsValidFilename(filename) && engine::FileExists(GetPath(filename));
}

void SaveSystem::DeleteFile(const std::string& filename) {
  if (!IsValidFilename(filename)) return;
  // The previous generation goes too: it would otherwise come back as the save at the next load.
  for (const std::string& path : {GetPath(filename), GetBackupPath(filename), GetChecksumPath(filename)})
    if (engine::FileExists(path)) engine::DeleteFile(path);
  State().kept_unreadable.erase(GetPath(filename));
}

void SaveSystem::SetLastSave(const std::string& filename) {
  if (!IsValidFilename(filename)) return;
  engine::Preferences::SetString(last_save_id, filename);
  // The file is already durable; the name that finds it should be as well.
  engine::Preferences::Flush();
}

std::string SaveSystem::GetLastSave() { return engine::Preferences::GetString(last_save_id, ""); }

std::vector<std::string> SaveSystem::GetAllSave() {
  std::vector<std::string> names;
  const std::string ext = extension;
  for (const std::string& file : engine::ListFiles(engine::PersistentDataPathNoCreate())) {
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
    std::string name = file.substr(0, file.find('.'));
    if (!IsValidFilename(name)) continue;
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == name;
    if (!seen) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace Quarrow

#include "colony/state/SaveSystem.h"

#include <new>
#include <set>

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
};

// One file, read and decoded; never throws, logs nothing.
FileRead ReadOne(const std::string& path) {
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
  r.bytes = std::move(*bytes);
  return r;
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
  // A temporary file renamed over the old one: a failed or interrupted write never destroys the
  // last good save, and the save it replaces stays as the previous generation.
  if (!engine::WriteFileAtomic(path, bytes, GetBackupPath(filename))) {
    engine::Log::Error("Error Saving Data " + engine::LastFileError());
    return false;
  }
  return true;
}

std::shared_ptr<SaveData> SaveSystem::LoadFile(const std::string& filename) {
  LoadState& state = State();
  state.problem.clear();
  if (!IsValidFilename(filename)) return nullptr;
  const std::string path = GetPath(filename);
  const std::string backup = GetBackupPath(filename);

  FileRead current = ReadOne(path);
  if (current.data) return current.data;
  std::string problem;
  if (!current.missing) {
    engine::Log::Error("Error Loading Data " + current.error);
    problem = "The save \"" + filename + "\" could not be read (" + current.error + "); " + SetAsideUnreadable(path);
  }

  FileRead previous = ReadOne(backup);
  if (previous.data) {
    engine::Log::Warning("Loaded the previous save " + backup + " in place of " + path +
                         (current.missing ? ", which is missing" : ""));
    // The save is its previous generation again, so listings and later loads find it.
    if (!state.kept_unreadable.count(path) && !engine::WriteFileAtomic(path, previous.bytes))
      engine::Log::Error("Error Saving Data " + engine::LastFileError());
    state.problem = (problem.empty() ? "The save \"" + filename + "\" was missing" : problem) +
                    "; its previous save was loaded instead";
    return previous.data;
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
  if (!previous) {
    FileRead current = ReadOne(path);
    if (current.data) {
      result.data = std::move(current.data);
      result.path = path;
      return result;
    }
    result.problem = current.missing ? "no file " + path : current.error;
  }
  FileRead older = ReadOne(backup);
  if (older.data) {
    result.data = std::move(older.data);
    result.path = backup;
    return result;
  }
  result.problem += (result.problem.empty() ? "" : "; ") + (older.missing ? "no file " + backup : older.error);
  return result;
}

bool SaveSystem::DoesFileExist(const std::string& filename) {
  return IsValidFilename(filename) && engine::FileExists(GetPath(filename));
}

void SaveSystem::DeleteFile(const std::string& filename) {
  if (!IsValidFilename(filename)) return;
  // The previous generation goes too: it would otherwise come back as the save at the next load.
  for (const std::string& path : {GetPath(filename), GetBackupPath(filename)})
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

#include "colony/state/SaveSystem.h"

#include <cctype>
#include <new>

#include "colony/state/SaveData.h"
#include "colony/state/SaveDataFormat.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"

namespace Quarrow {

bool SaveSystem::IsValidFilename(const std::string& filename) {
  bool only_blanks = true;
  for (char c : filename) {
    if (c == '.' || c == '/' || c == '\0') return false;
    if (!std::isspace(static_cast<unsigned char>(c))) only_blanks = false;
  }
  return !only_blanks;
}

std::string SaveSystem::GetPath(const std::string& filename) {
  return engine::PersistentDataPath() + "/" + filename + extension;
}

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
  // A temporary file renamed over the old one: a failed or interrupted write never destroys the
  // last good save.
  if (!engine::WriteFileAtomic(GetPath(filename), bytes)) {
    engine::Log::Error("Error Saving Data " + engine::LastFileError());
    return false;
  }
  return true;
}

std::shared_ptr<SaveData> SaveSystem::LoadFile(const std::string& filename) {
  if (!IsValidFilename(filename)) return nullptr;
  std::string path = GetPath(filename);
  if (!engine::FileExists(path)) return nullptr;
  std::optional<std::string> bytes = engine::ReadFile(path);
  if (!bytes) {
    engine::Log::Error("Error Loading Data " + engine::LastFileError());
    return nullptr;
  }
  if (bytes->size() > kMaxFileSize) {
    engine::Log::Error("Error Loading Data " + path + " is too large for a save");
    return nullptr;
  }
  std::string error;
  std::shared_ptr<SaveData> data = SaveFormat::Decode(*bytes, error);
  if (!data) engine::Log::Error("Error Loading Data " + error);
  return data;
}

bool SaveSystem::DoesFileExist(const std::string& filename) {
  return IsValidFilename(filename) && engine::FileExists(GetPath(filename));
}

void SaveSystem::DeleteFile(const std::string& filename) {
  if (DoesFileExist(filename)) engine::DeleteFile(GetPath(filename));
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
  for (const std::string& file : engine::ListFiles(engine::PersistentDataPath())) {
    if (file.size() < ext.size() || file.compare(file.size() - ext.size(), ext.size(), ext) != 0) continue;
    std::string name = file.substr(0, file.find('.'));
    bool seen = false;
    for (const std::string& n : names) seen = seen || n == name;
    if (!seen) names.push_back(std::move(name));
  }
  return names;
}

}  // namespace Quarrow

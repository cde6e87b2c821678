#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <limits>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/Log.h"

namespace engine {
namespace {

thread_local std::string last_error;
// Numbers the temporary files of this process.
unsigned temp_counter = 0;
// A file that claims to be huge is read in growing steps rather than reserved whole.
constexpr size_t kLargestReserve = size_t{64} << 20;

bool Fail(const std::string& what, const std::string& path, int err) {
  last_error = what + " " + path + ": " + std::strerror(err);
  return false;
}

std::string WithoutTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
  return ".";
}

std::string ParentFolder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string FileName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NotRegularKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "something else";
}

std::string TemporaryName(const std::string& target) {
  return target + "." + std::to_string(getpid()) + "-" + std::to_string(++temp_counter) + ".tmp";
}

void SyncFolder(const std::string& folder) {
  // Some file systems refuse to sync a folder; the rename has happened either way.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// The process id in a temporary name made by TemporaryName for `target`, or -1 for any other name.
long TemporaryOwner(const std::string& name, const std::string& target) {
  const std::string prefix = target + ".";
  const std::string suffix = ".tmp";
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return -1;
  const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  size_t dash = middle.find('-');
  if (dash == 0 || dash == std::string::npos || dash > 10 || dash + 1 == middle.size()) return -1;
  for (size_t i = 0; i < middle.size(); ++i)
    if (i != dash && (middle[i] < '0' || middle[i] > '9')) return -1;
  uint64_t pid = 0;
  for (size_t i = 0; i < dash; ++i) pid = pid * 10 + static_cast<uint64_t>(middle[i] - '0');
  return pid > 0 && pid <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<long>(pid) : -1;
}

// A writer killed between creating its temporary file and renaming it leaves the file behind;
// left alone, one would pile up per interrupted save.
void RemoveStaleTemporaries(const std::string& target) {
  const std::string folder = ParentFolder(target);
  const std::string base = FileName(target);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> stale;
  while (const dirent* entry = readdir(dir)) {
    long pid = TemporaryOwner(entry->d_name, base);
    if (pid < 0 || pid == getpid()) continue;
    // EPERM: the process runs under another user; only a missing one is gone.
    if (kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) stale.emplace_back(entry->d_name);
  }
  closedir(dir);
  for (const std::string& name : stale) unlink((folder + "/" + name).c_str());
}

// Makes `keep` the file now at `path` (which is about to be replaced), in one step, so that a
// kill at any point leaves either the older or the newer previous generation.
void KeepPrevious(const std::string& path, const std::string& keep) {
  std::string link_name;
  bool linked = false;
  int err = 0;
  for (int attempt = 0; attempt < 16 && !linked; ++attempt) {
    link_name = TemporaryName(keep);
    linked = link(path.c_str(), link_name.c_str()) == 0;
    err = errno;
    if (!linked && err != EEXIST) break;
  }
  if (linked) {
    if (rename(link_name.c_str(), keep.c_str()) != 0) {
      err = errno;
      unlink(link_name.c_str());
      Log::Warning("Files: cannot keep " + path + " as " + keep + ": " + std::strerror(err));
      return;
    }
    // Renaming a link over the same file does nothing and leaves the link name behind.
    unlink(link_name.c_str());
    return;
  }
  // File systems without hard links get a copy.
  const std::string saved_error = last_error;
  std::optional<std::string> bytes = ReadFile(path);
  if (!bytes || !WriteFileAtomic(keep, *bytes))
    Log::Warning("Files: cannot keep " + path + " as " + keep + ": " + (bytes ? last_error : std::strerror(err)));
  last_error = saved_error;
}

bool WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

const std::string& LastFileError() { return last_error; }

std::string PersistentDataPath() {
  std::string path = PersistentDataPathNoCreate();
  if (!DirectoryExists(path)) CreateDirectories(path);
  return path;
}

std::string PersistentDataPathNoCreate() {
  std::string path;
  if (const char* dir = std::getenv("QUARROW_DATA_DIR"); dir && *dir) {
    path = dir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    path = WithoutTrailingSlashes(xdg) + "/quarrow";
  } else {
    path = WithoutTrailingSlashes(HomeFolder()) + "/.local/share/quarrow";
  }
  return WithoutTrailingSlashes(path);
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
  struct stat st {};
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectories(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (DirectoryExists(path)) return true;
  return Fail("cannot create folder", path, ec ? ec.value() : ENOTDIR);
}

std::optional<std::string> ReadFile(const std::string& path, size_t max_bytes) {
  auto too_large = [&](uint64_t size) {
    last_error = "cannot read " + path + ": too large (" + std::to_string(size) + " bytes, at most " +
                 std::to_string(max_bytes) + ")";
    return std::nullopt;
  };
  auto refuse = [&](const struct stat& st) {
    last_error = "cannot read " + path + ": " + NotRegularKind(st.st_mode) + ", not a regular file";
    Log::Warning("Files: " + last_error);
    return std::nullopt;
  };
  // Looked at before it is opened: opening a FIFO waits for a writer, and some devices act on open.
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    Fail("cannot open", path, errno);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) return refuse(st);
  // Non-blocking, in case it was swapped for a FIFO meanwhile; no effect on a regular file.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    Fail("cannot open", path, errno);
    return std::nullopt;
  }
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    Fail("cannot read", path, err);
    return std::nullopt;
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return refuse(st);
  }
  if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > max_bytes) {
    close(fd);
    return too_large(static_cast<uint64_t>(st.st_size));
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(std::min(static_cast<size_t>(st.st_size), kLargestReserve));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    // The file may have grown since it was measured.
    if (n > 0 && bytes.size() + static_cast<size_t>(n) > max_bytes) {
      close(fd);
      return too_large(bytes.size() + static_cast<size_t>(n));
    }
    if (n < 0) {
      if (errno == EINTR) continue;
      int err = errno;
      close(fd);
      Fail("cannot read", path, err);
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<size_t>(n));
  }
  close(fd);
  return bytes;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, const std::string& keep_previous_as) {
  if (path.empty() || path.back() == '/') return Fail("cannot write", path, EISDIR);
  const std::string folder = ParentFolder(path);
  RemoveStaleTemporaries(path);
  if (!keep_previous_as.empty()) RemoveStaleTemporaries(keep_previous_as);

  // The new file takes the old one's permissions; a first write gets the usual umask default.
  mode_t mode = 0666;
  struct stat old {};
  bool had_file = stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (had_file) mode = old.st_mode & 07777;

  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = TemporaryName(path);
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return Fail("cannot create temporary file for", path, errno);

  auto abandon = [&](const char* what) {
    int err = errno;
    if (fd >= 0) close(fd);
    unlink(temp.c_str());
    return Fail(what, path, err);
  };

  if (!WriteAll(fd, bytes)) return abandon("cannot write");
  if (had_file && fchmod(fd, mode) != 0) return abandon("cannot set permissions of");
  if (fsync(fd) != 0) return abandon("cannot flush");
  int closed = close(fd);
  fd = -1;
  if (closed != 0) return abandon("cannot close");
  if (had_file && !keep_previous_as.empty()) KeepPrevious(path, keep_previous_as);
  if (rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace");

  // Makes the rename itself durable. The new content is already in place, so a folder that
  // cannot be synced does not turn the write into a failure.
  SyncFolder(folder);
  return true;
}

std::optional<std::string> MoveAside(const std::string& path, const std::string& tag, bool numbered) {
  for (int n = 1; n <= 1000; ++n) {
    std::string aside = path + "." + tag;
    if (numbered || n > 1) aside += "-" + std::to_string(n);
    struct stat st {};
    if (lstat(aside.c_str(), &st) == 0) continue;
    if (errno != ENOENT) {
      Fail("cannot move aside", path, errno);
      return std::nullopt;
    }
    if (rename(path.c_str(), aside.c_str()) != 0) {
      Fail("cannot move aside", path, errno);
      return std::nullopt;
    }
    SyncFolder(ParentFolder(path));
    return aside;
  }
  Fail("cannot move aside", path, EEXIST);
  return std::nullopt;
}

bool DeleteFile(const std::string& path) {
  if (!FileExists(path)) return Fail("no file", path, ENOENT);
  if (unlink(path.c_str()) != 0) return Fail("cannot delete", path, errno);
  return true;
}

std::vector<std::string> ListFiles(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return names;
  while (const dirent* entry = readdir(dir)) {
    std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (FileExists(folder + "/" + name)) names.push_back(std::move(name));
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine

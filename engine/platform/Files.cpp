#include "engine/platform/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

thread_local std::string last_error;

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
  std::string path;
  if (const char* dir = std::getenv("QUARROW_DATA_DIR"); dir && *dir) {
    path = dir;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    // A relative XDG_DATA_HOME is invalid and must be ignored.
    path = WithoutTrailingSlashes(xdg) + "/quarrow";
  } else {
    path = WithoutTrailingSlashes(HomeFolder()) + "/.local/share/quarrow";
  }
  path = WithoutTrailingSlashes(path);
  if (!DirectoryExists(path)) CreateDirectories(path);
  return path;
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

std::optional<std::string> ReadFile(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Fail("cannot open", path, errno);
    return std::nullopt;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    int err = S_ISDIR(st.st_mode) ? EISDIR : errno;
    close(fd);
    Fail("cannot read", path, err);
    return std::nullopt;
  }
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<size_t>(st.st_size));
  char buffer[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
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

bool WriteFileAtomic(const std::string& path, std::string_view bytes) {
  if (path.empty() || path.back() == '/') return Fail("cannot write", path, EISDIR);
  const std::string folder = ParentFolder(path);

  // The new file takes the old one's permissions; a first write gets the usual umask default.
  mode_t mode = 0666;
  struct stat old {};
  bool had_file = stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (had_file) mode = old.st_mode & 07777;

  static unsigned counter = 0;
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(++counter) + ".tmp";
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
  if (rename(temp.c_str(), path.c_str()) != 0) return abandon("cannot replace");

  // Makes the rename itself durable. The new content is already in place, so a folder that
  // cannot be synced (some file systems refuse) does not turn the write into a failure.
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return true;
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

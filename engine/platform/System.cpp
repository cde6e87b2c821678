/*
 * Wraps clock, regex and process calls behind plain functions. Each regex call goes through
 * Guarded, which takes the compiled pattern from a process-wide cache and turns regex errors into
 * a fallback value and a warning. A link passes a check of its form, then is either only recorded
 * or handed to a detached launcher process; refused links and failed launches never reach the
 * record.
 */
#include "engine/platform/System.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <memory>
#include <regex>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"

#ifndef QUARROW_VERSION
// Used only when the build does not define the version itself.
#define QUARROW_VERSION "0.0.0"
#endif

namespace engine {

// One clock reading supplies both the seconds and the milliseconds, so they belong together. tm
// counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
LocalDateTime LocalNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return LocalDateTime{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                       local.tm_sec, static_cast<int>(now.tv_nsec / 1000000), local.tm_wday};
}

double UnixTimeNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

std::string ApplicationVersion() { return QUARROW_VERSION; }

namespace {

struct RegexCache {
  // Compiled patterns are kept; nullptr marks a pattern already reported as bad.
  std::map<std::string, std::shared_ptr<const std::regex>> compiled;
};

RegexCache& Regexes() {
  static RegexCache cache;
  return cache;
}

// Failures are cached as nullptr too, so a bad pattern is not compiled again while its entry
// lasts. The shared pointer lets a caller keep its regex even if the cache is cleared meanwhile.
std::shared_ptr<const std::regex> Compile(const std::string& pattern) {
  RegexCache& cache = Regexes();
  if (auto it = cache.compiled.find(pattern); it != cache.compiled.end()) return it->second;
  // Patterns come from content; a bounded cache keeps odd content from growing it forever.
  if (cache.compiled.size() >= 256) cache.compiled.clear();
  std::shared_ptr<const std::regex> re;
  try {
    re = std::make_shared<const std::regex>(pattern, std::regex::ECMAScript);
  } catch (const std::regex_error& e) {
    Log::Warning("Bad regular expression \"" + pattern + "\": " + e.what());
  }
  cache.compiled.emplace(pattern, re);
  return re;
}

// Matching can also throw (complexity limits); such a match counts as no match.
template <class F>
auto Guarded(const std::string& pattern, F&& f, decltype(f(std::declval<const std::regex&>())) fallback) {
  auto re = Compile(pattern);
  if (!re) return fallback;
  try {
    return f(*re);
  } catch (const std::regex_error& e) {
    Log::Warning("Regular expression \"" + pattern + "\" failed: " + e.what());
    return fallback;
  }
}

struct UrlState {
  bool record_only = false;
  std::vector<std::string> opened;
};

UrlState& Urls() {
  static UrlState state;
  return state;
}

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

bool IsWebLink(const std::string& url) {
  size_t colon = url.find("://");
  if (colon == std::string::npos || colon + 3 >= url.size() || url[colon + 3] == '/') return false;
  std::string scheme = url.substr(0, colon);
  // Schemes are case-insensitive, so "HTTPS" is lowered before the comparison.
  for (char& c : scheme)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  if (scheme != "http" && scheme != "https") return false;
  // Blanks and control characters have no place in a link and could be read as separators by
  // the launcher's own scripts.
  for (unsigned char c : url)
    if (c <= 0x20 || c == 0x7F) return false;
  return true;
}

// Starts xdg-open detached from the game: a middle child forks the launcher and exits at once,
// so no zombie is left; a close-on-exec pipe tells whether exec succeeded.
bool Launch(const std::string& url) {
  int pipe_fds[2];
  // A successful exec closes the launcher's write end by itself, which the game reads as end of
  // file; a failure sends errno through it instead.
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return false;
  pid_t middle = fork();
  if (middle < 0) {
    close(pipe_fds[0]);
    close(pipe_fds[1]);
    return false;
  }
  if (middle == 0) {
    close(pipe_fds[0]);
    pid_t launcher = fork();
    if (launcher == 0) {
      // A session of its own keeps the launcher apart from the game's terminal and its signals.
      setsid();
      char program[] = "xdg-open";
      char* argv[] = {program, const_cast<char*>(url.c_str()), nullptr};
      execvp(program, argv);
      int err = errno;
      ssize_t ignored = write(pipe_fds[1], &err, sizeof err);
      (void)ignored;
      // _exit skips the exit handlers and stdio buffers that the child copied from the game.
      _exit(127);
    }
    if (launcher < 0) {
      int err = errno;
      ssize_t ignored = write(pipe_fds[1], &err, sizeof err);
      (void)ignored;
    }
    _exit(0);
  }
  // The parent must drop its own write end, or the read below would never see end of file.
  close(pipe_fds[1]);
  int status = 0;
  // The middle child exits right after its fork, so this wait is short; EINTR only means a signal
  // interrupted it.
  while (waitpid(middle, &status, 0) < 0 && errno == EINTR) {
  }
  int err = 0;
  ssize_t n;
  do {
    n = read(pipe_fds[0], &err, sizeof err);
  } while (n < 0 && errno == EINTR);
  close(pipe_fds[0]);
  // Zero bytes means exec took place, not that a browser opened the page.
  return n == 0;
}

}  // namespace

bool RegexMatch(const std::string& pattern, const std::string& text) {
  return Guarded(pattern, [&](const std::regex& re) { return std::regex_match(text, re); }, false);
}

bool RegexSearch(const std::string& pattern, const std::string& text) {
  return Guarded(pattern, [&](const std::regex& re) { return std::regex_search(text, re); }, false);
}

// In the replacement, "$1" inserts the first group and "$&" the whole match. On a bad pattern or a
// failed match the text comes back unchanged.
std::string RegexReplace(const std::string& pattern, const std::string& text, const std::string& with) {
  return Guarded(pattern, [&](const std::regex& re) { return std::regex_replace(text, re, with); }, text);
}

bool OpenURL(const std::string& url) {
  if (!IsWebLink(url)) {
    Log::Warning("OpenURL refused, only http and https links are opened: " + url);
    return false;
  }
  UrlState& state = Urls();
  // Launch runs only if recording is off and a display exists; otherwise the link goes straight to
  // the record.
  if (!state.record_only && HasDisplay() && !Launch(url)) {
    Log::Warning("OpenURL could not start xdg-open for " + url);
    return false;
  }
  state.opened.push_back(url);
  return true;
}

void SetOpenURLRecordOnly(bool record_only) { Urls().record_only = record_only; }

// The reference is to the live list, so a later OpenURL may invalidate iterators into it.
const std::vector<std::string>& OpenedURLs() { return Urls().opened; }

}  // namespace engine

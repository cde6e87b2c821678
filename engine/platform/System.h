#pragma once
// Small services of the operating system: local date and time, the application version,
// regular expressions that never throw, and opening a link in the system browser.
#include <string>
#include <vector>

namespace engine {

struct LocalDateTime {
  int year, month, day, hour, minute, second, millisecond;
  int day_of_week;  // 0 = Sunday
};
LocalDateTime LocalNow();
// Seconds since the Unix epoch, UTC, with fractions.
double UnixTimeNow();

// The application version from the build ("0.1.0").
std::string ApplicationVersion();

// ECMAScript syntax. A bad pattern matches nothing and logs a warning once per pattern.
bool RegexMatch(const std::string& pattern, const std::string& text);
bool RegexSearch(const std::string& pattern, const std::string& text);
std::string RegexReplace(const std::string& pattern, const std::string& text, const std::string& with);

// Opens an http(s) link in the system browser without a shell (fork + exec of xdg-open with the
// link as one argument). Links with another scheme, without a host part, or with blanks or
// control characters are refused with a warning. In a headless run (record-only set, or neither
// DISPLAY nor WAYLAND_DISPLAY) links are only recorded. Returns false when refused or when the
// launcher could not be started.
bool OpenURL(const std::string& url);
void SetOpenURLRecordOnly(bool record_only);
// Every link accepted so far, opened or only recorded, oldest first.
const std::vector<std::string>& OpenedURLs();

}  // namespace engine

/*
 * Exercises the wall clock, the version string, the regular expression helpers and the opening of
 * web links. The link tests share a fixture that quiets the console and restores real launching
 * afterwards. They steer OpenURL through PATH and the display variables, and a fake launcher in a
 * temporary folder leaves a file behind as evidence of what was started. Recorded links are
 * compared with a count taken beforehand, so entries from earlier tests do not matter.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <fstream>
#include <sys/stat.h>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/System.h"
#include "platform_test_support.h"

using namespace engine;
using test_support::ScopedEnv;
using test_support::TempFolder;

TEST(System, LocalTimeAgreesWithTheUnixClock) {
  // The two clock readings bracket LocalNow(), so its time, turned back into Unix seconds, has to
  // fall between them give or take a second.
  const double before = UnixTimeNow();
  const LocalDateTime now = LocalNow();
  const double after = UnixTimeNow();

  std::tm local{};
  // std::tm counts years from 1900 and months from 0.
  local.tm_year = now.year - 1900;
  local.tm_mon = now.month - 1;
  local.tm_mday = now.day;
  local.tm_hour = now.hour;
  local.tm_min = now.minute;
  local.tm_sec = now.second;
  // A negative value lets mktime work out whether daylight saving applies; a fixed 0 could put the
  // result an hour off in summer.
  local.tm_isdst = -1;
  // mktime also fills in tm_wday, with Sunday as 0, so this call must come before the weekday
  // comparison.
  const double seconds = static_cast<double>(std::mktime(&local)) + now.millisecond / 1000.0;
  EXPECT_GE(seconds, std::floor(before) - 1);
  EXPECT_LE(seconds, after + 1);
  EXPECT_EQ(now.day_of_week, local.tm_wday);
  EXPECT_GE(now.millisecond, 0);
  EXPECT_LT(now.millisecond, 1000);
  EXPECT_GT(before, 1.7e9);  // after 2023
}

TEST(System, ApplicationVersionIsTheBuildsVersion) {
  EXPECT_EQ(ApplicationVersion(), QUARROW_VERSION);
  EXPECT_TRUE(RegexMatch(R"(\d+\.\d+\.\d+)", ApplicationVersion())) << ApplicationVersion();
}

TEST(Regex, MatchSearchAndReplace) {
  EXPECT_TRUE(RegexMatch("[A-Za-z0-9]{11,16}", "a1B2c3D4e5F6"));
  // The text is 15 characters long and so within the length range; it fails because a match must
  // cover the whole string and the underscore is not in the class.
  EXPECT_FALSE(RegexMatch("[A-Za-z0-9]{11,16}", "a1B2c3D4e5F6_hp"));
  EXPECT_TRUE(RegexSearch("_hp$", "a1B2c3D4e5F6_hp"));
  EXPECT_FALSE(RegexMatch("b", "abc"));
  EXPECT_TRUE(RegexSearch("b", "abc"));
  EXPECT_EQ(RegexReplace(R"((\w+)@(\w+))", "ann@home bob@work", "$2:$1"), "home:ann work:bob");
  // Each run of whitespace becomes one space, including the runs at both ends, so nothing is
  // trimmed.
  EXPECT_EQ(RegexReplace(R"(\s+)", "  a   b ", " "), " a b ");
}

TEST(Regex, ABadPatternMatchesNothingAndWarnsOnce) {
  // Patterns new to this process, so that a repeated run warns again.
  static int run = 0;
  // The counter is raised here and read again on the next line, so the order matters: the first
  // run gives "(unclosed1" and "[z-a]1".
  const std::string unclosed = "(unclosed" + std::to_string(++run);
  const std::string reversed = "[z-a]" + std::to_string(run);
  Log::SetConsoleEnabled(false);
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(RegexMatch(unclosed, unclosed));
    EXPECT_FALSE(RegexSearch(unclosed, unclosed));
    EXPECT_EQ(RegexReplace(unclosed, "keep me", "x"), "keep me");
  }
  EXPECT_FALSE(RegexSearch(reversed, "a"));
  Log::SetConsoleEnabled(true);
  // Nine failing calls share the first pattern and one uses the second, yet each pattern warns
  // once.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, unclosed));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, reversed));
}

namespace {

// Record-only is switched off per test; the environment decides whether a launch happens.
class OpenURLTest : public ::testing::Test {
 protected:
  OpenURLTest() { Log::SetConsoleEnabled(false); }
  ~OpenURLTest() override {
    // Done in the destructor so that it also happens when an ASSERT ends a test early.
    SetOpenURLRecordOnly(false);
    Log::SetConsoleEnabled(true);
  }
  size_t Recorded() const { return OpenedURLs().size(); }
};

// A stand-in launcher that writes its argument count and arguments, one per line.
std::string MakeFakeLauncher(const TempFolder& folder) {
  const std::string path = folder / "xdg-open";
  // The script writes to a temporary name and then renames it, so a reader polling for "launched"
  // never sees half the output. The stream is a temporary object, closed at the end of this
  // statement before the script can be run.
  std::ofstream(path) << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" << folder.path()
                      << "/launched.tmp\"\nmv \"" << folder.path() << "/launched.tmp\" \"" << folder.path()
                      << "/launched\"\n";
  chmod(path.c_str(), 0755);
  return path;
}

std::optional<std::string> WaitForFile(const std::string& path) {
  // Waits at most 500 × 10 ms, about 5 seconds, since the launcher may still be running when
  // OpenURL returns.
  for (int i = 0; i < 500 && !FileExists(path); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return ReadFile(path);
}

}  // namespace

TEST_F(OpenURLTest, OnlyWebLinksAreAccepted) {
  SetOpenURLRecordOnly(true);
  const char* refused[] = {
      "", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "-h", "--help https://example.com",
      "example.com", "http://", "http:///etc/passwd", "https:/example.com", "https://exa mple.com", "https://example.com\n",
      " https://example.com", "https://example.com/\x01", "mailto:someone@example.com",
  };
  for (const char* url : refused) {
    LogCapture log;
    const size_t before = Recorded();
    EXPECT_FALSE(OpenURL(url)) << url;
    EXPECT_EQ(Recorded(), before) << url;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "OpenURL refused")) << url;
  }
  const char* accepted[] = {"https://example.com", "http://example.com/a?b=1&c=2#top", "HTTPS://EXAMPLE.COM"};
  for (const char* url : accepted) {
    // ASSERT rather than EXPECT, because back() on an empty list would be undefined.
    ASSERT_TRUE(OpenURL(url)) << url;
    EXPECT_EQ(OpenedURLs().back(), url);
  }
}

TEST_F(OpenURLTest, WithoutADisplayLinksAreOnlyRecorded) {
  TempFolder folder;
  // The launcher is in place on PATH, so a missing "launched" file means it was not started, not
  // that it could not be found.
  MakeFakeLauncher(folder);
  ScopedEnv path("PATH", folder.path());
  ScopedEnv x("DISPLAY", std::nullopt);
  ScopedEnv wayland("WAYLAND_DISPLAY", "");
  const size_t before = Recorded();
  EXPECT_TRUE(OpenURL("https://example.com/headless"));
  EXPECT_EQ(Recorded(), before + 1);
  // Gives a launcher started by mistake time to leave its file before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(FileExists(folder / "launched"));
}

TEST_F(OpenURLTest, TheLinkReachesTheLauncherAsOneArgumentWithoutAShell) {
  TempFolder folder;
  MakeFakeLauncher(folder);
  // The temporary folder comes first so the fake launcher wins; the system folders follow because
  // its script needs mv.
  ScopedEnv path("PATH", folder.path() + ":/usr/bin:/bin");
  ScopedEnv x("DISPLAY", ":99");
  // Full of shell syntax but without a literal space, which OpenURL refuses; ${IFS} would supply
  // one if a shell expanded it. Then touch would create "pwned".
  const std::string url = "https://example.com/$(touch${IFS}" + folder.path() + "/pwned);`id`;'\"&x=1|y";
  ASSERT_TRUE(OpenURL(url));
  EXPECT_EQ(OpenedURLs().back(), url);
  EXPECT_EQ(WaitForFile(folder / "launched"), "1\n" + url + "\n");
  EXPECT_FALSE(FileExists(folder / "pwned"));
}

// The link is acceptable and a display is set, so the empty PATH folder is the cause of failure.
// Unlike the case without a display, a failed launch leaves no record.
TEST_F(OpenURLTest, AMissingLauncherIsReportedAsFailure) {
  TempFolder folder;
  ScopedEnv path("PATH", folder.path());
  ScopedEnv x("DISPLAY", ":99");
  LogCapture log;
  const size_t before = Recorded();
  EXPECT_FALSE(OpenURL("https://example.com/nowhere"));
  EXPECT_EQ(Recorded(), before);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "xdg-open"));
}

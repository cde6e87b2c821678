/*
 * Exercises the Preferences store through its static functions and through preferences.json, the
 * file it keeps in the folder that QUARROW_DATA_DIR names. The usual path is to set values, Flush
 * them to disk, Reload to forget what is in memory, and read again, so that the answer must come
 * from the file. Reload itself reads nothing: the next access does, which is why tests can put a
 * file in place or start a LogCapture after calling it. The store is shared by the whole process,
 * so the fixture reloads it before and after a test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/Preferences.h"
#include "platform_test_support.h"

using namespace engine;
using test_support::ScopedEnv;
using test_support::TempFolder;

namespace {

// Each test gets its own data folder and a store that has read nothing yet.
class PreferencesTest : public ::testing::Test {
 protected:
  PreferencesTest() : env("QUARROW_DATA_DIR", folder.path()) {
    // Many tests provoke warnings on purpose. LogCapture still sees them with the console off.
    Log::SetConsoleEnabled(false);
    // Drops what an earlier test left in memory; the first access then reads from this test's
    // folder.
    Preferences::Reload();
  }
  // Runs before the members are destroyed. Without the Reload, the next user of the store would
  // see this test's values although the folder is gone.
  ~PreferencesTest() override {
    Preferences::Reload();
    Log::SetConsoleEnabled(true);
  }
  std::string FilePath() const { return folder / "preferences.json"; }

  // Must stay declared before env, whose initialiser reads folder.path(). Destruction runs the
  // other way round, so the variable is restored before the folder is deleted.
  TempFolder folder;
  ScopedEnv env;
};

// Compares floats by bit pattern, because == takes -0.0f and 0.0f for equal and would miss a lost
// sign.
uint32_t Bits(float v) {
  uint32_t b;
  std::memcpy(&b, &v, sizeof b);
  return b;
}

}  // namespace

TEST_F(PreferencesTest, ValuesSurviveFlushAndReload) {
  // 0.1f has no exact binary form, 3.4028235e38f is the largest finite float, and 300.0f is a
  // whole number that must still read back as a float.
  const float floats[] = {0.1f, -3.75f, 1e-30f, 3.4028235e38f, 300.0f, -0.0f};
  // Covers the empty string, characters that JSON must escape, text that is itself JSON, and
  // multi-byte UTF-8.
  const std::string texts[] = {"", "plain", "quote \" backslash \\ newline \n tab \t",
                               "{\"keys\":[\"Wood\"],\"values\":[3]}", "çа汉🙂"};
  for (size_t i = 0; i < std::size(floats); ++i) Preferences::SetFloat("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(texts); ++i) Preferences::SetString("s" + std::to_string(i), texts[i]);
  Preferences::SetInt("CurrentOxygen", 45);
  Preferences::SetInt("min", INT32_MIN);
  Preferences::SetInt("max", INT32_MAX);
  Preferences::SetInt("overwritten", 1);
  // A second Set under the same key replaces the kind as well as the value.
  Preferences::SetString("overwritten", "now a string");

  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();

  for (size_t i = 0; i < std::size(floats); ++i)
    EXPECT_EQ(Bits(Preferences::GetFloat("f" + std::to_string(i))), Bits(floats[i])) << floats[i];
  for (size_t i = 0; i < std::size(texts); ++i) EXPECT_EQ(Preferences::GetString("s" + std::to_string(i)), texts[i]);
  EXPECT_EQ(Preferences::GetInt("CurrentOxygen"), 45);
  EXPECT_EQ(Preferences::GetInt("min"), INT32_MIN);
  EXPECT_EQ(Preferences::GetInt("max"), INT32_MAX);
  EXPECT_EQ(Preferences::GetString("overwritten"), "now a string");
  // s0 holds the empty string, which GetString also returns for a missing key, so HasKey has to
  // tell the two apart.
  EXPECT_TRUE(Preferences::HasKey("s0"));
}

// Getters do not convert between kinds: the text "12" is not parsed as an int and 2.5f is not cut
// to 2. Reading an int as a float is the exception.
TEST_F(PreferencesTest, MissingKeysAndOtherKindsGiveTheFallback) {
  Preferences::SetString("text", "12");
  Preferences::SetFloat("float", 2.5f);
  Preferences::SetInt("int", 7);

  EXPECT_EQ(Preferences::GetInt("absent"), 0);
  EXPECT_EQ(Preferences::GetInt("absent", -4), -4);
  EXPECT_EQ(Preferences::GetFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(Preferences::GetString("absent", "none"), "none");
  EXPECT_FALSE(Preferences::HasKey("absent"));

  EXPECT_EQ(Preferences::GetInt("text", -1), -1);
  EXPECT_EQ(Preferences::GetInt("float", -1), -1);
  EXPECT_EQ(Preferences::GetString("int", "x"), "x");
  EXPECT_EQ(Preferences::GetFloat("text", 9.0f), 9.0f);
  // An int read as a float widens.
  EXPECT_EQ(Preferences::GetFloat("int"), 7.0f);
}

TEST_F(PreferencesTest, DeletionsAreWrittenAndUnflushedChangesAreForgottenOnReload) {
  Preferences::SetString("SaveData", "{}");
  Preferences::SetInt("ExpeditionCompleted", 1);
  ASSERT_TRUE(Preferences::Flush());

  Preferences::DeleteKey("SaveData");
  // Deleting a key that does not exist does no harm, and the Flush below still succeeds.
  Preferences::DeleteKey("never there");
  EXPECT_FALSE(Preferences::HasKey("SaveData"));
  ASSERT_TRUE(Preferences::Flush());
  Preferences::SetInt("unflushed", 3);
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("SaveData"));
  EXPECT_FALSE(Preferences::HasKey("unflushed"));
  // Still there after the second Flush, so a deletion leaves the other keys in the file.
  EXPECT_EQ(Preferences::GetInt("ExpeditionCompleted"), 1);

  Preferences::DeleteAll();
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_FALSE(Preferences::HasKey("ExpeditionCompleted"));
}

// Reads do not mark the store as changed. Flush then reports success without creating a file.
TEST_F(PreferencesTest, AnUnchangedStoreWritesNothing) {
  EXPECT_EQ(Preferences::GetInt("anything"), 0);
  EXPECT_TRUE(Preferences::Flush());
  EXPECT_FALSE(FileExists(FilePath()));
}

// The load happens inside HasKey, so the capture started just before it sees the one warning,
// which gives the full path.
TEST_F(PreferencesTest, AMissingFileGivesAnEmptyStoreWithAWarning) {
  LogCapture log;
  EXPECT_FALSE(Preferences::HasKey("last_save_colony"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, FilePath()));
}

TEST_F(PreferencesTest, ACorruptFileGivesAnEmptyStoreWithAWarningAndIsReplacedOnFlush) {
  const std::string contents[] = {
      "",  "{", "{\"a\": 1", "[1, 2]", "null", "42", "\"text\"", "\xff\xfe\x00garbage",
      "{\"a\": 1} trailing", std::string(100000, '[')};
  for (const std::string& content : contents) {
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << content;
    Preferences::Reload();
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("a")) << content.substr(0, 20);
    EXPECT_EQ(Preferences::GetInt("a", -1), -1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "corrupt")) << content.substr(0, 20);
  }

  // After a corrupt load the store stays usable: the next Flush writes a sound file, which then
  // loads without a warning.
  Preferences::SetInt("a", 5);
  ASSERT_TRUE(Preferences::Flush());
  Preferences::Reload();
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("a"), 5);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

// 5000000000 is above INT32_MAX (2147483647) and 1e300 is above the largest float (about 3.4e38).
// Both give the fallback rather than a wrapped or infinite number, and "ok" beside them still
// reads as 3.
TEST_F(PreferencesTest, HandEditedValuesOutOfRangeGiveTheFallback) {
  std::ofstream(FilePath()) << R"({"big": 5000000000, "huge": 1e300, "list": [1], "flag": true, "ok": 3})";
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("big", -1), -1);
  EXPECT_EQ(Preferences::GetFloat("huge", -1.0f), -1.0f);
  EXPECT_EQ(Preferences::GetInt("list", -1), -1);
  EXPECT_EQ(Preferences::GetString("flag", "f"), "f");
  EXPECT_EQ(Preferences::GetInt("ok"), 3);
}

// A failed Flush must leave the store marked as changed. The second Flush follows no new Set, so
// if the mark had been cleared it would write nothing and the Reload would lose the 12.
TEST_F(PreferencesTest, AFailedFlushReportsFalseAndKeepsTheChanges) {
  Preferences::SetInt("CurrentOxygen", 12);
  // A folder where the file should go makes the replacing rename fail.
  ASSERT_TRUE(CreateDirectories(FilePath() + "/blocker"));
  LogCapture log;
  EXPECT_FALSE(Preferences::Flush());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "preferences.json"));
  EXPECT_EQ(Preferences::GetInt("CurrentOxygen"), 12);

  std::filesystem::remove_all(FilePath());
  EXPECT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("CurrentOxygen"), 12);
}

// The bytes 0xff and 0xfe cannot occur in UTF-8, which JSON text requires. What replaces them is
// left open: the rfind call checks just that the text still starts with "bad ".
TEST_F(PreferencesTest, TextThatIsNotUtf8IsStoredWithoutThrowing) {
  Preferences::SetString("name", std::string("bad \xff\xfe bytes"));
  EXPECT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_TRUE(Preferences::HasKey("name"));
  EXPECT_EQ(Preferences::GetString("name").rfind("bad ", 0), 0u);
}

TEST_F(PreferencesTest, ReloadFollowsTheDataFolder) {
  Preferences::SetString("last_save_colony", "first");
  ASSERT_TRUE(Preferences::Flush());

  TempFolder other;
  {
    // Hides the fixture's variable until the closing brace, where its destructor puts the first
    // folder back.
    ScopedEnv moved("QUARROW_DATA_DIR", other.path());
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("last_save_colony"));
    Preferences::SetString("last_save_colony", "second");
    ASSERT_TRUE(Preferences::Flush());
    EXPECT_TRUE(FileExists(other / "preferences.json"));
  }
  // Needed after the variable is restored, since the store would otherwise go on answering
  // "second" from memory.
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetString("last_save_colony"), "first");
}

TEST_F(PreferencesTest, ADataFolderRemovedWhileRunningIsMadeAgainOnFlush) {
  // Loads the store while the folder still exists, so that the Flush below is what meets the
  // missing folder.
  EXPECT_FALSE(Preferences::HasKey("k"));
  std::filesystem::remove_all(folder.path());
  Preferences::SetInt("k", 1);
  EXPECT_TRUE(Preferences::Flush());
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("k"), 1);
}

// Each round plants a bad file, loads it, and flushes a good one in its place. The bad files take
// the suffixes .corrupt, .corrupt-2 and .corrupt-3, and comparing them after the loop shows that
// no later round overwrote an earlier copy.
TEST_F(PreferencesTest, ACorruptFileIsKeptBesideTheStoreNeverWrittenOver) {
  const std::string contents[] = {"{\"a\": 1", "garbage", std::string(100000, '[')};
  const char* kept_as[] = {"preferences.json.corrupt", "preferences.json.corrupt-2", "preferences.json.corrupt-3"};
  for (size_t i = 0; i < std::size(contents); ++i) {
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << contents[i];
    Preferences::Reload();
    LogCapture log;
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept it as " + (folder / kept_as[i]))) << kept_as[i];
    Preferences::SetInt("a", 2);
    ASSERT_TRUE(Preferences::Flush());
  }
  for (size_t i = 0; i < std::size(contents); ++i) EXPECT_EQ(ReadFile(folder / kept_as[i]), contents[i]) << kept_as[i];
  Preferences::Reload();
  EXPECT_EQ(Preferences::GetInt("a"), 2);
}

// What a damaged file still holds is kept: every value the file goes on past (a comma after it,
// or the clean end of a whole object); the value where it breaks off may itself be cut short.
TEST_F(PreferencesTest, ACorruptFileKeepsEverySettingThatStillParses) {
  // The keys in kept follow the order in which the loop below probes for them, because the two
  // vectors are compared whole. In "cut short in a number", the 12 could be the start of 120, so
  // that key is dropped although it parses. In "a list in the middle", the list is skipped and
  // reading goes on, so ExpeditionCompleted survives thanks to the comma after it.
  const struct {
    const char* what;
    std::string content;
    std::vector<std::string> kept;
  } cases[] = {
      {"cut short in a value", R"({"last_save_colony": "colony 2", "CurrentOxygen": 45, "LastSaveTime": "2024-06)",
       {"last_save_colony", "CurrentOxygen"}},
      {"cut short in a number", R"({"CurrentOxygen": 45, "TimeUntilNextReplenish": 12)", {"CurrentOxygen"}},
      {"cut short after a comma", R"({"CurrentOxygen": 45, )", {"CurrentOxygen"}},
      {"garbage after a value", R"({"CurrentOxygen": 45, "ExpeditionCompleted": 1 ]]] garbage)", {"CurrentOxygen"}},
      {"bytes that are not UTF-8", "{\"CurrentOxygen\": 45, \"name\": \"bad \xff\", \"later\": 1}", {"CurrentOxygen"}},
      {"a list in the middle", R"({"CurrentOxygen": 45, "list": [1, [2]], "ExpeditionCompleted": 1, "cut)",
       {"CurrentOxygen", "ExpeditionCompleted"}},
      {"nested too deep", "{\"CurrentOxygen\": 45, \"deep\": " + std::string(100000, '[') + "}", {"CurrentOxygen"}},
  };
  for (const auto& c : cases) {
    // Forgets the previous case before its folder is cleared. Clearing also removes the old
    // .corrupt file, so this case's bad file gets the plain suffix again.
    Preferences::Reload();
    std::filesystem::remove_all(folder.path());
    ASSERT_TRUE(CreateDirectories(folder.path()));
    std::ofstream(FilePath(), std::ios::binary | std::ios::trunc) << c.content;
    {
      LogCapture log;
      EXPECT_TRUE(Preferences::HasKey(c.kept[0])) << c.what;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, "corrupt")) << c.what;
      EXPECT_TRUE(log.Contains(LogLevel::Warning, std::to_string(c.kept.size()) + " setting")) << c.what;
    }
    // The recovered settings are the store's file at once, and the bad one stays beside it.
    EXPECT_EQ(ReadFile(folder / "preferences.json.corrupt"), c.content) << c.what;
    // No Flush has been called, so what is found from here on was written to disk by the recovery
    // itself.
    Preferences::Reload();
    LogCapture log;
    std::vector<std::string> present;
    for (const char* key : {"last_save_colony", "CurrentOxygen", "LastSaveTime", "TimeUntilNextReplenish",
                            "ExpeditionCompleted", "name", "later", "list", "deep", "cut"})
      if (Preferences::HasKey(key)) present.push_back(key);
    EXPECT_EQ(present, c.kept) << c.what;
    EXPECT_EQ(Preferences::GetInt("CurrentOxygen"), 45) << c.what;
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << c.what;
  }
  // The last case's file had no such key, so nothing has leaked over from the first case.
  EXPECT_EQ(Preferences::GetString("last_save_colony"), "");
}

TEST_F(PreferencesTest, NestingTooDeepNamesTheFileAndThePlace) {
  std::ofstream(FilePath()) << "{\"ok\": 1,\n \"deep\": " << std::string(100000, '[');
  Preferences::Reload();
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("ok"), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, FilePath() + " is corrupt (JSON nested deeper than 256 levels at line 2, column 265)"));
  // Writing the store back is no walk down a hundred thousand levels any more.
  Preferences::SetInt("k", 1);
  EXPECT_TRUE(Preferences::Flush());
}

// This file is valid JSON, so it is not moved aside. Lists and objects are dropped one by one with
// a warning, while true and null count as single values and keep their keys.
TEST_F(PreferencesTest, ValuesThatAreNotSingleValuesAreDroppedWithAWarning) {
  std::ofstream(FilePath()) << R"({"list": [1], "object": {"a": {"b": 1}}, "ok": 3, "flag": true, "none": null})";
  Preferences::Reload();
  LogCapture log;
  EXPECT_EQ(Preferences::GetInt("ok"), 3);
  EXPECT_FALSE(Preferences::HasKey("list"));
  EXPECT_FALSE(Preferences::HasKey("object"));
  EXPECT_TRUE(Preferences::HasKey("flag"));
  EXPECT_TRUE(Preferences::HasKey("none"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"list\" in " + FilePath() + " is not a single value; dropped"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"object\" in "));
  EXPECT_FALSE(log.Contains("corrupt"));  // the file itself is sound
  EXPECT_FALSE(FileExists(FilePath() + ".corrupt"));
}

TEST_F(PreferencesTest, AFileTooLargeToBeTheStoreIsKeptAsideUnread) {
  std::ofstream(FilePath()) << "{}";
  // Grows the file to 100 GiB without filling the disk. Its size has to be checked before its
  // content is read into memory.
  ASSERT_EQ(truncate(FilePath().c_str(), off_t{100} << 30), 0);  // sparse
  Preferences::Reload();
  LogCapture log;
  EXPECT_FALSE(Preferences::HasKey("a"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "too large"));
  EXPECT_TRUE(FileExists(FilePath() + ".corrupt"));
  // The file was renamed rather than copied, so nothing is left under the old name.
  EXPECT_FALSE(FileExists(FilePath()));
}

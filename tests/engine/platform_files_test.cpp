#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <thread>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "platform_test_support.h"

using namespace engine;
using test_support::ScopedEnv;
using test_support::TempFolder;

namespace {

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on. An existing file is emptied first, and binary mode keeps the bytes as
// given.
void WritePlain(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Looks only at the files directly in the folder. The length check comes first because size() - 4
// would wrap around for a name shorter than four characters.
bool HasTemporaryFile(const std::string& folder) {
  for (const auto& name : ListFiles(folder))
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".tmp") == 0) return true;
  return false;
}

}  // namespace

TEST(PersistentDataPath, FollowsTheEnvironmentAndCreatesTheFolder) {
  TempFolder tmp;
  // An own data folder is used as given, less its trailing slash, while the other two get
  // "quarrow" or ".local/share/quarrow" appended. The rows leave the lower-ranking variables set
  // too, so a wrong order of precedence gives a wrong path.
  struct Case {
    std::optional<std::string> data_dir, xdg, home;
    std::string expected;
  };
  const Case cases[] = {
      {tmp / "own/nested/", tmp / "xdg", tmp / "home", tmp / "own/nested"},
      {"", tmp / "xdg", tmp / "home", tmp / "xdg/quarrow"},
      {std::nullopt, tmp / "xdg/", tmp / "home", tmp / "xdg/quarrow"},
      // A relative XDG_DATA_HOME is not valid and falls back to the home folder.
      {std::nullopt, "relative/xdg", tmp / "home", tmp / "home/.local/share/quarrow"},
      {std::nullopt, std::nullopt, tmp / "home", tmp / "home/.local/share/quarrow"},
  };
  for (const Case& c : cases) {
    // These must be named locals: an unnamed temporary would end at its own semicolon, before
    // PersistentDataPath reads the environment.
    ScopedEnv data("QUARROW_DATA_DIR", c.data_dir);
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(PersistentDataPath(), c.expected);
    EXPECT_TRUE(DirectoryExists(c.expected)) << c.expected;
  }
}

TEST(Files, ExistenceReadAndDeleteTellFilesFromFolders) {
  TempFolder tmp;
  const std::string file = tmp / "a.txt";
  const std::string folder = tmp / "sub";
  ASSERT_TRUE(CreateDirectories(folder + "/deeper"));
  // The length is spelled out because a string built from the bare literal would stop at the zero
  // byte and hold only "x".
  WritePlain(file, std::string("x\0y", 3));

  EXPECT_TRUE(FileExists(file));
  EXPECT_FALSE(DirectoryExists(file));
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_FALSE(FileExists(folder));
  EXPECT_FALSE(FileExists(tmp / "missing"));
  EXPECT_FALSE(FileExists(""));

  EXPECT_EQ(ReadFile(file), std::string("x\0y", 3));
  EXPECT_EQ(ReadFile(tmp / "missing"), std::nullopt);
  // A case apart from the missing file: on POSIX systems a folder can be opened for reading, and
  // only the read itself fails.
  EXPECT_EQ(ReadFile(folder), std::nullopt);

  EXPECT_FALSE(DeleteFile(folder));
  EXPECT_TRUE(DirectoryExists(folder));
  EXPECT_TRUE(DeleteFile(file));
  EXPECT_FALSE(FileExists(file));
  EXPECT_FALSE(DeleteFile(file));

  // A plain file in the way of a folder.
  WritePlain(tmp / "blocker", "");
  EXPECT_FALSE(CreateDirectories(tmp / "blocker/inside"));
}

TEST(Files, ListFilesGivesPlainFileNamesSorted) {
  TempFolder tmp;
  for (const char* name : {"b.colony", "a.colony", "c.txt", ".hidden"}) WritePlain(tmp / name, "1");
  ASSERT_TRUE(CreateDirectories(tmp / "folder.colony"));
  WritePlain(tmp / "folder.colony/inner.colony", "1");

  // The order is by byte value, which puts the dot of ".hidden" before the letters. Neither the
  // folder nor the file inside it is listed, although both names end in ".colony".
  EXPECT_EQ(ListFiles(tmp.path()), (std::vector<std::string>{".hidden", "a.colony", "b.colony", "c.txt"}));
  EXPECT_EQ(ListFiles(tmp.path() + "/"), ListFiles(tmp.path()));
  EXPECT_TRUE(ListFiles(tmp / "missing").empty());
  EXPECT_TRUE(ListFiles(tmp / "c.txt").empty());
}

TEST(WriteFileAtomic, CreatesAndReplacesWholeFiles) {
  TempFolder tmp;
  const std::string path = tmp / "save.colony";
  // Bytes that text handling would alter or stop at. The count of 5 is needed because the first
  // byte is zero.
  const std::string binary("\0\x01\xff\n\r", 5);

  ASSERT_TRUE(WriteFileAtomic(path, "first version, longer than the second"));
  EXPECT_EQ(ReadFile(path), "first version, longer than the second");
  // Going from 37 bytes to 5 would leave a tail of the old text if the file were overwritten in
  // place without being cut.
  ASSERT_TRUE(WriteFileAtomic(path, binary));
  EXPECT_EQ(ReadFile(path), binary);
  ASSERT_TRUE(WriteFileAtomic(path, ""));
  EXPECT_EQ(ReadFile(path), "");
  EXPECT_EQ(ListFiles(tmp.path()), std::vector<std::string>{"save.colony"});

  // A file name without a folder lands in the working folder.
  const std::string old_cwd = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(tmp.path().c_str()), 0);
  // EXPECT, not ASSERT: an ASSERT would return on failure and leave the whole process in the
  // temporary folder.
  EXPECT_TRUE(WriteFileAtomic("relative.txt", "r"));
  ASSERT_EQ(chdir(old_cwd.c_str()), 0);
  EXPECT_EQ(ReadFile(tmp / "relative.txt"), "r");
}

TEST(WriteFileAtomic, KeepsThePermissionsOfTheFileItReplaces) {
  TempFolder tmp;
  const std::string path = tmp / "prefs.json";
  WritePlain(path, "old");
  // Set explicitly, since the mode of a newly created file depends on the umask.
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  ASSERT_TRUE(WriteFileAtomic(path, "new"));
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST(WriteFileAtomic, FailsCleanlyWhenTheTargetCannotBeReplaced) {
  TempFolder tmp;
  // The target is a folder with content: the rename must fail and the folder must survive.
  ASSERT_TRUE(CreateDirectories(tmp / "taken/child"));
  EXPECT_FALSE(WriteFileAtomic(tmp / "taken", "bytes"));
  EXPECT_TRUE(DirectoryExists(tmp / "taken/child"));
  EXPECT_FALSE(HasTemporaryFile(tmp.path()));
  // The message has to outlast the DirectoryExists and ListFiles calls made since the failed
  // write.
  EXPECT_NE(LastFileError().find("taken"), std::string::npos) << LastFileError();

  // Missing parent folders are not created by a write; not even the first level may appear.
  EXPECT_FALSE(WriteFileAtomic(tmp / "no/such/folder/file", "bytes"));
  EXPECT_FALSE(DirectoryExists(tmp / "no"));

  EXPECT_FALSE(WriteFileAtomic("", "bytes"));
  EXPECT_FALSE(WriteFileAtomic(tmp.path() + "/", "bytes"));
}

TEST(WriteFileAtomic, AFailedWriteLeavesTheOldFileAsItWas) {
  TempFolder tmp;
  const std::string path = tmp / "player.colony";
  WritePlain(path, "the old save");

  // The file size limit makes the write itself fail half way (root included).
  const std::string big(64 * 1024, 'n');
  rlimit old_limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
  // write fail with an error instead, so this must come before the limit is lowered.
  auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old_limit;
  // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
  // again without privileges.
  small.rlim_cur = 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked later, so that the limit and the handler are restored before
  // any check can write output or leave the test.
  const bool written = WriteFileAtomic(path, big);
  setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(written);
  EXPECT_EQ(ReadFile(path), "the old save");
  EXPECT_EQ(ListFiles(tmp.path()), std::vector<std::string>{"player.colony"});
}

TEST(PersistentDataPath, TheNoCreateFormOnlyNamesTheFolder) {
  TempFolder tmp;
  ScopedEnv data("QUARROW_DATA_DIR", tmp / "not/yet");
  // The order matters: this call must come before PersistentDataPath, which creates the folder.
  EXPECT_EQ(PersistentDataPathNoCreate(), tmp / "not/yet");
  EXPECT_FALSE(DirectoryExists(tmp / "not"));
  EXPECT_EQ(PersistentDataPath(), tmp / "not/yet");
  EXPECT_TRUE(DirectoryExists(tmp / "not/yet"));
}

TEST(Files, ReadFileWithALimitRefusesLargerFilesUnread) {
  TempFolder tmp;
  const std::string path = tmp / "file";
  WritePlain(path, std::string(1000, 'x'));
  EXPECT_EQ(ReadFile(path, 1000).value_or("").size(), 1000u);
  EXPECT_FALSE(ReadFile(path, 999));
  EXPECT_NE(LastFileError().find("too large"), std::string::npos) << LastFileError();
  EXPECT_NE(LastFileError().find(path), std::string::npos) << LastFileError();

  // Sparse, so it costs no disk; reading it whole would need 100 GB of memory.
  ASSERT_EQ(truncate(path.c_str(), off_t{100} << 30), 0);
  EXPECT_FALSE(ReadFile(path, 64 << 20));
  EXPECT_NE(LastFileError().find("107374182400 bytes"), std::string::npos) << LastFileError();

  // A reader that names no limit of its own has one all the same.
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(kMaxReadBytes) + 1), 0);
  EXPECT_FALSE(ReadFile(path));
  EXPECT_NE(LastFileError().find("too large"), std::string::npos) << LastFileError();
}

// A FIFO would hold the reader until something writes to it, and a device may never end.
TEST(Files, ReadFileReadsOnlyRegularFilesAndLogsWhatItRefuses) {
  TempFolder tmp;
  ASSERT_TRUE(CreateDirectories(tmp / "folder"));
  const std::string fifo = tmp / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Ready to feed the FIFO should the reader open it, so that a reader that does is seen to.
  std::thread writer([&] {
    const int fd = open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return;
    EXPECT_EQ(write(fd, "x", 1), 1);
    close(fd);
  });
  WritePlain(tmp / "plain", "fine");
  ASSERT_EQ(symlink("/dev/zero", (tmp / "zero_link").c_str()), 0);
  const struct {
    std::string path, kind;
  } cases[] = {
      {tmp / "folder", "a folder"},
      {fifo, "a FIFO"},
      {"/dev/zero", "a device"},
      {"/dev/null", "a device"},
      {tmp / "zero_link", "a device"},  // a link is read as what it leads to
  };
  for (const auto& c : cases) {
    LogCapture log;
    EXPECT_EQ(ReadFile(c.path, 1 << 20), std::nullopt) << c.path;
    EXPECT_EQ(LastFileError(), "cannot read " + c.path + ": " + c.kind + ", not a regular file");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, LastFileError())) << c.path;
  }
  EXPECT_EQ(ReadFile(tmp / "plain"), "fine");
  // Lets the writer go.
  const int fd = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  writer.join();
  if (fd >= 0) close(fd);
}

TEST(WriteFileAtomic, KeepsTheFileItReplacesAsThePreviousGeneration) {
  TempFolder tmp;
  const std::string path = tmp / "save.colony";
  const std::string previous = tmp / "save.colony.bak";
  ASSERT_TRUE(WriteFileAtomic(path, "one", previous));
  EXPECT_FALSE(FileExists(previous));  // nothing to keep yet
  // The kept file trails the target by one write: after "two" it holds "one", after "three" it
  // holds "two".
  ASSERT_TRUE(WriteFileAtomic(path, "two", previous));
  EXPECT_EQ(ReadFile(previous), "one");
  ASSERT_TRUE(WriteFileAtomic(path, "three", previous));
  EXPECT_EQ(ReadFile(path), "three");
  EXPECT_EQ(ReadFile(previous), "two");
  // The previous generation is its own file from then on: the next write does not change it.
  ASSERT_TRUE(WriteFileAtomic(path, "four"));
  EXPECT_EQ(ReadFile(previous), "two");
  EXPECT_EQ(ListFiles(tmp.path()), (std::vector<std::string>{"save.colony", "save.colony.bak"}));

  // Both names on one file (a writer killed after keeping, before its rename): no link is left.
  ASSERT_EQ(unlink(previous.c_str()), 0);
  // Recreates that state with a hard link, after unlink has freed the name, as link() refuses an
  // existing one. Renaming between two names of one file succeeds and removes neither, so a link
  // made under a temporary name could stay behind; the listing below would show it.
  ASSERT_EQ(link(path.c_str(), previous.c_str()), 0);
  ASSERT_TRUE(WriteFileAtomic(path, "five", previous));
  EXPECT_EQ(ReadFile(previous), "four");
  EXPECT_EQ(ListFiles(tmp.path()), (std::vector<std::string>{"save.colony", "save.colony.bak"}));
}

// The id of a process that has ended (and been reaped).
static pid_t EndedProcess() {
  pid_t child = fork();
  // _exit skips the exit handlers and the flushing of output buffers copied from the parent, which
  // could otherwise print twice.
  if (child == 0) _exit(0);
  int status = 0;
  // Until it is reaped, an ended child still occupies its id and would look alive to a check by
  // id.
  waitpid(child, &status, 0);
  return child;
}

TEST(WriteFileAtomic, RemovesTemporaryFilesOfTheSameTargetLeftByEndedProcesses) {
  TempFolder tmp;
  const std::string ended = std::to_string(EndedProcess());
  const std::string running = std::to_string(getppid());
  const std::string self = std::to_string(getpid());
  // A name is removed only if it has the form target, dot, process id, dash, number, ".tmp", and
  // that process has ended. 99999999999 does not fit in 32 bits, so it must not be cut down to
  // some other id.
  const struct {
    std::string name;
    bool removed;
  } cases[] = {
      {"save.colony." + ended + "-1.tmp", true},
      {"save.colony." + ended + "-4294967295.tmp", true},
      {"save.colony.bak." + ended + "-2.tmp", true},  // of the kept previous generation
      {"preferences.json." + ended + "-3.tmp", false},  // another target
      {"save.colony." + running + "-1.tmp", false},  // its writer may still be at work
      {"save.colony." + self + "-999.tmp", false},
      {"save.colony." + ended + "-.tmp", false},  // not a name this writer makes
      {"save.colony.x" + ended + "-1.tmp", false},
      {"save.colony." + ended + "-1.tmp.keep", false},
      {"save.colony.99999999999-1.tmp", false},
      {"other.save.colony." + ended + "-1.tmp", false},
  };
  for (const auto& c : cases) WritePlain(tmp / c.name, "left over");
  // One write does the whole sweep. Passing the .bak path is what brings that name's leftovers
  // into it.
  ASSERT_TRUE(WriteFileAtomic(tmp / "save.colony", "new", tmp / "save.colony.bak"));
  for (const auto& c : cases) EXPECT_EQ(FileExists(tmp / c.name), !c.removed) << c.name;

  // The same for a target written without keeping a previous generation.
  WritePlain(tmp / ("preferences.json." + ended + "-3.tmp"), "left over");
  // A leftover of this name survived the write of save.colony above; it goes now that its own
  // target is written.
  ASSERT_TRUE(WriteFileAtomic(tmp / "preferences.json", "{}"));
  EXPECT_FALSE(FileExists(tmp / ("preferences.json." + ended + "-3.tmp")));
}

TEST(MoveAside, TakesTheFirstFreeNameAndNeverReplacesAFile) {
  TempFolder tmp;
  const std::string path = tmp / "prefs.json";
  for (const char* expected : {"prefs.json.corrupt", "prefs.json.corrupt-2", "prefs.json.corrupt-3"}) {
    // Each file holds the name it is expected to end up with, so reading it back later shows
    // whether a later move replaced it.
    WritePlain(path, expected);
    EXPECT_EQ(MoveAside(path, "corrupt"), tmp / expected);
    EXPECT_FALSE(FileExists(path));
  }
  for (const char* expected : {"prefs.json.corrupt-2", "prefs.json.corrupt-3"}) EXPECT_EQ(ReadFile(tmp / expected), expected);

  const std::string save = tmp / "a.colony";
  for (const char* expected : {"a.colony.unreadable-1", "a.colony.unreadable-2"}) {
    WritePlain(save, expected);
    // With numbering on, the first name already carries "-1"; without it, the bare suffix comes
    // first and counting starts at "-2".
    EXPECT_EQ(MoveAside(save, "unreadable", /*numbered=*/true), tmp / expected);
  }
  EXPECT_EQ(ReadFile(tmp / "a.colony.unreadable-1"), "a.colony.unreadable-1");
  EXPECT_FALSE(MoveAside(tmp / "missing", "corrupt"));
}

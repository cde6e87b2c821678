// Save files on disk: names, paths, the last-save key, listing, failures and interrupted writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <random>
#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/syscall.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "colony/state/SaveDataFormat.h"
#include "engine/core/Log.h"
#include "save_test_support.h"

namespace Quarrow {
namespace {

using Testing::SaveFolderTest;

class SaveSystemTest : public SaveFolderTest {
 protected:
  static std::string ReadSave(const std::string& name) {
    return engine::ReadFile(Folder() + "/" + name + ".colony").value_or("<missing>");
  }
  // Files of the data folder other than the preference store.
  static std::vector<std::string> SaveFolderFiles() {
    std::vector<std::string> files;
    for (const std::string& f : engine::ListFiles(Folder()))
      if (f != "preferences.json") files.push_back(f);
    return files;
  }
};

TEST_F(SaveSystemTest, ValidNames) {
  const std::pair<std::string, bool> cases[] = {
      {"", false},          {"   ", false},   {"\t\n", false},      {"my.save", false},
      {"a/b", false},       {"..", false},    {std::string("a\0b", 3), false},
      {"player", true},     {"colony 2", true}, {" x ", true},     {"Kolonie_Ü", true},
  };
  for (const auto& [name, valid] : cases) EXPECT_EQ(SaveSystem::IsValidFilename(name), valid) << "'" << name << "'";
}

// A name is UTF-8 without control characters, and short enough for every file made from it.
TEST_F(SaveSystemTest, NamesMustBeTextAFileSystemCanHoldWhole) {
  const std::string longest(SaveSystem::kMaxNameBytes, 'a');
  const struct {
    std::string name;
    const char* why;  // "" for a valid name
  } cases[] = {
      {"bad\xff", "is not valid UTF-8"},
      {"\xc3", "is not valid UTF-8"},              // cut short
      {"\xc0\xaf", "is not valid UTF-8"},          // overlong "/"
      {"\xed\xa0\x80", "is not valid UTF-8"},      // a surrogate
      {"\xf4\x90\x80\x80", "is not valid UTF-8"},  // beyond U+10FFFF
      {"two\nlines", "contains a control character"},
      {"red\x1b[31m", "contains a control character"},
      {"del\x7f", "contains a control character"},
      {"c1\xc2\x85", "contains a control character"},
      {"tab\tname", "contains a control character"},
      {"a/b", "contains \"/\""},
      {"a.b", "contains \".\""},
      {"   ", "is only white space"},
      {"", "is empty"},
      {longest + "a", "is longer than 221 bytes"},
      {longest, ""},
      {"Zoë 山田 🚀", ""},
      {"\xef\xbf\xbd", ""},  // U+FFFD itself is text
  };
  EXPECT_EQ(SaveSystem::kMaxNameBytes, 221u);
  for (const auto& c : cases) {
    EXPECT_EQ(SaveSystem::WhyInvalidFilename(c.name), c.why) << c.name;
    EXPECT_EQ(SaveSystem::IsValidFilename(c.name), *c.why == 0) << c.name;
  }
}

TEST_F(SaveSystemTest, TheLongestNameSavesTwiceAndLoads) {
  const std::string longest(SaveSystem::kMaxNameBytes, 'a');
  auto world = Testing::MakePopulatedWorld();
  ASSERT_TRUE(SaveData::Save(longest, world));
  ASSERT_TRUE(SaveData::Save(longest, world));  // the second keeps the first as the previous save
  EXPECT_TRUE(engine::FileExists(SaveSystem::GetBackupPath(longest)));
  SaveData::Unload();
  ASSERT_TRUE(SaveData::Load(longest));
  EXPECT_EQ(SaveSystem::GetAllSave(), std::vector<std::string>{longest});
}

TEST_F(SaveSystemTest, ANameThatIsNotTextIsNeitherWrittenNorRemembered) {
  SaveData::NewGame("player");
  ASSERT_TRUE(SaveData::Save("player", SaveData::GetShared()));
  for (const std::string& bad : {std::string("bad\xff"), std::string("two\nlines"), std::string("esc\x1b[2J")}) {
    EXPECT_FALSE(SaveData::Save(bad, SaveData::GetShared())) << bad;
    EXPECT_EQ(SaveSystem::GetLastSave(), "player") << bad;
  }
  EXPECT_EQ(SaveFolderFiles(), (std::vector<std::string>{"player.colony", "player.colony.sum"}));
}

TEST_F(SaveSystemTest, ListingSkipsFilesWhoseNameIsNoSaveName) {
  for (const char* f : {"ok.colony", "esc\x1b[2J.colony", "two\nlines.colony", "bad\xff.colony", ".colony",
                        "ok.colony.bak", "ok.colony.unreadable-1", "ok.colony.123-4.tmp"})
    WriteRaw(f, "x");
  EXPECT_EQ(SaveSystem::GetAllSave(), std::vector<std::string>{"ok"});
}

TEST_F(SaveSystemTest, SavingPlayerWritesTheFileAndRemembersTheName) {
  SaveData::NewGame("player");
  ASSERT_TRUE(SaveData::Save("player", SaveData::GetShared()));
  EXPECT_EQ(SaveSystem::GetPath("player"), Folder() + "/player.colony");
  EXPECT_TRUE(engine::FileExists(Folder() + "/player.colony"));
  EXPECT_EQ(SaveFolderFiles(), (std::vector<std::string>{"player.colony", "player.colony.sum"}));  // no temporary left
  engine::Preferences::Reload();  // the name is on disk, not only in memory
  EXPECT_EQ(engine::Preferences::GetString("last_save_colony"), "player");
  EXPECT_EQ(SaveSystem::GetLastSave(), "player");
  EXPECT_TRUE(SaveData::HasLastSave());

  // The file holds the record: reading it back gives the same world.
  SaveData::Unload();
  SaveData* back = SaveData::Load("player");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->filename, "player");
  EXPECT_EQ(back->day, 1);
}

TEST_F(SaveSystemTest, GetAllSaveListsEachNameOnce) {
  for (const char* f : {"player.colony", "player.old.colony", "x.y.colony", "b.colony", "c.txt"}) WriteRaw(f, "x");
  EXPECT_EQ(SaveSystem::GetAllSave(), (std::vector<std::string>{"b", "player", "x"}));
}

TEST_F(SaveSystemTest, UnreadableFilesLogAndFallBackToAFreshWorld) {
  WriteRaw("broken.colony", "this is not a save");
  auto valid = SaveFormat::Encode(*Testing::MakePopulatedWorld());
  WriteRaw("cut.colony", valid.substr(0, valid.size() / 2));
  for (const char* name : {"broken", "cut"}) {
    SaveData::Unload();
    engine::LogCapture log;
    EXPECT_FALSE(SaveSystem::LoadFile(name)) << name;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error Loading Data ")) << name;
    SaveData* w = SaveData::AutoLoad(name);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->filename, name);
    EXPECT_TRUE(w->IsNewGame());
  }
}

TEST_F(SaveSystemTest, OversizedFileIsRefusedUnread) {
  const std::string path = Folder() + "/huge.colony";
  WriteRaw("huge.colony", "");
  ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(SaveSystem::kMaxFileSize + 1)), 0);
  engine::LogCapture log;
  EXPECT_FALSE(SaveSystem::LoadFile("huge"));
  EXPECT_TRUE(log.Contains("too large"));
}

TEST_F(SaveSystemTest, InvalidNamesAreRefusedEverywhere) {
  SaveData world("x");
  world.FixData();
  WriteRaw("victim.colony", "keep me");
  for (const std::string& bad : {std::string(""), std::string("   "), std::string("victim.colony"),
                                 std::string("../victim"), std::string("a/b")}) {
    EXPECT_FALSE(SaveSystem::SaveFile(bad, world)) << bad;
    EXPECT_FALSE(SaveSystem::LoadFile(bad)) << bad;
    EXPECT_FALSE(SaveSystem::DoesFileExist(bad)) << bad;
    SaveSystem::DeleteFile(bad);
    SaveSystem::SetLastSave(bad);
  }
  EXPECT_EQ(SaveFolderFiles(), std::vector<std::string>{"victim.colony"});
  EXPECT_EQ(ReadSave("victim"), "keep me");
  EXPECT_EQ(SaveSystem::GetLastSave(), "");
  SaveSystem::DeleteFile("missing");  // no file: nothing happens
  EXPECT_TRUE(SaveSystem::DoesFileExist("victim"));
}

TEST_F(SaveSystemTest, LastSaveFallsBackToPlayerForUnusableNames) {
  EXPECT_EQ(SaveData::GetLastSave(), "player");  // nothing stored
  const std::pair<std::string, std::string> cases[] = {
      {"", "player"}, {"   ", "player"}, {"../../etc/passwd", "player"}, {"a.b", "player"}, {"colony 2", "colony 2"}};
  for (const auto& [stored, expected] : cases) {
    engine::Preferences::SetString("last_save_colony", stored);
    EXPECT_EQ(SaveData::GetLastSave(), expected) << stored;
  }
}

TEST_F(SaveSystemTest, AFailedWriteReturnsFalseAndKeepsTheLastSaveName) {
  SaveData::NewGame("player");
  ASSERT_TRUE(SaveData::Save("player", SaveData::GetShared()));
  // A folder where the file should go: the rename over it fails.
  ASSERT_EQ(mkdir((Folder() + "/blocked.colony").c_str(), 0755), 0);
  engine::LogCapture log;
  EXPECT_FALSE(SaveData::Save("blocked", SaveData::GetShared()));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error Saving Data "));
  EXPECT_EQ(SaveSystem::GetLastSave(), "player");
  EXPECT_EQ(SaveFolderFiles(), (std::vector<std::string>{"player.colony", "player.colony.sum"}));  // temporary removed
  // The world in memory is still the current one.
  EXPECT_EQ(SaveData::FileLoaded(), "blocked");
  rmdir((Folder() + "/blocked.colony").c_str());
}

// The file size limit stops the write part-way, as a full disk would.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim = old_;
    lim.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &lim);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }

 private:
  rlimit old_{};
  void (*old_handler_)(int) = nullptr;
};

TEST_F(SaveSystemTest, AnInterruptedSaveKeepsThePreviousFile) {
  auto world = Testing::MakePopulatedWorld();
  ASSERT_TRUE(SaveData::Save("player", world));
  const std::string before = ReadSave("player");

  world->day = 99;
  for (int i = 0; i < 2000; ++i) world->SetCustomInt("filler_" + std::to_string(i), i);
  bool saved = true, other_saved = true;
  {
    engine::LogCapture log;
    FileSizeLimit limit(before.size() + 100);
    saved = SaveData::Save("player", world);
    other_saved = SaveData::Save("other", world);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error Saving Data "));
  }
  EXPECT_FALSE(saved);
  EXPECT_FALSE(other_saved);
  EXPECT_EQ(ReadSave("player"), before);
  EXPECT_EQ(SaveFolderFiles(), (std::vector<std::string>{"player.colony", "player.colony.sum"}));
  EXPECT_EQ(SaveSystem::GetLastSave(), "player");

  // Without the limit the same save goes through.
  EXPECT_TRUE(SaveData::Save("player", world));
  SaveData::Unload();
  ASSERT_TRUE(SaveData::Load("player"));
  EXPECT_EQ(SaveData::Get()->day, 99);
}

TEST_F(SaveSystemTest, AFileOfAnOlderBuildGetsItsMissingDictionary) {
  auto world = Testing::MakePopulatedWorld();
  std::string bytes = SaveFormat::Encode(*world);
  // Rename the member in place: the file then lacks hidden_ids and has a member no build knows.
  size_t at = bytes.find("hidden_ids");
  ASSERT_NE(at, std::string::npos);
  bytes.replace(at, 10, "hidden_idz");
  WriteRaw("old.colony", bytes);
  SaveData* w = SaveData::Load("old");
  ASSERT_TRUE(w);
  EXPECT_TRUE(w->hidden_ids.empty());
  EXPECT_FALSE(w->IsObjectHidden("crate_07"));
  w->HideObject("crate_07");
  EXPECT_TRUE(w->IsObjectHidden("crate_07"));
  EXPECT_TRUE(w->IsObjectRemoved("rock_01"));
}


// The ways a save can fail to read, made on the file at `path` (a valid save of the populated world).
struct BadSave {
  const char* what;
  void (*spoil)(const std::string& path);
};
const BadSave kBadSaves[] = {
    {"cut short",
     [](const std::string& path) {
       std::string bytes = engine::ReadFile(path).value();
       ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(bytes.size() / 2)), 0);
     }},
    {"garbage", [](const std::string& path) { ASSERT_TRUE(engine::WriteFileAtomic(path, "this is not a save")); }},
    {"one flipped byte in the middle",
     [](const std::string& path) {
       std::string bytes = engine::ReadFile(path).value();
       bytes[bytes.size() / 2] = static_cast<char>(0xEE);
       bytes.replace(0, 1, "\x7f");  // and a header no stream starts with
       ASSERT_TRUE(engine::WriteFileAtomic(path, bytes));
     }},
    // Sparse: it takes no room on the disk, and reading it whole would take 100 GB of memory.
    {"100 GB", [](const std::string& path) { ASSERT_EQ(truncate(path.c_str(), off_t{100} << 30), 0); }},
};

off_t SizeOf(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

TEST_F(SaveSystemTest, AnUnreadableSaveIsMovedAsideAndNeverWrittenOver) {
  for (const BadSave& bad : kBadSaves) {
    Clean();
    const std::string path = SaveSystem::GetPath("colony");
    ASSERT_TRUE(SaveData::Save("colony", Testing::MakePopulatedWorld()));  // the first: no previous generation
    bad.spoil(path);
    const off_t spoiled_size = SizeOf(path);
    const std::string spoiled = spoiled_size < (off_t{1} << 20) ? engine::ReadFile(path).value() : "";
    SaveData::Unload();

    engine::LogCapture log;
    SaveData* w = SaveData::AutoLoad("colony");  // as the colony's start does
    ASSERT_TRUE(w) << bad.what;
    EXPECT_TRUE(w->IsNewGame()) << bad.what;
    const std::string aside = path + ".unreadable-1";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error Loading Data ")) << bad.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path + " cannot be read; moved it to " + aside)) << bad.what;
    EXPECT_NE(SaveSystem::LastLoadProblem().find("could not be read"), std::string::npos) << bad.what;
    EXPECT_NE(SaveSystem::LastLoadProblem().find(aside), std::string::npos) << bad.what;
    EXPECT_FALSE(engine::FileExists(path)) << bad.what;
    EXPECT_EQ(SizeOf(aside), spoiled_size) << bad.what;
    if (!spoiled.empty()) {
      EXPECT_EQ(engine::ReadFile(aside), spoiled) << bad.what;
    }

    // The fresh colony's save goes beside it; the file set aside stays as it was and is not listed.
    w->day = 2;
    ASSERT_TRUE(SaveData::Save("colony", SaveData::GetShared())) << bad.what;
    EXPECT_EQ(SizeOf(aside), spoiled_size) << bad.what;
    EXPECT_EQ(SaveSystem::GetAllSave(), std::vector<std::string>{"colony"}) << bad.what;

    // A second bad file of the same save gets the next number.
    bad.spoil(path);
    SaveData::Unload();
    EXPECT_FALSE(SaveSystem::LoadFile("colony")) << bad.what;
    EXPECT_TRUE(engine::FileExists(path + ".unreadable-2")) << bad.what;
    EXPECT_EQ(SizeOf(aside), spoiled_size) << bad.what;
  }
}

TEST_F(SaveSystemTest, AnUnreadableSaveFallsBackToItsPreviousGeneration) {
  for (const BadSave& bad : kBadSaves) {
    Clean();
    const std::string path = SaveSystem::GetPath("colony");
    auto world = Testing::MakePopulatedWorld();
    world->day = 40;
    ASSERT_TRUE(SaveData::Save("colony", world));
    world->day = 41;
    ASSERT_TRUE(SaveData::Save("colony", world));
    bad.spoil(path);
    SaveData::Unload();

    engine::LogCapture log;
    SaveData* w = SaveData::AutoLoad("colony");
    ASSERT_TRUE(w) << bad.what;
    EXPECT_FALSE(w->IsNewGame()) << bad.what;
    EXPECT_EQ(w->day, 40) << bad.what;
    EXPECT_EQ(w->GetGlobalInventory()->GetQuantity("wood"), 120) << bad.what;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                             "Loaded the previous save " + SaveSystem::GetBackupPath("colony") + " in place of " + path))
        << bad.what;
    EXPECT_NE(SaveSystem::LastLoadProblem().find("its previous save was loaded instead"), std::string::npos) << bad.what;
    EXPECT_TRUE(engine::FileExists(path + ".unreadable-1")) << bad.what;
    // The previous generation is the save again: listed, and read by the next start.
    EXPECT_EQ(SaveSystem::GetAllSave(), std::vector<std::string>{"colony"}) << bad.what;
    SaveData::Unload();
    ASSERT_TRUE(SaveData::Load("colony")) << bad.what;
    EXPECT_EQ(SaveData::Get()->day, 40) << bad.what;
    EXPECT_EQ(SaveSystem::LastLoadProblem(), "") << bad.what;
  }
}

TEST_F(SaveSystemTest, APreviousGenerationThatCannotBeReadEitherIsKeptToo) {
  const std::string path = SaveSystem::GetPath("colony");
  const std::string backup = SaveSystem::GetBackupPath("colony");
  ASSERT_TRUE(SaveData::Save("colony", Testing::MakePopulatedWorld()));
  ASSERT_TRUE(SaveData::Save("colony", Testing::MakePopulatedWorld()));
  WriteRaw("colony.colony", "bad");
  WriteRaw("colony.colony.bak", "worse");
  SaveData::Unload();
  engine::LogCapture log;
  EXPECT_FALSE(SaveSystem::LoadFile("colony"));
  EXPECT_EQ(engine::ReadFile(path + ".unreadable-1"), "bad");
  EXPECT_EQ(engine::ReadFile(backup + ".unreadable-1"), "worse");
  EXPECT_NE(SaveSystem::LastLoadProblem().find("previous save could not be read either"), std::string::npos);
  EXPECT_TRUE(SaveFolderFiles() == (std::vector<std::string>{"colony.colony.bak.unreadable-1", "colony.colony.sum",
                                                              "colony.colony.unreadable-1"}));
}

// Whether file permissions keep this process from reading `path`.
bool PermissionsDenyReading(const std::string& path) {
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return fd < 0 && errno == EACCES;
}

// Gives up, for this process, the capabilities by which the super-user reads and searches any
// file whatever its permissions; the user stays the same, so it still owns its folders.
bool DropPermissionOverride() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct caps[2]{};
  if (syscall(SYS_capget, &header, caps) != 0) return false;
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) caps[cap / 32].effective &= ~(1u << (cap % 32));
  return syscall(SYS_capset, &header, caps) == 0;
}

TEST_F(SaveSystemTest, ASaveUnreadableByItsPermissionsIsMovedAsideToo) {
  const std::string path = SaveSystem::GetPath("locked");
  ASSERT_TRUE(SaveData::Save("locked", Testing::MakePopulatedWorld()));
  const std::string bytes = engine::ReadFile(path).value();
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  SaveData::Unload();
  auto load = [] { return !SaveSystem::LoadFile("locked") && SaveSystem::LastLoadProblem().find("locked.colony.unreadable-1") != std::string::npos; };
  bool moved = false;
  if (PermissionsDenyReading(path)) {
    moved = load();
  } else {
    // The super-user (and whoever may override file permissions) reads the file anyway: the load
    // runs in a child process that gave that up. Switching to another user instead would fail
    // wherever that user cannot reach the data folder.
    constexpr int kCannotDeny = 77;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::Log::SetConsoleEnabled(false);
      if (!DropPermissionOverride() || !PermissionsDenyReading(path)) _exit(kCannotDeny);
      _exit(load() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotDeny) {
      chmod(path.c_str(), 0600);
      GTEST_SKIP() << "file permissions cannot keep this process from reading a file here";
    }
    moved = WEXITSTATUS(status) == 0;
  }
  EXPECT_TRUE(moved);
  EXPECT_FALSE(engine::FileExists(path));
  const std::string aside = path + ".unreadable-1";
  ASSERT_EQ(chmod(aside.c_str(), 0600), 0);
  EXPECT_EQ(engine::ReadFile(aside), bytes);
}

// Marks a file so that it cannot be renamed, replaced or removed (where the file system and the
// user allow it), like a file on a medium that will not let go of it.
class Immovable {
 public:
  explicit Immovable(const std::string& path) : path_(path) { done_ = Set(true); }
  ~Immovable() {
    if (done_) Set(false);
  }
  bool done() const { return done_; }

 private:
  bool Set(bool on) {
    int fd = open(path_.c_str(), O_RDONLY);
    if (fd < 0) return false;
    int flags = 0;
    bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    close(fd);
    return ok;
  }
  std::string path_;
  bool done_ = false;
};

TEST_F(SaveSystemTest, ASaveThatCanNeitherBeReadNorMovedIsNotWrittenOver) {
  const std::string path = SaveSystem::GetPath("stuck");
  WriteRaw("stuck.colony", "not a save");
  bool refused = false;
  {
    Immovable stuck(path);
    if (!stuck.done()) GTEST_SKIP() << "files cannot be made immovable here";
    SaveData::Unload();
    engine::LogCapture log;
    SaveData* w = SaveData::AutoLoad("stuck");
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->IsNewGame());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, path + " cannot be read nor moved aside"));
    EXPECT_NE(SaveSystem::LastLoadProblem().find("will not be written over"), std::string::npos);
    refused = !SaveData::Save("stuck", SaveData::GetShared());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error Saving Data " + path + " could not be read"));
  }
  EXPECT_TRUE(refused);
  EXPECT_EQ(engine::ReadFile(path), "not a save");
  // Once it can be moved, the next save moves it first.
  ASSERT_TRUE(SaveData::Save("stuck", SaveData::GetShared()));
  EXPECT_EQ(engine::ReadFile(path + ".unreadable-1"), "not a save");
}

TEST_F(SaveSystemTest, EachSaveKeepsThePreviousOneAndDeleteRemovesBoth) {
  auto world = Testing::MakePopulatedWorld();
  for (int day = 1; day <= 3; ++day) {
    world->day = day;
    ASSERT_TRUE(SaveData::Save("colony", world));
    SaveSystem::ReadResult previous = SaveSystem::ReadSave("colony", /*previous=*/true);
    if (day == 1) {
      EXPECT_FALSE(previous.data);
    } else {
      ASSERT_TRUE(previous.data) << previous.problem;
      EXPECT_EQ(previous.data->day, day - 1);
      EXPECT_EQ(previous.path, SaveSystem::GetBackupPath("colony"));
    }
  }
  EXPECT_EQ(SaveFolderFiles(), (std::vector<std::string>{"colony.colony", "colony.colony.bak", "colony.colony.sum"}));
  SaveSystem::DeleteFile("colony");
  EXPECT_EQ(SaveFolderFiles(), std::vector<std::string>{});
  SaveData::Unload();
  EXPECT_FALSE(SaveSystem::LoadFile("colony"));
}

// A data folder in memory where there is one: a kill is not a power cut, so the disk's flushes
// only cost time here.
class MemoryDataFolder {
 public:
  MemoryDataFolder() {
    if (const char* old = std::getenv("QUARROW_DATA_DIR")) old_ = old;
    char pattern[] = "/dev/shm/quarrow-kill-XXXXXX";
    if (engine::DirectoryExists("/dev/shm") && mkdtemp(pattern)) {
      made_ = pattern;
      setenv("QUARROW_DATA_DIR", made_.c_str(), 1);
    }
    engine::Preferences::Reload();
  }
  ~MemoryDataFolder() {
    if (made_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(made_, ec);
    setenv("QUARROW_DATA_DIR", old_.c_str(), 1);
    engine::Preferences::Reload();
  }

 private:
  std::string old_, made_;
};

// Writers killed at random moments of repeated saves (each its own save, all of them the one
// preference store, as the game writes them): a save on disk is always the last one finished, or
// the one being written, its previous generation always reads, and the next save leaves no
// temporary file behind. Several writers run at once, so their kills overlap in time and each one
// also checks that the living writers' temporary files are left alone.
TEST_F(SaveSystemTest, KilledWritersNeverCostTheLastGoodSave) {
  MemoryDataFolder memory;
  engine::Log::SetConsoleEnabled(false);
  constexpr int kWriters = 6, kRounds = 40;
  // Small, so that reading every file back after every round stays cheap.
  auto world = std::make_shared<SaveData>("victim");
  world->FixData();
  world->GetGlobalInventory()->AddItem("wood", 120);
  auto name_of = [](int w) { return "victim" + std::to_string(w); };
  auto day_in = [](const std::string& file) {
    std::optional<std::string> bytes = engine::ReadFile(file);
    if (!bytes) return -1;
    std::string error;
    std::shared_ptr<SaveData> data = SaveFormat::Decode(*bytes, error);
    return data ? data->day : -2;
  };

  int day[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    day[w] = 1;
    world->day = 1;
    ASSERT_TRUE(SaveSystem::SaveFile(name_of(w), *world));
    ASSERT_TRUE(SaveSystem::SaveFile(name_of(w), *world));  // and its previous generation
  }
  // How long one save takes here sets the range of the kill times, so they fall in every step.
  auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(SaveSystem::SaveFile(name_of(0), *world));
  const long one_save = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
  std::mt19937 random(20240611);
  std::uniform_int_distribution<long> delay(0, std::max(300L, 4 * one_save));
  std::vector<std::string> expected_files = {"preferences.json"};
  for (int w = 0; w < kWriters; ++w) {
    expected_files.push_back(name_of(w) + ".colony");
    expected_files.push_back(name_of(w) + ".colony.bak");
    expected_files.push_back(name_of(w) + ".colony.sum");
  }
  std::sort(expected_files.begin(), expected_files.end());

  // Written before the writers start: every one of them may be killed before its first flush.
  engine::Preferences::SetInt("day", 1);
  ASSERT_TRUE(engine::Preferences::Flush());

  int kills_after_a_save = 0, temporaries_left = 0;
  for (int round = 0; round < kRounds; ++round) {
    pid_t child[kWriters];
    int from_child[kWriters];
    std::chrono::steady_clock::time_point kill_at[kWriters];
    for (int w = 0; w < kWriters; ++w) {
      int fds[2];
      ASSERT_EQ(pipe(fds), 0);
      const int first = day[w] + 1;
      child[w] = fork();
      ASSERT_GE(child[w], 0);
      if (child[w] == 0) {
        close(fds[0]);
        for (int d = first; d < first + 100000; ++d) {
          world->day = d;
          if (!SaveSystem::SaveFile(name_of(w), *world)) _exit(1);
          engine::Preferences::SetInt("day", d);
          engine::Preferences::Flush();
          if (write(fds[1], &d, sizeof d) != sizeof d) _exit(1);
        }
        _exit(0);
      }
      close(fds[1]);
      from_child[w] = fds[0];
      kill_at[w] = std::chrono::steady_clock::now() + std::chrono::microseconds(delay(random));
    }
    for (int w = 0; w < kWriters; ++w) {
      std::this_thread::sleep_until(kill_at[w]);
      kill(child[w], SIGKILL);
    }
    for (int w = 0; w < kWriters; ++w) {
      int status = 0;
      ASSERT_EQ(waitpid(child[w], &status, 0), child[w]);
      ASSERT_TRUE(WIFSIGNALED(status)) << "a writer failed on its own, round " << round;
    }

    for (const std::string& f : engine::ListFiles(engine::PersistentDataPath()))
      temporaries_left += f.size() > 4 && f.compare(f.size() - 4, 4, ".tmp") == 0;
    for (int w = 0; w < kWriters; ++w) {
      int finished = day[w], d = 0;
      while (read(from_child[w], &d, sizeof d) == sizeof d) finished = d;
      close(from_child[w]);
      kills_after_a_save += finished > day[w];
      // The last finished save, or the one under way when its rename was done.
      const int on_disk = day_in(SaveSystem::GetPath(name_of(w)));
      ASSERT_GE(on_disk, finished) << "round " << round;
      ASSERT_LE(on_disk, finished + 1) << "round " << round;
      // Killed between keeping the previous generation and the rename, both are the same save.
      const int previous = day_in(SaveSystem::GetBackupPath(name_of(w)));
      ASSERT_GE(previous, 1) << "round " << round;
      ASSERT_LE(previous, on_disk) << "round " << round;

      // The checksums beside the save name whatever generations the kill left: it loads as saved.
      std::shared_ptr<SaveData> loaded = SaveSystem::LoadFile(name_of(w));
      ASSERT_TRUE(loaded) << "round " << round;
      EXPECT_EQ(loaded->day, on_disk) << "round " << round;
      EXPECT_EQ(SaveSystem::LastLoadProblem(), "") << "round " << round;

      day[w] = on_disk + 1;
      world->day = day[w];
      ASSERT_TRUE(SaveSystem::SaveFile(name_of(w), *world));
    }
    engine::Preferences::Reload();
    EXPECT_GE(engine::Preferences::GetInt("day"), 1) << "round " << round;  // read, not set aside as corrupt
    engine::Preferences::SetInt("round", round);
    ASSERT_TRUE(engine::Preferences::Flush());
    ASSERT_EQ(engine::ListFiles(engine::PersistentDataPath()), expected_files) << "round " << round;
  }
  engine::Log::SetConsoleEnabled(true);
  // Some writers got saves through before their kill, others were killed in the first one.
  EXPECT_GT(kills_after_a_save, 0);
  EXPECT_LT(kills_after_a_save, kWriters * kRounds);
  EXPECT_GT(temporaries_left, 0);  // some kills did land between a temporary file and its rename
}

}  // namespace
}  // namespace Quarrow

// Save files on disk: names, paths, the last-save key, listing, failures and interrupted writes.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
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

TEST_F(SaveSystemTest, SavingPlayerWritesTheFileAndRemembersTheName) {
  SaveData::NewGame("player");
  ASSERT_TRUE(SaveData::Save("player", SaveData::GetShared()));
  EXPECT_EQ(SaveSystem::GetPath("player"), Folder() + "/player.colony");
  EXPECT_TRUE(engine::FileExists(Folder() + "/player.colony"));
  EXPECT_EQ(SaveFolderFiles(), std::vector<std::string>{"player.colony"});  // no temporary left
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
  EXPECT_EQ(SaveFolderFiles(), std::vector<std::string>{"player.colony"});  // temporary removed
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
  EXPECT_EQ(SaveFolderFiles(), std::vector<std::string>{"player.colony"});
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

}  // namespace
}  // namespace Quarrow

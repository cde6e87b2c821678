// The checksums kept beside a save: a save damaged after it was written is told from a good one,
// its previous generation is loaded in its place, and saves without checksums load as before.
#include <gtest/gtest.h>

#include <random>

#include "colony/state/SaveChecksums.h"
#include "colony/state/SaveDataFormat.h"
#include "engine/core/Log.h"
#include "save_test_support.h"

namespace Quarrow {
namespace {

class SaveChecksumTest : public Testing::SaveFolderTest {
 protected:
  // Two generations of "colony": day 40 (the previous) and day 41 (the save).
  void SetUp() override {
    SaveFolderTest::SetUp();
    auto world = Testing::MakePopulatedWorld();
    world->day = 40;
    ASSERT_TRUE(SaveSystem::SaveFile("colony", *world));
    world->day = 41;
    ASSERT_TRUE(SaveSystem::SaveFile("colony", *world));
    saved_ = engine::ReadFile(path_).value();
  }
  static std::string Flipped(std::string bytes, size_t bit) {
    bytes[bit / 8] = static_cast<char>(bytes[bit / 8] ^ (1 << (bit % 8)));
    return bytes;
  }
  const std::string path_ = SaveSystem::GetPath("colony");
  std::string saved_;
};

TEST_F(SaveChecksumTest, TheSaveItselfIsUnchangedAndItsChecksumsSitBesideIt) {
  EXPECT_EQ(saved_, SaveFormat::Encode(*SaveSystem::LoadFile("colony")));  // any reader reads it as before
  EXPECT_EQ(SaveSystem::LastLoadProblem(), "");
  auto sums = SaveChecksums::Parse(engine::ReadFile(SaveSystem::GetChecksumPath("colony")).value());
  ASSERT_TRUE(sums);
  EXPECT_TRUE(sums->Matches(saved_));
  EXPECT_TRUE(sums->Matches(engine::ReadFile(SaveSystem::GetBackupPath("colony")).value()));
  EXPECT_EQ(SaveSystem::GetAllSave(), std::vector<std::string>{"colony"});
  SaveSystem::DeleteFile("colony");
  EXPECT_FALSE(engine::FileExists(SaveSystem::GetChecksumPath("colony")));
}

// Before checksums, more than half of all single flipped bits loaded silently as another world.
TEST_F(SaveChecksumTest, AFlippedBitAnywhereLoadsThePreviousSaveAndSaysSo) {
  std::mt19937 random(7);
  std::vector<size_t> bits = {0, 7, saved_.size() * 8 - 1};
  for (int i = 0; i < 40; ++i) bits.push_back(std::uniform_int_distribution<size_t>(0, saved_.size() * 8 - 1)(random));
  const std::string previous = engine::ReadFile(SaveSystem::GetBackupPath("colony")).value();
  for (size_t bit : bits) {
    const std::string damaged = Flipped(saved_, bit);
    WriteRaw("colony.colony", damaged);
    SaveData::Unload();
    engine::LogCapture log;
    std::shared_ptr<SaveData> loaded = SaveSystem::LoadFile("colony");
    ASSERT_TRUE(loaded) << "bit " << bit;
    EXPECT_EQ(loaded->day, 40) << "bit " << bit;
    const std::string& problem = SaveSystem::LastLoadProblem();
    EXPECT_NE(problem.find("colony.colony.unreadable-1"), std::string::npos) << bit << ": " << problem;
    EXPECT_NE(problem.find("its previous save was loaded instead"), std::string::npos) << bit << ": " << problem;
    // A flip the reader notices on its own is an unreadable save as ever; the others only the
    // checksum tells.
    std::string error;
    if (SaveFormat::Decode(damaged, error)) {
      EXPECT_NE(problem.find("damaged after it was saved"), std::string::npos) << bit << ": " << problem;
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "does not match its checksum")) << "bit " << bit;
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error Loading Data ")) << "bit " << bit;
    }
    // The damaged file is kept aside; the previous generation is the save again.
    EXPECT_EQ(engine::ReadFile(path_ + ".unreadable-1"), damaged) << "bit " << bit;
    EXPECT_EQ(engine::ReadFile(path_), previous) << "bit " << bit;
    ASSERT_TRUE(engine::DeleteFile(path_ + ".unreadable-1"));
    ASSERT_TRUE(engine::WriteFileAtomic(path_, saved_));
  }
}

TEST_F(SaveChecksumTest, SavesWithoutUsableChecksumsLoadAsBefore) {
  const struct {
    const char* what;
    const char* list;  // nullptr: no file
  } cases[] = {
      {"an older save, without checksums", nullptr},
      {"a damaged list", "quarrow colony checksums 1\n00000000 12\nend 00000000\n"},
      {"a list cut short", "quarrow colony checksums 1\n"},
  };
  const std::string sums = SaveSystem::GetChecksumPath("colony");
  for (const auto& c : cases) {
    ASSERT_TRUE(engine::DeleteFile(sums));
    if (c.list) WriteRaw("colony.colony.sum", c.list);
    SaveData::Unload();
    engine::LogCapture log;
    std::shared_ptr<SaveData> loaded = SaveSystem::LoadFile("colony");
    ASSERT_TRUE(loaded) << c.what;
    EXPECT_EQ(loaded->day, 41) << c.what;
    EXPECT_EQ(SaveSystem::LastLoadProblem(), "") << c.what;
    EXPECT_EQ(log.Contains(engine::LogLevel::Warning, "is loaded unchecked"), c.list != nullptr) << c.what;
    // The next save checks again, the save it replaced included.
    ASSERT_TRUE(SaveSystem::SaveFile("colony", *loaded));
    auto list = SaveChecksums::Parse(engine::ReadFile(sums).value());
    ASSERT_TRUE(list) << c.what;
    EXPECT_TRUE(list->Matches(engine::ReadFile(SaveSystem::GetBackupPath("colony")).value())) << c.what;
    ASSERT_TRUE(engine::WriteFileAtomic(path_, saved_));
    ASSERT_TRUE(engine::WriteFileAtomic(SaveSystem::GetBackupPath("colony"), saved_));
    ASSERT_TRUE(engine::WriteFileAtomic(sums, SaveChecksums({ChecksumOf(saved_)}).Text()));
  }
}

// A save and its previous generation both damaged, in a text that still reads: the save is
// loaded as it is, said so, and nothing is moved.
TEST_F(SaveChecksumTest, WhenNoGenerationIsAsSavedTheOneThatStillReadsIsLoaded) {
  const size_t at = saved_.find("NewBunker");
  ASSERT_NE(at, std::string::npos);
  const std::string damaged = Flipped(saved_, at * 8);  // "NewBunker" -> "OewBunker"
  WriteRaw("colony.colony", damaged);
  WriteRaw("colony.colony.bak", "bad");
  SaveData::Unload();
  std::shared_ptr<SaveData> loaded = SaveSystem::LoadFile("colony");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->day, 41);
  EXPECT_EQ(loaded->current_scene, "OewBunker");
  EXPECT_NE(SaveSystem::LastLoadProblem().find("was loaded as it is"), std::string::npos) << SaveSystem::LastLoadProblem();
  EXPECT_EQ(engine::ReadFile(path_), damaged);
  EXPECT_FALSE(engine::FileExists(path_ + ".unreadable-1"));

  // Reading without touching the disk finds the same.
  SaveSystem::ReadResult read = SaveSystem::ReadSave("colony");
  ASSERT_TRUE(read.data);
  EXPECT_EQ(read.path, path_);
  EXPECT_NE(read.problem.find("does not match its checksum"), std::string::npos) << read.problem;
}

TEST(SaveChecksums, TheListReadsBackAndADamagedOneIsRefused) {
  const SaveChecksums list({{0xcbf43926u, 9}, {0, 123456789012}});
  EXPECT_EQ(Crc32("123456789"), 0xcbf43926u);
  const std::string text = list.Text();
  auto back = SaveChecksums::Parse(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->entries(), list.entries());
  EXPECT_TRUE(SaveChecksums::Parse(SaveChecksums().Text()));
  for (size_t i = 0; i < text.size(); ++i) {
    std::string damaged = text;
    damaged[i] = static_cast<char>(damaged[i] ^ 1);
    EXPECT_FALSE(SaveChecksums::Parse(damaged)) << "byte " << i;
  }
  EXPECT_FALSE(SaveChecksums::Parse(text.substr(0, text.size() - 1)));
  EXPECT_FALSE(SaveChecksums::Parse(""));
}

}  // namespace
}  // namespace Quarrow

// The save tools on the command line and the --save run option: they read without writing, show
// a save's previous generation when the save itself cannot be read, and say why a name is refused.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include "colony/state/SaveDataFormat.h"
#include "engine/app/Commands.h"
#include "engine/app/Runner.h"
#include "engine/core/Log.h"
#include "engine/platform_test_support.h"
#include "save_test_support.h"
#include "support/temp_content.h"

namespace Quarrow {
namespace {

using Strings = std::vector<std::string>;

// Runs the save command inside the test process and judges it as a shell would, by exit code,
// standard output and standard error. Run bundles those three for a command line; the last test
// goes through RunHeadless instead, since --save belongs to the run options. Saves are made with
// SaveData::Save where a valid file is needed and with WriteRaw where a damaged or oddly named one
// is. The exit codes form a contract: 0 for success, 1 when a save cannot be found or read, 2 when
// the name itself is refused.
struct Output {
  int code;
  std::string out, err;
};

class SaveCommandsTest : public Testing::SaveFolderTest {
 protected:
  // Both captures have to be closed before the next call, as gtest allows one open capture per
  // stream. If the command is not registered, the code is -1, which matches no expected exit code,
  // so the caller fails too instead of calling through a null pointer.
  static Output Run(const Strings& args) {
    const engine::Command* save = engine::FindCommand("save");
    EXPECT_TRUE(save);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int code = save ? save->run(args) : -1;
    std::string out = testing::internal::GetCapturedStdout();
    return {code, out, testing::internal::GetCapturedStderr()};
  }
};

TEST_F(SaveCommandsTest, ListingAndDumpingLeaveAMissingDataFolderMissing) {
  test_support::TempFolder tmp;
  // Two levels deep, so that the check for "never" at the end also notices a tool that made only
  // the parent folder.
  const std::string folder = tmp / "never/made";
  test_support::ScopedEnv data("QUARROW_DATA_DIR", folder);
  Output list = Run({"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "");
  Output dump = Run({"dump", "player"});
  EXPECT_EQ(dump.code, 1);
  EXPECT_NE(dump.err.find("no save named \"player\""), std::string::npos) << dump.err;
  EXPECT_FALSE(engine::DirectoryExists(tmp / "never"));
}

TEST_F(SaveCommandsTest, DumpingReadsOnlyAndFallsBackToThePreviousSave) {
  auto world = Testing::MakePopulatedWorld();
  world->day = 7;
  ASSERT_TRUE(SaveData::Save("colony", world));
  world->day = 8;
  // The second save pushes the first one into the backup, which leaves day 8 as the current
  // generation and day 7 as the previous one.
  ASSERT_TRUE(SaveData::Save("colony", world));

  Output current = Run({"dump", "colony"});
  ASSERT_EQ(current.code, 0) << current.err;
  // The parser throws on text before or after the document, so this also shows that standard
  // output carries pure JSON that can be piped on.
  EXPECT_EQ(nlohmann::ordered_json::parse(current.out)["day"], 8);
  EXPECT_EQ(current.err, "");
  Output previous = Run({"dump", "colony", "--previous"});
  ASSERT_EQ(previous.code, 0) << previous.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(previous.out)["day"], 7);

  // Damages the current file only. The backup still holds day 7, and that is the day the fallback
  // has to show.
  WriteRaw("colony.colony", "not a save");
  Output fallback = Run({"dump", "colony"});
  ASSERT_EQ(fallback.code, 0) << fallback.err;
  EXPECT_EQ(nlohmann::ordered_json::parse(fallback.out)["day"], 7);
  EXPECT_NE(fallback.err.find("showing the previous save " + SaveSystem::GetBackupPath("colony")), std::string::npos)
      << fallback.err;
  // Nothing was moved or rewritten: dumping is no load.
  EXPECT_EQ(engine::ReadFile(SaveSystem::GetPath("colony")), "not a save");
  EXPECT_FALSE(engine::FileExists(SaveSystem::GetPath("colony") + ".unreadable-1"));

  WriteRaw("colony.colony.bak", "nor this");
  Output neither = Run({"dump", "colony"});
  // With no generation left to show, the command fails, prints no partial JSON and names the main
  // file, not the backup.
  EXPECT_EQ(neither.code, 1);
  EXPECT_EQ(neither.out, "");
  EXPECT_NE(neither.err.find("cannot read " + SaveSystem::GetPath("colony")), std::string::npos) << neither.err;
}

TEST_F(SaveCommandsTest, DumpingAHugeFileFailsAtOnceWithTheReason) {
  // truncate does not create files, so an empty one has to exist first.
  WriteRaw("huge.colony", "");
  // The shift is done in off_t because 100 << 30, which is 107374182400 bytes, does not fit in a
  // 32-bit int.
  ASSERT_EQ(truncate(SaveSystem::GetPath("huge").c_str(), off_t{100} << 30), 0);  // sparse
  Output dump = Run({"dump", "huge"});
  EXPECT_EQ(dump.code, 1);
  EXPECT_NE(dump.err.find("too large"), std::string::npos) << dump.err;
  EXPECT_TRUE(engine::FileExists(SaveSystem::GetPath("huge")));
}

TEST_F(SaveCommandsTest, ListingPrintsOnlyNamesThatAreText) {
  // The content "x" is no save, yet "ok" is listed: the listing goes by names. The others hold an
  // escape sequence that would retitle a terminal, a line break that would look like two saves,
  // and a byte that cannot occur in UTF-8.
  for (const char* f : {"ok.colony", "esc\x1b]0;owned\x07.colony", "two\nlines.colony", "bad\xff.colony"}) WriteRaw(f, "x");
  Output list = Run({"list"});
  EXPECT_EQ(list.code, 0);
  EXPECT_EQ(list.out, "ok\n");
}

TEST_F(SaveCommandsTest, RefusedNamesSayWhy) {
  // Where the name holds a broken byte, the expected text starts after the name, so how that byte
  // is printed stays open.
  const std::pair<Strings, std::string> cases[] = {
      {{"dump", "a/b"}, "\"a/b\" is not a save name: it contains \"/\""},
      {{"dump", "bad\xff"}, "is not a save name: it is not valid UTF-8"},
      {{"dump", ""}, "\"\" is not a save name: it is empty"},
  };
  for (const auto& [args, why] : cases) {
    Output out = Run(args);
    EXPECT_EQ(out.code, 2) << why;
    EXPECT_NE(out.err.find(why), std::string::npos) << out.err;
  }
  Output help = Run({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("save dump NAME"), std::string::npos);
}

TEST_F(SaveCommandsTest, TheSaveOptionRefusesABadNameBeforeTheRunAndSaysWhy) {
  testing_support::TempContent content;
  // A scene that exists keeps a missing scene from being the reason for the refusal.
  content.Write("scenes/Colony.json", R"({ "objects": [ { "name": "TheGame", "components": [ { "@type": "TheGame" } ] } ] })");
  const std::pair<std::string, std::string> cases[] = {
      {"a/b", "quarrow: --save \"a/b\" is not a save name: it contains \"/\""},
      {"bad\xff", "is not a save name: it is not valid UTF-8"},
      {"line\nbreak", "it contains a control character"},
      {std::string(SaveSystem::kMaxNameBytes + 1, 'n'), "it is longer than 221 bytes"},
  };
  for (const auto& [name, why] : cases) {
    engine::RunOptions options;
    options.headless = true;
    options.scene = "Colony";
    // Should a bad name ever be accepted, the run still ends after one frame and the test fails
    // instead of hanging.
    options.frames = 1;
    options.extra["--save"] = name;
    testing::internal::CaptureStderr();
    EXPECT_EQ(engine::RunHeadless(options), 2) << why;
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(why), std::string::npos) << err;
    // The current record is shared by the whole process; dropping it keeps one case from reaching
    // the next.
    SaveData::Unload();
  }
  EXPECT_EQ(SaveSystem::GetLastSave(), "");
  // A preferences file may appear, but no save under any of the refused names. An empty folder
  // passes as well.
  for (const std::string& f : engine::ListFiles(Folder())) EXPECT_EQ(f, "preferences.json");
}

}  // namespace
}  // namespace Quarrow

// The command line of a run: what is refused, and --help wherever it stands.
#include <gtest/gtest.h>

#include "engine/app/Runner.h"

using namespace engine;

namespace {

TEST(RunOptions, AnEmptySceneNameIsRefused) {
  RunOptions options;
  EXPECT_EQ(ParseRunOptions({"--headless", "--scene", "", "--frames", "3"}, options), "--scene needs a scene name");
  RunOptions named;
  EXPECT_EQ(ParseRunOptions({"--scene", "Sandbox"}, named), "0");
  EXPECT_EQ(named.scene, "Sandbox");
}

TEST(RunOptions, HelpIsRecognisedWhereverItStands) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--help"},
                                               {"--headless", "--help"},
                                               {"--headless", "--scene", "Sandbox", "--frames", "3", "-h"}}) {
    RunOptions options;
    EXPECT_EQ(ParseRunOptions(args, options), "0") << args.back();
    EXPECT_TRUE(options.help) << args.back();
  }
  // A value that happens to read "--help" is still the option's value.
  RunOptions options;
  EXPECT_EQ(ParseRunOptions({"--screenshot", "--help"}, options), "0");
  EXPECT_FALSE(options.help);

  std::vector<std::string> words = {"quarrow", "--headless", "--frames", "1", "--help"};
  std::vector<char*> argv;
  for (std::string& w : words) argv.push_back(w.data());
  testing::internal::CaptureStdout();
  EXPECT_EQ(RunMain(static_cast<int>(argv.size()), argv.data()), 0);
  EXPECT_NE(testing::internal::GetCapturedStdout().find("usage:"), std::string::npos);
}

}  // namespace

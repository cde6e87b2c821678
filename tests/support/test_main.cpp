// Every test binary gets a private data folder so that saves and preferences of one run never
// leak into another (or into the player's own folder); the folder goes when the binary ends.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  std::string made;
  if (!std::getenv("QUARROW_DATA_DIR")) {
    char pattern[] = "/tmp/quarrow-test-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) {
      made = dir;
      setenv("QUARROW_DATA_DIR", dir, 1);
    }
  }
  testing::InitGoogleTest(&argc, argv);
  int result = RUN_ALL_TESTS();
  if (!made.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(made, ec);
  }
  return result;
}

// Every test binary gets a private data folder so that saves and preferences of one run never
// leak into another (or into the player's own folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
  if (!std::getenv("QUARROW_DATA_DIR")) {
    char pattern[] = "/tmp/quarrow-test-XXXXXX";
    if (const char* dir = mkdtemp(pattern)) setenv("QUARROW_DATA_DIR", dir, 1);
  }
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

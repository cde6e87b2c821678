// A per-world static: each world its own value, the older world's back when it is current again,
// a world made where a destroyed one lived starts fresh, and no world at all has a value of its own.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/PerWorld.h"
#include "engine/core/World.h"

namespace engine {
namespace {

PerWorld<std::vector<int>> numbers;
PerWorld<int> counter;

TEST(PerWorld, EachWorldHasItsOwnValue) {
  World first;
  numbers.push_back(1);
  ++counter;
  counter = counter + 1;
  {
    World second;
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(counter, 0);
    numbers.push_back(2);
    numbers.push_back(3);
    EXPECT_EQ(numbers.size(), 2u);
  }
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers[0], 1);
  EXPECT_EQ(counter, 2);
}

TEST(PerWorld, AWorldAtADestroyedOnesAddressStartsFresh) {
  // Whatever address the allocator hands back, the cached value of the old world is not reused.
  for (int i = 0; i < 4; ++i) {
    auto world = std::make_unique<World>();
    EXPECT_TRUE(numbers.empty()) << "round " << i;
    numbers.push_back(i);
  }
}

TEST(PerWorld, WithNoWorldTheValueIsItsOwn) {
  ASSERT_EQ(World::CurrentOrNull(), nullptr);
  numbers.clear();
  numbers.push_back(7);
  {
    World world;
    EXPECT_TRUE(numbers.empty());
  }
  ASSERT_EQ(numbers.size(), 1u);
  EXPECT_EQ(numbers.front(), 7);
  numbers.clear();
}

}  // namespace
}  // namespace engine

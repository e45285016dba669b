#include "platform/large_blocks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace bw::large_blocks_test {

// Sizes on both sides of the large-page threshold and one that is no whole number of pages: each
// block reads zero over its whole length, takes writes at both ends, and large ones start on a
// large-page boundary.
TEST(LargeBlocks, BlocksReadZeroAndTakeWritesAtBothEnds) {
  const size_t sizes[] = {0, 1, 4096, (size_t(2) << 20) - 8, size_t(2) << 20, (size_t(5) << 20) + 24};
  for (size_t bytes : sizes) {
    auto* block = static_cast<uint8_t*>(host::AllocLargeBlock(bytes));
    ASSERT_NE(block, nullptr) << bytes;
    size_t nonZero = 0;
    for (size_t i = 0; i < bytes; ++i) nonZero += block[i] != 0;
    EXPECT_EQ(nonZero, 0u) << bytes;
    if (bytes != 0) {
      block[0] = 1;
      block[bytes - 1] = 2;
    }
    if (bytes >= (size_t(2) << 20)) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % (size_t(2) << 20), 0u);
    }
    host::FreeLargeBlock(block, bytes);
  }
}

}  // namespace bw::large_blocks_test

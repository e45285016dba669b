#include "runner/value/memory/bucket_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "tests/fixtures/runner/value/memory/address_space_test_support.h"

namespace bw::bucket_pages_test {

// Sizes of every bucket's page and ones that leave a region too short for the next or exceed a
// region: each block is aligned, takes writes at both ends, overlaps no other, and lies in memory
// advised for large pages (where the system has them).
TEST(BucketPages, BlocksAreAlignedDisjointAndAdvisedForLargePages) {
  constexpr size_t kMiB = size_t(1) << 20;
  const size_t sizes[] = {(128 << 10) + 24, (2 * kMiB) + 528, 64, 1, (256 << 10) + 16400,
                          20 * kMiB,        20 * kMiB,        40 * kMiB, (512 << 10) + 80};
  const bool advised = test::LargePagesConfigured();
  std::vector<std::pair<uintptr_t, uintptr_t>> taken;
  for (size_t bytes : sizes) {
    uint8_t* block = Value_TakeBucketPage(bytes);
    ASSERT_NE(block, nullptr) << bytes;
    const auto start = reinterpret_cast<uintptr_t>(block);
    EXPECT_EQ(start % 16, 0u) << bytes;
    block[0] = 1;
    block[bytes - 1] = 2;
    for (auto [s, e] : taken) EXPECT_TRUE(start + bytes <= s || start >= e) << bytes;
    taken.emplace_back(start, start + bytes);
    if (advised) {
      EXPECT_TRUE(test::AdvisedForLargePages(block)) << bytes;
      EXPECT_TRUE(test::AdvisedForLargePages(block + bytes - 1)) << bytes;
    }
  }
}

}  // namespace bw::bucket_pages_test

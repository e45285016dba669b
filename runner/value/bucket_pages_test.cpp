#include "runner/value/bucket_pages.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace bw::bucket_pages_test {

// The VmFlags line of the mapping that holds p ("" when none does).
std::string VmFlagsAt(const void* p) {
  const auto a = reinterpret_cast<uintptr_t>(p);
  std::FILE* f = std::fopen("/proc/self/smaps", "r");
  if (f == nullptr) return "";
  char line[512];
  bool inside = false;
  std::string flags;
  while (std::fgets(line, sizeof line, f) != nullptr) {
    uintptr_t start = 0, end = 0;
    if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " ", &start, &end) == 2) {
      inside = a >= start && a < end;
    } else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
      flags = line + 8;
      break;
    }
  }
  std::fclose(f);
  return flags;
}

bool LargePagesConfigured() {
  std::FILE* f = std::fopen("/sys/kernel/mm/transparent_hugepage/enabled", "r");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

// Sizes of every bucket's page and ones that leave a region too short for the next or exceed a
// region: each block is aligned, takes writes at both ends, overlaps no other, and lies in memory
// advised for large pages (where the system has them).
TEST(BucketPages, BlocksAreAlignedDisjointAndAdvisedForLargePages) {
  constexpr size_t kMiB = size_t(1) << 20;
  const size_t sizes[] = {(128 << 10) + 24, (2 * kMiB) + 528, 64, 1, (256 << 10) + 16400,
                          20 * kMiB,        20 * kMiB,        40 * kMiB, (512 << 10) + 80};
  const bool advised = LargePagesConfigured();
  std::vector<std::pair<uintptr_t, uintptr_t>> taken;
  for (size_t bytes : sizes) {
    uint8_t* block = BucketPages_Take(bytes);
    ASSERT_NE(block, nullptr) << bytes;
    const auto start = reinterpret_cast<uintptr_t>(block);
    EXPECT_EQ(start % 64, 0u) << bytes;
    block[0] = 1;
    block[bytes - 1] = 2;
    for (auto [s, e] : taken) EXPECT_TRUE(start + bytes <= s || start >= e) << bytes;
    taken.emplace_back(start, start + bytes);
    if (advised) {
      EXPECT_NE(VmFlagsAt(block).find(" hg"), std::string::npos) << bytes;
      EXPECT_NE(VmFlagsAt(block + bytes - 1).find(" hg"), std::string::npos) << bytes;
    }
  }
}

}  // namespace bw::bucket_pages_test

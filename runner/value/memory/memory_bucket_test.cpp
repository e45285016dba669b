#include "runner/value/memory/memory_bucket.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

namespace bw::memory_bucket_test {

bool Resident(uintptr_t address) {
  const auto unit = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  unsigned char r = 0;
  return mincore(reinterpret_cast<void*>(address & ~(unit - 1)), unit, &r) == 0 && (r & 1) != 0;
}

// A bucket's elements freed in a run that fills whole memory pages, and others freed apart: the
// run's pages go back to the system (the memory pages an element in use or an element apart
// shares stay), every free element is still counted free, and when the free list runs dry the
// elements given back are handed out again, each once, before any of a fresh page. The newest
// page's untouched elements go back too and are handed out as fresh ones. Element sizes that
// divide a memory page and that straddle them.
TEST(MemoryBucket, WholeMemoryPagesOfFreeElementsGoBackAndAreHandedOutAgainBeforeAFreshPage) {
  const auto unit = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  constexpr int32_t kPage = 1 << 20;
  for (const int32_t size : {256, 192}) {
    SCOPED_TRACE(size);
    CBucketBase bucket(size, kPage, 1);
    const int32_t perPage = kPage / size - 1;
    std::vector<uint8_t*> held;
    for (int32_t i = 0; i < perPage; ++i) {
      held.push_back(static_cast<uint8_t*>(bucket.AllocElement(false)));
      std::memset(held.back(), 0x5a, static_cast<size_t>(size));
    }
    std::sort(held.begin(), held.end());
    const uintptr_t low = reinterpret_cast<uintptr_t>(held.front());
    const uintptr_t high = reinterpret_cast<uintptr_t>(held.back()) + static_cast<uintptr_t>(size);
    // A run over eight memory pages from the middle of the page, and every third element of the
    // first quarter.
    const uintptr_t runFrom = (low + (high - low) / 2 + unit - 1) & ~(unit - 1);
    const uintptr_t runTo = runFrom + 8 * unit;
    std::set<uint8_t*> freed;
    for (uint8_t* e : held) {
      const auto a = reinterpret_cast<uintptr_t>(e);
      const bool inRun = a + static_cast<uintptr_t>(size) > runFrom && a < runTo;
      const bool apart = a < low + (high - low) / 4 && (a - low) / static_cast<uintptr_t>(size) % 3 == 0;
      if (inRun || apart) freed.insert(e);
    }
    for (uint8_t* e : freed) ASSERT_TRUE(bucket.FreeElement(e));
    const int32_t freeCount = static_cast<int32_t>(freed.size());
    EXPECT_EQ(bucket.HeldFreeBytes(), int64_t{freeCount} * size);

    EXPECT_EQ(bucket.GiveBackFreeMemory(), static_cast<int64_t>(8 * unit));
    for (uintptr_t m = runFrom; m < runTo; m += unit) EXPECT_FALSE(Resident(m)) << (m - runFrom) / unit;
    EXPECT_TRUE(Resident(runFrom - 1));
    EXPECT_TRUE(Resident(runTo));
    EXPECT_TRUE(Resident(low));
    EXPECT_EQ(bucket.FreeCount(), freeCount);
    EXPECT_LT(bucket.HeldFreeBytes(), int64_t{freeCount} * size);
    EXPECT_EQ(bucket.UsedCount(), perPage - freeCount);
    const int64_t validatedBefore = g_bucketValidatedCount;
    bucket.ValidateFreeList();
    EXPECT_EQ(g_bucketValidatedCount - validatedBefore, freeCount);
    EXPECT_EQ(g_bucketCorruption, 0);
    // Nothing more to give back: every free element left lies beside one in use.
    EXPECT_EQ(bucket.GiveBackFreeMemory(), 0);

    std::set<uint8_t*> again;
    for (int32_t i = 0; i < freeCount; ++i) {
      auto* e = static_cast<uint8_t*>(bucket.AllocElement(false));
      ASSERT_TRUE(freed.count(e) == 1 && again.insert(e).second) << i;
      std::memset(e, 0x33, static_cast<size_t>(size));
    }
    EXPECT_EQ(bucket.FreeCount(), 0);
    EXPECT_EQ(bucket.HeldFreeBytes(), 0);

    // A fresh page past them, whose untouched elements (all but the one handed out) go back.
    auto* fresh = static_cast<uint8_t*>(bucket.AllocElement(false));
    const auto f = reinterpret_cast<uintptr_t>(fresh);
    EXPECT_TRUE(f >= high || f + static_cast<uintptr_t>(size) <= low);
    EXPECT_GE(bucket.GiveBackFreeMemory(), static_cast<int64_t>((perPage - 1) * size) - static_cast<int64_t>(3 * unit));
    for (int32_t i = 0; i < 2000; ++i) {
      auto* e = static_cast<uint8_t*>(bucket.AllocElement(false));
      ASSERT_EQ(e, fresh - static_cast<ptrdiff_t>(i + 1) * size) << i;  // fresh ones, from the top down
      for (int32_t b = 8; b < size; ++b) ASSERT_EQ(e[b], 0x78) << i << " " << b;
    }
    EXPECT_EQ(bucket.UsedCount(), perPage + 2001);
  }
}

}  // namespace bw::memory_bucket_test

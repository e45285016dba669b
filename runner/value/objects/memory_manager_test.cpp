#include "runner/value/memory/memory_manager.h"

#include "runner/value/heap/gc_thread.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/heap_reuse.h"
#include "tests/fixtures/runner/value/memory/address_space_test_support.h"
#include "runner/value/memory/memory_bucket.h"
#include "runner/value/memory/runtime_error.h"
#include "tests/fixtures/runner/value/objects/value_test_support.h"

namespace bw::memory_manager_test {

// A block made by a static initialiser, before MemoryManager::Init, as compiled scripts' constant
// strings are.
struct EarlyBlock {
  void* block;
  bool heapBlock;
  EarlyBlock() {
    block = MemoryManager::Alloc(16, __FILE__, __LINE__, true);
    heapBlock = MemoryManager::IsOwnBlock(block);
  }
};
EarlyBlock g_early;

class MemoryManagerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { MemoryManager::Init(); }
  // The totals are process-wide: let the collector thread finish what earlier tests handed it.
  void SetUp() override {
    if (Value_GCThreadStarted()) Value_GCWaitForThread();
  }
};

TEST_F(MemoryManagerTest, BlocksMadeBeforeInitAreHeapBlocksFreedLater) {
  ASSERT_NE(g_early.block, nullptr);
  EXPECT_TRUE(g_early.heapBlock);
  EXPECT_EQ(Value_MemoryManagerBucketElementSize(g_early.block), 0);
  const int32_t before = Value_MemoryManagerTotals().blockCount;
  MemoryManager::Free(g_early.block);
  EXPECT_EQ(Value_MemoryManagerTotals().blockCount, before - 1);
}

TEST_F(MemoryManagerTest, SizeClasses) {
  EXPECT_EQ(MemoryManager::Alloc(0, __FILE__, __LINE__, false), nullptr);
  const struct {
    size_t size;
    int32_t element;  // 0: heap block
  } cases[] = {{1, 8},     {8, 8},      {9, 16},     {16, 16},   {17, 32},   {64, 64},       {65, 128},
               {128, 128}, {129, 176},  {176, 176},  {177, 192}, {192, 192}, {193, 216},     {216, 216},
               {217, 256}, {256, 256},  {257, 512},  {512, 512},
               {513, 0},   {4000, 0},   {16383, 0},  {16384, 16384}, {16385, 0}, {1 << 20, 0}};
  for (const auto& c : cases) {
    void* p = MemoryManager::Alloc(c.size, __FILE__, __LINE__, false);
    ASSERT_NE(p, nullptr) << c.size;
    EXPECT_EQ(Value_MemoryManagerBucketElementSize(p), c.element) << c.size;
    EXPECT_EQ(MemoryManager::IsOwnBlock(p), c.element == 0) << c.size;
    // An element starts on a multiple of the largest power of two dividing its size (a cache
    // line for the 192-byte class, 16 bytes for the 176-byte one, 8 for the 216-byte one).
    if (c.element != 0) {
      const auto alignment = static_cast<uintptr_t>(c.element & -c.element);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << c.size;
    }
    std::memset(p, 0xA5, c.size);
    MemoryManager::Free(p);
  }
}

TEST_F(MemoryManagerTest, HeapBlockHeaderAndTotals) {
  const MemoryTotals before = Value_MemoryManagerTotals();
  auto* p = static_cast<uint8_t*>(MemoryManager::Alloc(1000, __FILE__, __LINE__, true));
  ASSERT_NE(p, nullptr);
  uint32_t size, magicA, magicB;
  uint64_t zero;
  std::memcpy(&zero, p - 32, 8);
  std::memcpy(&size, p - 24, 4);
  std::memcpy(&magicA, p - 20, 4);
  std::memcpy(&magicB, p - 16, 4);
  EXPECT_EQ(zero, 0u);
  EXPECT_EQ(size, 1000u);
  EXPECT_EQ(magicA, 0xDEADC0DEu);
  EXPECT_EQ(magicB, 0xBAADB00Bu);
  for (int i = 0; i < 1000; ++i) ASSERT_EQ(p[i], 0) << i;
  const MemoryTotals during = Value_MemoryManagerTotals();
  EXPECT_EQ(during.used, before.used + 1000);
  EXPECT_EQ(during.blockCount, before.blockCount + 1);
  EXPECT_GE(during.peak, during.used);
  MemoryManager::Free(p);
  EXPECT_EQ(Value_MemoryManagerTotals().used, before.used);
  EXPECT_EQ(Value_MemoryManagerTotals().blockCount, before.blockCount);
}

TEST_F(MemoryManagerTest, ZeroFillAndReuseOfBucketElements) {
  auto* p = static_cast<uint8_t*>(MemoryManager::Alloc(100, __FILE__, __LINE__, false));
  std::memset(p, 0xEE, 100);
  MemoryManager::Free(p);
  auto* q = static_cast<uint8_t*>(MemoryManager::Alloc(100, __FILE__, __LINE__, true));
  EXPECT_EQ(q, p);  // the free list hands the last freed element out first
  for (int i = 0; i < 128; ++i) ASSERT_EQ(q[i], 0) << i;
  MemoryManager::Free(q);
}

// A free finds its element's bucket and start from the address alone, also for an address inside
// the element (an aligned block's). Blocks of every bucket over several pages each, freed in an
// order that mixes the buckets and pages, must each come back as the next block of their size (a
// thread's freed elements are handed out again newest first).
TEST_F(MemoryManagerTest, EveryFreeHandsItsElementBackToItsOwnBucket) {
  struct Case {
    size_t request;
    int32_t element;
    int count;
  };
  const Case cases[] = {{5, 8, 20000},   {16, 16, 20000},  {17, 32, 20000},   {64, 64, 20000},
                        {100, 128, 12000}, {136, 176, 12000}, {184, 192, 12000}, {200, 216, 12000}, {256, 256, 9000},
                        {300, 512, 9000},  {16384, 16384, 64}};
  struct Block {
    const Case* c;
    uint8_t* start;
  };
  std::vector<Block> blocks;
  for (const Case& c : cases) {
    for (int i = 0; i < c.count; ++i) {
      auto* p = static_cast<uint8_t*>(MemoryManager::Alloc(c.request, __FILE__, __LINE__, false));
      ASSERT_EQ(Value_MemoryManagerBucketElementSize(p), c.element) << c.request;
      blocks.push_back({&c, p});
    }
  }
  std::mt19937 order(7);
  std::shuffle(blocks.begin(), blocks.end(), order);
  int k = 0;
  for (const Block& b : blocks) {
    // The element's first byte, its last, or one between.
    const size_t offsets[] = {0, static_cast<size_t>(b.c->element) - 1, static_cast<size_t>(b.c->element) / 2};
    MemoryManager::Free(b.start + offsets[k++ % 3]);
    void* again = MemoryManager::Alloc(b.c->request, __FILE__, __LINE__, false);
    ASSERT_EQ(again, b.start) << b.c->request << " at offset " << offsets[(k - 1) % 3];
  }
  for (const Block& b : blocks) MemoryManager::Free(b.start);
}

TEST_F(MemoryManagerTest, ReallocKeepsBytesAndZeroesTheRest) {
  void* fresh = MemoryManager::Realloc(nullptr, 40, __FILE__, __LINE__);
  ASSERT_NE(fresh, nullptr);
  for (int i = 0; i < 40; ++i) ASSERT_EQ(static_cast<uint8_t*>(fresh)[i], 0);
  EXPECT_EQ(MemoryManager::Realloc(fresh, 0, __FILE__, __LINE__), nullptr);

  // Bucket to bucket, bucket to heap, heap to heap, heap to bucket.
  const size_t sizes[] = {24, 300, 2000, 9000, 60};
  auto* p = static_cast<uint8_t*>(MemoryManager::Alloc(16, __FILE__, __LINE__, true));
  for (int i = 0; i < 16; ++i) p[i] = static_cast<uint8_t>(i + 1);
  size_t oldSize = 16;
  for (size_t size : sizes) {
    p = static_cast<uint8_t*>(MemoryManager::Realloc(p, size, __FILE__, __LINE__));
    ASSERT_NE(p, nullptr);
    for (size_t i = 0; i < 16 && i < size; ++i) ASSERT_EQ(p[i], i + 1) << size;
    if (size > oldSize) {
      for (size_t i = oldSize; i < size; ++i) ASSERT_EQ(p[i], 0) << size << " at " << i;
    }
    oldSize = size;
  }
  void* same = MemoryManager::Realloc(p, 64, __FILE__, __LINE__);  // the 64-byte element itself
  EXPECT_EQ(same, p);
  void* held = same;
  MemoryManager::ReallocInto(&held, 0, __FILE__, __LINE__);
  EXPECT_EQ(held, nullptr);
}

TEST_F(MemoryManagerTest, AlignedBlocks) {
  // Buckets keep the pages they grow, so grow them once before taking the totals.
  for (size_t alignment : {16u, 64u, 128u, 4096u}) {
    for (size_t size : {1u, 40u, 600u, 20000u}) {
      MemoryManager::Free(MemoryManager::AllocAligned(size, alignment, __FILE__, __LINE__));
    }
  }
  const MemoryTotals before = Value_MemoryManagerTotals();
  for (size_t alignment : {16u, 64u, 128u, 4096u}) {
    for (size_t size : {1u, 40u, 600u, 20000u}) {
      void* p = MemoryManager::AllocAligned(size, alignment, __FILE__, __LINE__);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % alignment, 0u) << size << "/" << alignment;
      std::memset(p, 0x3C, size);
      if (Value_MemoryManagerBucketElementSize(p) == 0) {
        EXPECT_TRUE(MemoryManager::IsOwnBlock(p));
      }
      MemoryManager::Free(p);
    }
  }
  EXPECT_EQ(MemoryManager::AllocAligned(0, 64, __FILE__, __LINE__), nullptr);
  EXPECT_EQ(Value_MemoryManagerTotals().used, before.used);
  EXPECT_EQ(Value_MemoryManagerTotals().blockCount, before.blockCount);
}

TEST_F(MemoryManagerTest, ReportStatsCallsBackForNonZeroValuesInOrder) {
  void* keep = MemoryManager::Alloc(32, __FILE__, __LINE__, false);  // buckets have free elements
  std::vector<std::string> names;
  const int result = MemoryManager::ReportStats(
      [](void* user, const char* name, int64_t value) {
        EXPECT_NE(value, 0);
        static_cast<std::vector<std::string>*>(user)->push_back(name);
        return static_cast<int>(static_cast<std::vector<std::string>*>(user)->size());
      },
      &names, true);
  EXPECT_EQ(names, (std::vector<std::string>{"totalUsed", "free", "peakUsage"}));
  EXPECT_EQ(result, 3);
  EXPECT_GT(MemoryManager::BucketBytes(), 0);
  MemoryManager::Free(keep);
}

TEST_F(MemoryManagerTest, ThreadsAllocateAndFreeConcurrently) {
  const MemoryTotals before = Value_MemoryManagerTotals();
  auto worker = [](unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<std::pair<uint8_t*, size_t>> live;
    for (int i = 0; i < 20000; ++i) {
      if (live.size() < 64 && (rng() & 1)) {
        const size_t sizes[] = {8, 16, 24, 100, 500, 700, 16384, 3000};
        const size_t size = sizes[rng() % 8];
        auto* p = static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false));
        ASSERT_NE(p, nullptr);
        std::memset(p, static_cast<int>(seed), size);
        live.emplace_back(p, size);
      } else if (!live.empty()) {
        const size_t k = rng() % live.size();
        auto [p, size] = live[k];
        for (size_t j = 0; j < size; j += 7) ASSERT_EQ(p[j], static_cast<uint8_t>(seed));
        MemoryManager::Free(p);
        live[k] = live.back();
        live.pop_back();
      }
    }
    for (auto [p, size] : live) MemoryManager::Free(p);
  };
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < 6; ++t) threads.emplace_back(worker, t + 1);
  for (std::thread& t : threads) t.join();
  const MemoryTotals after = Value_MemoryManagerTotals();
  // Pages made on the way stay (they are never returned); everything else came back.
  EXPECT_GE(after.blockCount, before.blockCount);
  int64_t pageBytes = after.used - before.used;
  EXPECT_GE(pageBytes, 0);
}

// Pages made to serve bucket elements count as used memory: handing elements out raises the
// used figure by at least their bytes, whether they come from free elements or from new pages.
TEST_F(MemoryManagerTest, BucketElementsHandedOutCountAsUsed) {
  constexpr int kCount = 600;  // more 16 KiB elements than earlier tests leave free: new pages
  MemoryUsage before;
  Memory_GetUsage(&before);
  std::vector<void*> blocks;
  for (int i = 0; i < kCount; ++i) blocks.push_back(MemoryManager::Alloc(16384, __FILE__, __LINE__, false));
  MemoryUsage during;
  Memory_GetUsage(&during);
  for (void* b : blocks) MemoryManager::Free(b);
  // A thread's cache may hold a few elements that already counted as used.
  EXPECT_GE(during.used - before.used, int64_t{kCount - 4} * 16384);
  EXPECT_GE(during.used, 0);
}

// Runs in a fresh process: 40 MiB of 16 KiB elements handed out one after another. The pages of
// the first 32 MiB are in small pages, every later one in memory advised for large pages (where
// the system has them: exit 2 and 3 otherwise); the used figure covers every element handed out
// (exit 4 otherwise).
[[noreturn]] void BucketPagesPastTheirFirst32MiB() {
  MemoryManager::Init();
  constexpr int kCount = 40 * 64;
  // The elements that fill the first 32 MiB of pages (15 to a page of 272 KiB), less a margin for
  // pages other buckets made in this process.
  constexpr int kSmallAtLeast = 1500;
  const bool system = test::LargePagesConfigured();
  MemoryUsage before;
  Memory_GetUsage(&before);
  int firstAdvised = -1;
  bool smallAfterAdvised = false;
  uintptr_t start = 0, end = 0;
  bool advised = false;
  for (int i = 0; i < kCount; ++i) {
    void* e = MemoryManager::Alloc(16384, __FILE__, __LINE__, false);
    if (e == nullptr) std::_Exit(5);
    const auto a = reinterpret_cast<uintptr_t>(e);
    if (i == 0 || a < start || a >= end) advised = test::AdvisedForLargePages(e, &start, &end);
    if (advised && firstAdvised < 0) firstAdvised = i;
    if (!advised && firstAdvised >= 0) smallAfterAdvised = true;
  }
  MemoryUsage after;
  Memory_GetUsage(&after);
  std::fprintf(stderr, "first advised element %d, small after it %d, used grew by %lld\n", firstAdvised,
               smallAfterAdvised, static_cast<long long>(after.used - before.used));
  if (system && (firstAdvised < kSmallAtLeast || smallAfterAdvised)) std::_Exit(2);
  if (system && firstAdvised < 0) std::_Exit(3);
  if (after.used - before.used < int64_t{kCount - 4} * 16384) std::_Exit(4);
  std::_Exit(0);
}

TEST_F(MemoryManagerTest, BucketPagesPastTheirFirst32MiBAreInLargePages) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BucketPagesPastTheirFirst32MiB(), ::testing::ExitedWithCode(0), "first advised");
}

// Runs in a fresh process whose heap is advised for large pages, as the runner's start-up advises
// it: the first 512-byte elements lie at the top of their bucket's first page (2 MiB), and the
// page's memory some way below them, never handed out, is not resident (exit 2 otherwise).
[[noreturn]] void FirstBucketPageBelowItsFirstElements() {
  host::KeepFreedHeapMemory();
  MemoryManager::Init();
  void* e = MemoryManager::Alloc(512, __FILE__, __LINE__, false);
  if (e == nullptr || Value_MemoryManagerBucketElementSize(e) != 512) std::_Exit(3);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // A megabyte of the page, from half a megabyte below the element (what earlier users of the
  // class in this program took lies above) to as far from the page's start.
  const uintptr_t high = (reinterpret_cast<uintptr_t>(e) & ~(page - 1)) - (size_t{1} << 19);
  const uintptr_t low = high - (size_t{1} << 20);
  std::vector<unsigned char> resident((high - low) / page);
  if (mincore(reinterpret_cast<void*>(low), high - low, resident.data()) != 0) std::_Exit(4);
  size_t count = 0;
  for (unsigned char r : resident) count += r & 1;
  std::fprintf(stderr, "resident below the first elements: %zu of %zu pages\n", count, resident.size());
  std::_Exit(count == 0 ? 0 : 2);
}

TEST_F(MemoryManagerTest, AFirstBucketPageIsNotResidentBelowTheElementsHandedOut) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(FirstBucketPageBelowItsFirstElements(), ::testing::ExitedWithCode(0), "resident below");
}

// Runs in a fresh process: past the first 32 MiB of pages, with the address space limited to
// less than a new region needs, bucket elements still come from their bucket: the pages past the
// current region are heap blocks (exit 2 when an element is refused, 3 when it is no bucket's).
[[noreturn]] void BucketPagesUnderATightLimit() {
  MemoryManager::Init();
  for (int i = 0; i < 40 * 64; ++i) {
    if (MemoryManager::Alloc(16384, __FILE__, __LINE__, false) == nullptr) std::_Exit(4);
  }
  rlimit limit;
  // Room for the heap blocks below, not for a region (32 MiB and a large page to align it).
  limit.rlim_cur = limit.rlim_max = test::AddressSpaceInUse() + (size_t{30} << 20);
  if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(5);
  // More than a whole region holds (118 pages of 15): the rest of the current one, then heap
  // blocks.
  ErrorSuppressionScope quiet;
  for (int i = 0; i < 118 * 15 + 100; ++i) {
    void* e = MemoryManager::Alloc(16384, __FILE__, __LINE__, false);
    if (e == nullptr) std::_Exit(2);
    if (Value_MemoryManagerBucketElementSize(e) != 16384) std::_Exit(3);
  }
  std::_Exit(0);
}

TEST_F(MemoryManagerTest, BucketPagesComeUnderAnAddressSpaceLimitTooTightForARegion) {
  if (!test::AddressSpaceLimitsTestable())
    GTEST_SKIP() << "no address-space limit under AddressSanitizer";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(BucketPagesUnderATightLimit(), ::testing::ExitedWithCode(0), "");
}

// Runs in a fresh process: blocks of one size made in turn in a passing scope and out of it, as
// values that die young are made among lasting ones, then the passing ones freed outside the
// scope (as the collector frees them). The give-back returns the memory of the freed ones but for
// the few pages of those the thread's cache holds (exit 2 when more than a tenth of their pages
// stay resident), none of a lasting block's (exit 3), and a block freed so is handed out again in
// the scope, not outside it (exit 4); the setting is the one before the scope again (exit 5).
[[noreturn]] void PassingBlocksAmongLastingOnes(size_t size) {
  MemoryManager::Init();
  constexpr int kPairs = 4000;
  std::vector<uint8_t*> passing, lasting;
  for (int i = 0; i < kPairs; ++i) {
    {
      const MemoryPassingScope scope;
      passing.push_back(static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false)));
    }
    lasting.push_back(static_cast<uint8_t*>(MemoryManager::Alloc(size, __FILE__, __LINE__, false)));
    std::memset(passing.back(), 0x5A, size);
    std::memset(lasting.back(), 0xA5, size);
  }
  if (Value_MemorySetPassing(false)) std::_Exit(5);
  for (uint8_t* p : passing) MemoryManager::Free(p);
  Value_MemoryManagerGiveBackFreeMemory();
  const uintptr_t unit = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const auto resident = [unit](const std::vector<uint8_t*>& blocks) {
    std::set<uintptr_t> pages, held;
    for (const uint8_t* b : blocks) pages.insert(reinterpret_cast<uintptr_t>(b) & ~(unit - 1));
    for (const uintptr_t page : pages) {
      unsigned char in = 0;
      if (mincore(reinterpret_cast<void*>(page), unit, &in) == 0 && (in & 1) != 0) held.insert(page);
    }
    return std::pair<size_t, size_t>{held.size(), pages.size()};
  };
  const auto [passingHeld, passingPages] = resident(passing);
  const auto [lastingHeld, lastingPages] = resident(lasting);
  std::fprintf(stderr, "resident: %zu of %zu pages of the freed passing blocks, %zu of %zu of the lasting ones\n",
               passingHeld, passingPages, lastingHeld, lastingPages);
  if (passingHeld * 10 > passingPages) std::_Exit(2);
  if (lastingHeld != lastingPages) std::_Exit(3);
  const std::set<uint8_t*> freed(passing.begin(), passing.end());
  void* outside = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
  void* inside = nullptr;
  {
    const MemoryPassingScope scope;
    inside = MemoryManager::Alloc(size, __FILE__, __LINE__, false);
  }
  if (freed.count(static_cast<uint8_t*>(outside)) != 0 || freed.count(static_cast<uint8_t*>(inside)) == 0) std::_Exit(4);
  std::_Exit(0);
}

TEST_F(MemoryManagerTest, PassingBlocksGoBackWholePagesAmongLastingOnes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A power-of-two class and one whose elements are found by division (a method object's).
  for (const size_t size : {48u, 216u})
    EXPECT_EXIT(PassingBlocksAmongLastingOnes(size), ::testing::ExitedWithCode(0), "resident: ") << size;
}

TEST_F(MemoryManagerTest, AllocationFailureIsARuntimeError) {
  const size_t huge = SIZE_MAX - 8;  // the header would overflow the size
  EXPECT_EQ(value_test::CaughtError([&] { MemoryManager::Alloc(huge, __FILE__, __LINE__, false); }),
            "Memory allocation failed: Attempting to allocate " + std::to_string(huge) + " bytes\n");
  ErrorSuppressionScope quiet;
  EXPECT_EQ(MemoryManager::Alloc(huge, __FILE__, __LINE__, false), nullptr);
}

TEST_F(MemoryManagerTest, ReallocOfAForeignBlockStopsTheProcess) {
  EXPECT_DEATH(
      {
        alignas(16) static char foreign[64] = {};
        MemoryManager::Realloc(foreign + 32, 100, __FILE__, __LINE__);
      },
      "");
}

// Runs in a fresh process: eight threads hold heap blocks at the same time. Their stacks take
// 8 MB of address space each; a runtime-heap arena per thread would add 64 MB more each.
[[noreturn]] void HeapBlocksOnManyThreads() {
  constexpr int kThreads = 8;
  MemoryManager::Init();
  const size_t before = test::AddressSpaceInUse();
  std::atomic<int> holding{0};
  std::atomic<bool> release{false};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    threads.emplace_back([&] {
      void* block = MemoryManager::Alloc(4096, __FILE__, __LINE__, false);
      holding.fetch_add(1);
      while (!release.load()) std::this_thread::yield();
      MemoryManager::Free(block);
    });
  }
  while (holding.load() < kThreads) std::this_thread::yield();
  const size_t grown = test::AddressSpaceInUse() - before;
  release = true;
  for (std::thread& t : threads) t.join();
  std::fprintf(stderr, "grown %zu MB\n", grown >> 20);
  std::_Exit(grown < (kThreads * 8u + 128u) << 20 ? 0 : 1);
}

TEST_F(MemoryManagerTest, HeapThreadsShareAFewArenas) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(HeapBlocksOnManyThreads(), ::testing::ExitedWithCode(0), "grown");
}

TEST_F(MemoryManagerTest, LibraryHooks) {
  EXPECT_EQ(Value_MemoryHookCalloc(SIZE_MAX / 2, 4), nullptr);  // count * size overflows
  auto* z = static_cast<uint8_t*>(Value_MemoryHookCalloc(10, 70));
  ASSERT_NE(z, nullptr);
  for (int i = 0; i < 700; ++i) ASSERT_EQ(z[i], 0);
  z = static_cast<uint8_t*>(Value_MemoryHookRealloc(z, 1400));
  EXPECT_EQ(z[699], 0);
  MemoryManager::Free(z);
  char* s = Value_MemoryHookStrdup("hooked");
  EXPECT_STREQ(s, "hooked");
  MemoryManager::Free(s);
  EXPECT_EQ(Value_MemoryHookStrdup(nullptr), nullptr);

  HeapTextBuffer text{};
  TextBuffer_Grow(&text, 10);
  EXPECT_EQ(text.capacity, 15);
  std::memcpy(text.data, "0123456789", 10);
  text.length = 10;
  TextBuffer_Grow(&text, 30);
  EXPECT_EQ(text.capacity, 60);  // (10 + 30) * 3 / 2 beats 15 * 3 / 2
  EXPECT_EQ(std::memcmp(text.data, "0123456789", 10), 0);
  std::free(text.data);
}

TEST(MemoryBucket, PoolBucketChecksItsOwnElements) {
  CBucket<64, 8192, 0> bucket;
  void* a = bucket.AllocElement(true);
  void* b = bucket.AllocElement(false);
  ASSERT_NE(a, nullptr);
  EXPECT_GT(a, b);  // the highest element first
  EXPECT_EQ(bucket.UsedCount(), 2);
  EXPECT_EQ(bucket.FreeCount(), 8192 / 64 - 1 - 2);
  alignas(64) static char foreign[64];
  EXPECT_FALSE(bucket.FreeElement(foreign));
  EXPECT_TRUE(bucket.FreeElement(a));
  EXPECT_TRUE(bucket.FreeElement(b));
  EXPECT_EQ(bucket.UsedCount(), 0);
  const int64_t before = g_bucketValidatedCount;
  bucket.ValidateFreeList();
  EXPECT_EQ(g_bucketValidatedCount - before, 8192 / 64 - 1);
  EXPECT_EQ(g_bucketCorruption, 0);
  EXPECT_EQ(bucket.ElementSize(), 64);
}

// Elements handed out one at a time, in batches and after frees, across the end of a page into the
// next: each lies inside the bucket's pages on its own element boundary, no element is handed out
// twice while held, a page gives its highest element first and a freed element comes back before
// any fresh one, and a fresh element not asked zeroed holds the fill pattern past its link.
TEST(MemoryBucket, ElementsComeHighestFirstFreedFirstAndNeverTwice) {
  constexpr int32_t kSize = 64, kPage = 8192, kPerPage = kPage / kSize - 1;
  struct Case {
    const char* name;
    int32_t batch;  // elements per TakeElements, 0: AllocElement one by one
  };
  for (const Case c : {Case{"one by one", 0}, Case{"batches of 7", 7}, Case{"batches of 128", 128}}) {
    SCOPED_TRACE(c.name);
    CBucket<kSize, kPage, 0> bucket;
    std::vector<uint8_t*> held;
    auto take = [&](int32_t wanted) {
      while (wanted > 0) {
        if (c.batch == 0) {
          held.push_back(static_cast<uint8_t*>(bucket.AllocElement(false)));
          --wanted;
          continue;
        }
        void* head = nullptr;
        const int32_t n = bucket.TakeElements(std::min(c.batch, wanted), &head);
        ASSERT_GT(n, 0);
        int32_t walked = 0;
        for (void* e = head; e != nullptr; ++walked) {
          void* next = *static_cast<void**>(e);
          held.push_back(static_cast<uint8_t*>(e));
          e = next;
        }
        ASSERT_EQ(walked, n);
        wanted -= n;
      }
    };
    take(kPerPage - 3);
    // Fresh elements of one page: from the highest down, filled past their first word.
    for (size_t i = 1; i < held.size(); ++i) ASSERT_EQ(held[i - 1] - held[i], kSize) << i;
    for (uint8_t* e : held)
      for (int32_t b = 8; b < kSize; ++b) ASSERT_EQ(e[b], 0x78) << b;
    // A freed element is handed out again before the page's last fresh ones.
    uint8_t* freed = held[5];
    ASSERT_TRUE(bucket.FreeElement(freed));
    held.erase(held.begin() + 5);
    take(1);
    EXPECT_EQ(held.back(), freed);
    take(kPerPage / 2);  // the rest of the first page and into a second
    std::set<uint8_t*> distinct(held.begin(), held.end());
    EXPECT_EQ(distinct.size(), held.size());
    for (uint8_t* e : held) {
      EXPECT_TRUE(bucket.Contains(e));
      EXPECT_EQ(reinterpret_cast<uintptr_t>(e) % kSize, 0u);
    }
    EXPECT_EQ(bucket.UsedCount(), static_cast<int32_t>(held.size()));
    EXPECT_EQ(bucket.FreeCount(), 2 * kPerPage - static_cast<int32_t>(held.size()));
    const int64_t before = g_bucketValidatedCount;
    bucket.ValidateFreeList();
    EXPECT_EQ(g_bucketValidatedCount - before, bucket.FreeCount());
    for (uint8_t* e : held) ASSERT_TRUE(bucket.FreeElement(e));
    EXPECT_EQ(bucket.UsedCount(), 0);
  }
}

// A new page is not written ahead of its use: with one element handed out of a page of 64 MiB
// (a fresh mapping of its own), all but a few of its memory pages are still not resident.
TEST(MemoryBucket, APageBecomesResidentOnlyAsItsElementsAreHandedOut) {
  CBucket<4096, 64 << 20, 0> bucket;
  void* e = bucket.AllocElement(false);
  ASSERT_NE(e, nullptr);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // The page block starts one element of slack and a header below the lowest element; the
  // element handed out is the highest, so the block spans at least 60 MiB below it.
  const uintptr_t top = reinterpret_cast<uintptr_t>(e) & ~(page - 1);
  const uintptr_t low = top - (size_t{60} << 20);
  std::vector<unsigned char> resident((top - low) / page);
  ASSERT_EQ(mincore(reinterpret_cast<void*>(low), top - low, resident.data()), 0);
  size_t count = 0;
  for (unsigned char r : resident) count += r & 1;
  EXPECT_LT(count, resident.size() / 100);
}

}  // namespace bw::memory_manager_test

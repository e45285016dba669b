#include "platform/heap_reuse.h"

#include <gtest/gtest.h>
#include <malloc.h>
#include <sys/mman.h>
#include <sys/single_threaded.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A frame's worth of driver blocks, freed and taken again, stays in the heap: the second round
// maps nothing new, and nothing is handed back to the system in between.
TEST(HeapReuse, FreedFrameBlocksStayInTheProcess) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  bw::host::KeepFreedHeapMemory();
  const size_t mappedBefore = mallinfo2().hblks;
  constexpr int kBlocks = 64;
  constexpr size_t kSize = 256 << 10;  // above the C library's default mmap threshold
  void* blocks[kBlocks];
  for (void*& b : blocks) {
    b = std::malloc(kSize);
    ASSERT_NE(b, nullptr);
    std::memset(b, 1, kSize);
  }
  EXPECT_EQ(mallinfo2().hblks, mappedBefore) << "frame-sized blocks were mapped one by one";
  for (void* b : blocks) std::free(b);
  EXPECT_GE(mallinfo2().fordblks, kBlocks * kSize) << "the freed blocks went back to the system";
}

// The flags of the mapping that holds `address`, from the process's own map ("" when none does).
std::string MappingFlags(const void* address) {
  const uintptr_t a = reinterpret_cast<uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    uintptr_t start = 0, end = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> start >> dash >> end && dash == '-') {
      inside = start <= a && a < end;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

// The heap set up as start-up sets it, where the system has large pages and the heap is the C
// library's own (the address sanitizer keeps its own heap).
class HeapReuseLargePages : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
    if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages here";
    bw::host::KeepFreedHeapMemory();
  }
};

// Start-up's big blocks (the driver's textures) are cut from heap advised for large pages, so
// filling them faults once per 2 MiB instead of once per 4 KiB.
TEST_F(HeapReuseLargePages, StartUpBlocksComeFromHeapAdvisedForLargePages) {
  constexpr size_t kTexture = size_t{2048} * 1880 * 4;  // a texture page's pixels
  void* block = std::malloc(kTexture);
  ASSERT_NE(block, nullptr);
  const void* middle = static_cast<const char*>(block) + kTexture / 2;
  EXPECT_NE(MappingFlags(middle).find(" hg"), std::string::npos) << MappingFlags(middle);
  std::free(block);
}

// The whole span the heap was grown by is advised for large pages, the large pages where its
// start-up blocks met included: a stretch left out between two of them would fault 512 times.
TEST_F(HeapReuseLargePages, EveryLargePageOfTheSpanIsAdvised) {
  const bw::host::HeapSpan span = bw::host::HeapAheadSpan();
  ASSERT_LT(span.from, span.to);
  constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
  // Well past one start-up block's 30 MiB, so that the span holds where two of them met.
  EXPECT_GE(span.to - span.from, uintptr_t{60} << 20);
  std::string unadvised;
  for (uintptr_t page = span.from; page < span.to; page += kLargePage) {
    const std::string flags = MappingFlags(reinterpret_cast<const void*>(page + kLargePage / 2));
    if (flags.find(" hg") == std::string::npos) unadvised += " +" + std::to_string((page - span.from) >> 20) + " MiB";
  }
  EXPECT_EQ(unadvised, "") << "large pages of the span not advised, at";
}

// How many of the pages in [from, to) are resident.
size_t ResidentPages(uintptr_t from, uintptr_t to) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> flags((to - from + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(from), to - from, flags.data()) != 0) return 0;
  size_t resident = 0;
  for (const unsigned char f : flags) resident += f & 1;
  return resident;
}

// Nothing of the span is resident before the heap cuts blocks from it, not even the pages the
// allocator touched where the start-up blocks met: each large page of it can then be a large one.
// In a process of its own, as at start-up: one with threads keeps those pages.
TEST(HeapReuseDeathTest, NoPageOfTheSpanIsResidentBeforeTheHeapUsesIt) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bw::host::KeepFreedHeapMemory();
        const bw::host::HeapSpan span = bw::host::HeapAheadSpan();
        const size_t resident = ResidentPages(span.from, span.to);
        std::fprintf(stderr, "single-threaded %d, span %zu MiB, resident pages %zu\n", int(__libc_single_threaded),
                     size_t((span.to - span.from) >> 20), resident);
        std::exit(span.from < span.to && resident == 0 ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

// A block of the span kept in small pages after it was written whole (in large pages) holds none
// of its pages resident; written again at one place it holds that one page, and the frame waits'
// steps ahead, stepping through it, bring in no other (exit 2, 3 and 4 otherwise). In a process of
// its own, so that the steps start from the span's foot.
TEST(HeapReuseDeathTest, ABlockKeptInSmallPagesStaysOutOfMemoryUntilWritten) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        bw::host::KeepFreedHeapMemory();
        constexpr size_t kBlock = size_t{5} << 20;
        auto* b = static_cast<unsigned char*>(std::malloc(kBlock));
        if (b == nullptr) std::exit(5);
        std::memset(b, 1, kBlock);
        bw::host::KeepHeapBlockInSmallPages(b, kBlock);
        const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        const uintptr_t from = (reinterpret_cast<uintptr_t>(b) + page - 1) & ~(page - 1);
        const uintptr_t to = (reinterpret_cast<uintptr_t>(b) + kBlock) & ~(page - 1);
        if (ResidentPages(from, to) != 0) std::exit(2);
        b[kBlock / 2] = 2;
        if (ResidentPages(from, to) != 1) std::exit(3);
        while (bw::host::FaultHeapAheadStep()) {
        }
        const size_t resident = ResidentPages(from, to);
        std::fprintf(stderr, "faulted to %+lld MiB of the block, resident pages %zu\n",
                     static_cast<long long>((static_cast<intptr_t>(bw::host::HeapAheadSpan().faultedTo) -
                                             static_cast<intptr_t>(to)) >> 20),
                     resident);
        std::exit(resident == 1 && b[kBlock / 2] == 2 && b[0] == 1 ? 0 : 4);
      },
      testing::ExitedWithCode(0), "resident pages");
}

// The frame waits fault the heap's span in ahead, one large page a step and upward, as far as
// the heap has reached and a large page past it, not to the span's end: every page below where
// the steps stop is resident, what the heap holds there is left as it was, the steps then wait
// for the heap, and once the heap cuts further up they go on.
TEST(HeapReuse, FaultingAheadFollowsTheHeapAndLeavesItsContents) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  bw::host::KeepFreedHeapMemory();
  const bw::host::HeapSpan span = bw::host::HeapAheadSpan();
  ASSERT_LT(span.from, span.to);
  EXPECT_EQ(span.faultedTo, span.from);
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  const size_t pages = (span.to - span.from) >> 21;
  auto stepThrough = [&] {
    size_t steps = 0;
    while (steps <= pages && bw::host::FaultHeapAheadStep()) ++steps;
    return steps;
  };
  // Blocks the heap cuts from the span, written before the steps reach them.
  constexpr size_t kBlock = size_t{3} << 20;
  std::vector<unsigned char*> blocks;
  for (int i = 0; i < 4; ++i) {
    auto* b = static_cast<unsigned char*>(std::malloc(kBlock));
    ASSERT_NE(b, nullptr);
    for (size_t k = 0; k < kBlock; k += 4096) b[k] = static_cast<unsigned char>(k / 4096 + i);
    blocks.push_back(b);
  }
  const size_t steps = stepThrough();
  const uintptr_t stopped = bw::host::HeapAheadSpan().faultedTo;
  if (stopped == span.to && steps < pages) GTEST_SKIP() << "no populating advice here";
  ASSERT_LT(stopped, span.to) << "the steps went past what the heap has reached";
  EXPECT_GT(stopped, span.from);
  EXPECT_FALSE(bw::host::FaultHeapAheadStep()) << "the steps wait for the heap";
  EXPECT_EQ(ResidentPages(span.from, stopped), (stopped - span.from) / page);
  for (int i = 0; i < 4; ++i) {
    size_t wrong = 0;
    for (size_t k = 0; k < kBlock; k += 4096) wrong += blocks[size_t(i)][k] != static_cast<unsigned char>(k / 4096 + i);
    EXPECT_EQ(wrong, 0u) << "block " << i;
  }
  // A block larger than any the heap has free is cut from its top, past where the steps stopped.
  constexpr size_t kHigher = size_t{24} << 20;
  auto* higher = static_cast<unsigned char*>(std::malloc(kHigher));
  ASSERT_NE(higher, nullptr);
  const uintptr_t higherEnd = reinterpret_cast<uintptr_t>(higher) + kHigher;
  if (higherEnd > stopped && higherEnd < span.to) {
    higher[0] = 1;  // the heap's own touch at the block's start; the steps bring in the rest
    EXPECT_GT(stepThrough(), 0u);
    EXPECT_GE(bw::host::HeapAheadSpan().faultedTo, higherEnd) << "the steps follow the heap up";
  }
  std::free(higher);
  for (unsigned char* b : blocks) std::free(b);
}

}  // namespace

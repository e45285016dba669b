#include "platform/heap_reuse.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdlib>
#include <cstring>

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

}  // namespace

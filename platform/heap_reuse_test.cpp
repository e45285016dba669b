#include "platform/heap_reuse.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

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

// Start-up's big blocks (the driver's textures) are cut from heap advised for large pages, so
// filling them faults once per 2 MiB instead of once per 4 KiB.
TEST(HeapReuse, StartUpBlocksComeFromHeapAdvisedForLargePages) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer keeps its own heap";
#endif
  if (!std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) GTEST_SKIP() << "no large pages here";
  bw::host::KeepFreedHeapMemory();
  constexpr size_t kTexture = size_t{2048} * 1880 * 4;  // a texture page's pixels
  void* block = std::malloc(kTexture);
  ASSERT_NE(block, nullptr);
  const void* middle = static_cast<const char*>(block) + kTexture / 2;
  EXPECT_NE(MappingFlags(middle).find(" hg"), std::string::npos) << MappingFlags(middle);
  std::free(block);
}

}  // namespace

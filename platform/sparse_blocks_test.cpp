#include "platform/sparse_blocks.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

namespace bw::sparse_blocks_test {

// Pages holding a byte of [block, block + bytes) that are resident now.
size_t ResidentPages(const uint8_t* block, size_t bytes) {
  const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  const uintptr_t from = reinterpret_cast<uintptr_t>(block) & ~(page - 1);
  const uintptr_t to = (reinterpret_cast<uintptr_t>(block) + bytes + page - 1) & ~(page - 1);
  std::vector<unsigned char> in((to - from) / page);
  if (mincore(reinterpret_cast<void*>(from), to - from, in.data()) != 0) return SIZE_MAX;
  size_t n = 0;
  for (unsigned char c : in) n += c & 1;
  return n;
}

// A texture page's size: the rows written become resident, a few pages, and nothing else does,
// however the system hands out large pages to the heap; the bytes read zero, and a block of no
// bytes is still a block to free.
TEST(SparseBlocks, OnlyTheRowsWrittenBecomeResident) {
  const size_t rowBytes = 2048 * 4, rows = 2036, bytes = rowBytes * rows;
  auto* block = static_cast<uint8_t*>(host::AllocSparseBlock(bytes));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(ResidentPages(block, bytes), 0u);
  for (size_t r = 1000; r < 1032; ++r)
    for (size_t i = 0; i < rowBytes; ++i) block[r * rowBytes + i] = 0xab;
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  EXPECT_LE(ResidentPages(block, bytes), 32 * rowBytes / page + 2);  // the rows and the pages at their ends
  EXPECT_EQ(block[0], 0);
  EXPECT_EQ(block[bytes - 1], 0);
  EXPECT_EQ(block[1000 * rowBytes], 0xab);
  host::FreeSparseBlock(block, bytes);

  void* empty = host::AllocSparseBlock(0);
  EXPECT_NE(empty, nullptr);
  host::FreeSparseBlock(empty, 0);
}

}  // namespace bw::sparse_blocks_test

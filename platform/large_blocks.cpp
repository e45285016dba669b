#include "platform/large_blocks.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace bw::host {

namespace {

constexpr size_t kLargePage = size_t(2) << 20;

inline size_t RoundUp(size_t bytes) { return (bytes + kLargePage - 1) & ~(kLargePage - 1); }

}  // namespace

void* AllocLargeBlock(size_t bytes) {
  if (bytes < kLargePage) {
    // Cleared by writing: a fresh block's pages then fault once, not once to read and once to
    // write when a table probes them.
    void* block = std::malloc(bytes != 0 ? bytes : 1);
    if (block != nullptr) std::memset(block, 0, bytes);
    return block;
  }
  const size_t size = RoundUp(bytes);
  // Over-reserve by one large page so an aligned start can be cut out of the mapping.
  void* raw = mmap(nullptr, size + kLargePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (raw == MAP_FAILED) return nullptr;
  const uintptr_t start = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (start + kLargePage - 1) & ~uintptr_t(kLargePage - 1);
  if (aligned != start) munmap(raw, aligned - start);
  const uintptr_t end = aligned + size;
  const uintptr_t rawEnd = start + size + kLargePage;
  if (rawEnd != end) munmap(reinterpret_cast<void*>(end), rawEnd - end);
  void* block = reinterpret_cast<void*>(aligned);
  // Advice only: a system without large pages serves the block in small ones.
  madvise(block, size, MADV_HUGEPAGE);
  return block;
}

void FreeLargeBlock(void* block, size_t bytes) {
  if (block == nullptr) return;
  if (bytes < kLargePage) {
    std::free(block);
    return;
  }
  munmap(block, RoundUp(bytes));
}

}  // namespace bw::host

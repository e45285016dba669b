#include "platform/sparse_blocks.h"

#include <sys/mman.h>

namespace bw::host {

void* AllocSparseBlock(size_t bytes) {
  const size_t size = bytes != 0 ? bytes : 1;
  void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (block == MAP_FAILED) return nullptr;
  // Advice only: where the system gives large pages to every mapping, a row written would make
  // its whole large page resident.
  madvise(block, size, MADV_NOHUGEPAGE);
  return block;
}

void FreeSparseBlock(void* block, size_t bytes) {
  if (block != nullptr) munmap(block, bytes != 0 ? bytes : 1);
}

}  // namespace bw::host

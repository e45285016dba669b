/*
 * Picks a block's source by size alone, so the free must get the allocation's byte count: 2097151
 * goes through malloc and free, 2097152 through the large-block calls.
 */
#include "runner/value/memory/record_pool.h"

#include <cstdlib>

#include "platform/large_blocks.h"

namespace bw {

namespace {
constexpr size_t kRecordPoolLargePage = size_t(2) << 20;
}  // namespace

void* Value_RecordPoolAllocBlock(size_t bytes) {
  if (bytes >= kRecordPoolLargePage) return host::AllocLargeBlock(bytes);
  // A zero size asks for one byte, so null means failure.
  return std::malloc(bytes != 0 ? bytes : 1);
}

void Value_RecordPoolFreeBlock(void* block, size_t bytes) {
  if (bytes >= kRecordPoolLargePage) {
    host::FreeLargeBlock(block, bytes);
  } else {
    std::free(block);
  }
}

}  // namespace bw

#include "runner/value/memory/record_pool.h"

#include <cstdlib>

#include "platform/large_blocks.h"

namespace bw {

namespace record_pool_detail {
constexpr size_t kLargePage = size_t(2) << 20;
}  // namespace record_pool_detail

void* Value_RecordPoolAllocBlock(size_t bytes) {
  if (bytes >= record_pool_detail::kLargePage) return host::AllocLargeBlock(bytes);
  return std::malloc(bytes != 0 ? bytes : 1);
}

void Value_RecordPoolFreeBlock(void* block, size_t bytes) {
  if (bytes >= record_pool_detail::kLargePage) {
    host::FreeLargeBlock(block, bytes);
  } else {
    std::free(block);
  }
}

}  // namespace bw

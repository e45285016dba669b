#include "runner/value/memory/bucket_pages.h"

#include <mutex>

#include "platform/large_blocks.h"

namespace bw {

namespace {

constexpr size_t kBucketPagesLargePage = size_t(2) << 20;
// A region holds many pages (the largest bucket's are just over 2 MiB); its address space costs
// nothing until written.
constexpr size_t kRegionBytes = size_t(32) << 20;
// Each page starts 48 bytes past a 4 KiB boundary, where a heap block of its own began when the
// pages were heap blocks. Packed one after another at 64-byte steps, the collector's frames with a
// million live objects and nothing stored cost a quarter more (20-22 -> 24-27 us a frame, the same
// with large pages switched off); placed so, they cost what they did.
constexpr size_t kPageStep = 4096;
constexpr size_t kPageOffset = 48;

std::mutex g_lock;
uint8_t* g_next = nullptr;  // the current region's first byte not handed out
uint8_t* g_end = nullptr;

}  // namespace

uint8_t* Value_TakeBucketPage(size_t bytes) {
  const size_t size = (bytes + kPageOffset + kPageStep - 1) & ~(kPageStep - 1);
  std::lock_guard<std::mutex> guard(g_lock);
  if (g_next == nullptr || static_cast<size_t>(g_end - g_next) < size) {
    // The rest of the current region stays unused: never written, it never becomes resident.
    const size_t region = size > kRegionBytes ? (size + kBucketPagesLargePage - 1) & ~(kBucketPagesLargePage - 1) : kRegionBytes;
    auto* fresh = static_cast<uint8_t*>(host::AllocLargeBlock(region));
    if (fresh == nullptr) return nullptr;
    g_next = fresh;
    g_end = fresh + region;
  }
  uint8_t* page = g_next + kPageOffset;
  g_next += size;
  return page;
}

}  // namespace bw

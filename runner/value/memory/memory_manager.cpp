#include "runner/value/memory/memory_manager.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <mutex>

#include "platform/heap_reuse.h"
#include "runner/value/memory/bucket_pages.h"
#include "runner/value/memory/memory_bucket.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr uint32_t kMagicA = 0xDEADC0DE;
constexpr uint32_t kMagicB = 0xBAADB00B;
constexpr uint32_t kAlignedMarker = 0x1234ABCD;
constexpr size_t kHeaderSize = 32;
// Size classes, each with two buckets: one for blocks asked for in a thread's passing scope
// (Value_MemorySetPassing), one for all others.
constexpr int kClassCount = 11;
constexpr int kBucketCount = 2 * kClassCount;
// Arenas of the runtime heap shared by all threads. The C library would otherwise give each new
// thread (the collector, the job workers, the audio and the GL driver's threads) an arena of its
// own, each reserving 64 MB of address space: about a gigabyte before anything is loaded. Small
// blocks never reach the heap (the buckets and their per-thread caches serve them), so a few
// shared arenas cost the heap path little.
constexpr int kHeapArenas = 2;

struct HeapHeader {
  uint64_t zero0;
  uint32_t size;
  uint32_t magicA;
  uint32_t magicB;
  uint32_t zero1;
  uint32_t zero2;
  uint32_t unused;
};
static_assert(sizeof(HeapHeader) == kHeaderSize);

// Bucket sizes by class: 1-8, 9-16, 17-32, 33-64, 65-128, 129-176, 177-192, 193-216, 217-256,
// 257-512, exactly 16,384. The 176-, 192- and 216-byte classes are the sizes that are not a power
// of two: an array's holder is 176 bytes, and tens of thousands of them live from start-up on
// (the room templates alone make some fourteen thousand); in the 256-byte class each left eighty
// bytes unused, in the 192-byte class sixteen. A method (a function value) is 216 bytes, and the
// game makes some twelve thousand of them before its title (two for each method of an input
// binding, the one bound to it and the one it was bound from): in the 256-byte class they left
// 460 KB unused. The 192-byte class's elements start on cache lines, as the 256-byte class's do;
// the 176-byte class's on 16 bytes, the 216-byte class's on 8.
// By class index: the power-of-two classes 8 to 512, the 16 KiB class, then the 192-, 176- and
// 216-byte classes.
CBucketBase* NewBucketOfClass(int index) {
  switch (index) {
    case 0: return new CBucket<8, 131072, 1>();
    case 1: return new CBucket<16, 262144, 1>();
    case 2: return new CBucket<32, 262144, 1>();
    case 3: return new CBucket<64, 524288, 1>();
    case 4: return new CBucket<128, 524288, 1>();
    case 5: return new CBucket<256, 1048576, 1>();
    case 6: return new CBucket<512, 2097152, 1>();
    case 7: return new CBucket<16384, 262144, 1>();
    case 8: return new CBucket<192, 786432, 1>();
    case 9: return new CBucket<176, 720896, 1>();
    default: return new CBucket<216, 884736, 1>();
  }
}
// The classes' buckets, then the passing scope's bucket of each class at its index plus
// kClassCount.
CBucketBase* g_buckets[kBucketCount];
// Whether the thread's blocks come from the passing scope's buckets.
thread_local constinit bool t_passing = false;
std::atomic<bool> g_bucketsOn{false};
std::once_flag g_initOnce;

// Totals of heap blocks. Atomics keep the hot path free of the heap lock; peak is raised by CAS.
std::atomic<int64_t> g_totalUsed{0};
std::atomic<int64_t> g_peakUsed{0};
std::atomic<int32_t> g_blockCount{0};

// The first bucket pages are heap blocks; those made after them come from regions advised for
// 2 MiB pages (bucket_pages.h). The game's buckets stay under this (their pages span under 18 MiB
// at the title and in the first level), where the newest page of each bucket, written only near
// its top, would round up to whole large pages: 12-20 MiB more resident memory and nothing gained
// for a collector walking some tens of thousands of objects. Heaps of hundreds of megabytes are
// the ones whose walks wait on translation.
// Start-up advises the heap itself for large pages (platform/heap_reuse.h), so a bucket's first
// page, which holds all a class's elements where the program uses few (the 512-byte class's is
// 2 MiB, a quarter of it used at the title), is kept in small pages: its part never handed out
// then stays out of memory (the title's peak resident size 165.0 MB against 167.4). Its later
// pages stay in the heap's large pages: once a class has filled a page it likely fills the next,
// and a megabyte in small pages takes this machine ten times as long to fault in as in large ones
// (every page of the first 32 MiB in small pages held 164.7 MB at the title, but took 2,500 faults
// and 6 ms of processor time more to get there).
// Heap blocks, not a region of their own: cut from the holes that the start-up's passing blocks
// leave, they keep the heap from holding those holes resident (in a region the title held 1-6 MB
// more than so).
constexpr int64_t kSmallPageBucketBytes = int64_t{32} << 20;
std::atomic<int64_t> g_bucketPageBytes{0};  // bytes of every bucket page made

// Per-thread caches in front of the buckets: a thread takes elements from a bucket and gives them
// back in batches, so steady allocation on several threads does not fight over the bucket locks.
// Cached elements count as used by their bucket until they go back.
// By class index.
constexpr int32_t kClassBatch[kClassCount] = {128, 128, 128, 128, 64, 64, 64, 2, 64, 64, 64};
inline int32_t CacheBatch(int index) { return kClassBatch[index % kClassCount]; }

struct ThreadCache {
  void* head[kBucketCount] = {};
  int32_t count[kBucketCount] = {};
  ~ThreadCache() {
    for (int i = 0; i < kBucketCount; ++i) {
      if (count[i] == 0) continue;
      void* tail = head[i];
      while (*static_cast<void**>(tail) != nullptr) tail = *static_cast<void**>(tail);
      g_buckets[i]->ReturnElements(head[i], tail, count[i]);
      head[i] = nullptr;
      count[i] = 0;
    }
  }
};
thread_local ThreadCache t_cache;

inline int IndexOfBucket(const CBucketBase* bucket) {
  int index = 0;
  while (index < kBucketCount - 1 && g_buckets[index] != bucket) ++index;
  return index;
}

void* CachedAlloc(int index, bool zero) {
  ThreadCache& cache = t_cache;
  void* element = cache.head[index];
  if (element == nullptr) {
    const int32_t n = g_buckets[index]->TakeElements(CacheBatch(index), &element);
    if (n == 0) return nullptr;
    cache.count[index] = n;
  }
  cache.head[index] = *static_cast<void**>(element);
  --cache.count[index];
  if (zero) std::memset(element, 0, static_cast<size_t>(g_buckets[index]->ElementSize()));
  return element;
}

void CachedFree(int index, void* element) {
  ThreadCache& cache = t_cache;
  *static_cast<void**>(element) = cache.head[index];
  cache.head[index] = element;
  const int32_t batch = CacheBatch(index);
  if (++cache.count[index] < 2 * batch) return;
  // Give the most recently freed batch back, keeping the rest warm.
  void* first = cache.head[index];
  void* last = first;
  for (int32_t i = 1; i < batch; ++i) last = *static_cast<void**>(last);
  cache.head[index] = *static_cast<void**>(last);
  *static_cast<void**>(last) = nullptr;
  cache.count[index] -= batch;
  g_buckets[index]->ReturnElements(first, last, batch);
}

// Page registry: sorted {start, last byte} pairs. Pages are never returned, so the registry only
// grows: writers (under the registry lock) publish a new sorted snapshot, readers load the current
// one without locking. Old snapshots are kept in a chain so readers still using one stay valid.
struct RegistrySnapshot {
  RegistrySnapshot* older;
  int32_t count;     // pairs
  int32_t capacity;  // pairs
  uintptr_t addresses[1];  // 2 * capacity, sorted
};
std::mutex g_registryLock;
std::atomic<RegistrySnapshot*> g_registry{nullptr};

inline int BucketIndex(size_t size) {
  if (size <= 8) return 0;
  if (size - 129 < 48) return 9;
  if (size - 129 < 64) return 8;
  if (size - 193 < 24) return 10;
  if (size <= 512) return static_cast<int>(std::bit_width(size - 1)) - 3;
  if (size == 16384) return 7;
  return -1;
}

RegistrySnapshot* NewSnapshot(int32_t capacity) {
  const size_t bytes = sizeof(RegistrySnapshot) + sizeof(uintptr_t) * (2 * static_cast<size_t>(capacity) - 1);
  auto* s = static_cast<RegistrySnapshot*>(std::calloc(1, bytes));
  if (s == nullptr) {
    std::fputs("memory manager: page registry allocation failed\n", stderr);
    std::abort();
  }
  s->capacity = capacity;
  return s;
}

// The bucket whose page holds p, with the page's first (and, when asked, last) byte; null when p
// is in no page.
CBucketBase* FindBucket(const void* p, const uint8_t** pageStart, uintptr_t* pageLast = nullptr) {
  const RegistrySnapshot* s = g_registry.load(std::memory_order_acquire);
  if (s == nullptr || s->count == 0) return nullptr;
  const uintptr_t u = reinterpret_cast<uintptr_t>(p);
  const uintptr_t* begin = s->addresses;
  const uintptr_t* end = begin + 2 * s->count;
  const uintptr_t* it = std::lower_bound(begin, end, u);
  const ptrdiff_t pos = it - begin;
  if (it == end || (pos & 1) == 0) return nullptr;
  const uint8_t* page = reinterpret_cast<const uint8_t*>(begin[pos - 1]);
  if (pageStart != nullptr) *pageStart = page;
  if (pageLast != nullptr) *pageLast = begin[pos];
  return *reinterpret_cast<CBucketBase* const*>(page + 8);
}

inline const HeapHeader* HeaderOf(const void* block) {
  return reinterpret_cast<const HeapHeader*>(static_cast<const uint8_t*>(block) - kHeaderSize);
}
inline bool HasHeader(const void* block) {
  const HeapHeader* h = HeaderOf(block);
  return h->magicA == kMagicA && h->magicB == kMagicB;
}
// The underlying block of an aligned pointer, or null when p carries no aligned marker.
inline void* AlignedUnderlying(const void* p) {
  const uint32_t* w = static_cast<const uint32_t*>(p);
  if ((w[-1] & 0x80000000u) == 0 || w[-2] != kAlignedMarker) return nullptr;
  return const_cast<uint8_t*>(static_cast<const uint8_t*>(p) - (w[-1] & 0x7fffffffu));
}

void RaisePeak(int64_t used) {
  int64_t peak = g_peakUsed.load(std::memory_order_relaxed);
  while (used > peak && !g_peakUsed.compare_exchange_weak(peak, used, std::memory_order_relaxed)) {
  }
}

// A block of `size` bytes joins the used figure and the block count.
void CountBlockMade(size_t size) {
  const int64_t used = g_totalUsed.fetch_add(static_cast<int64_t>(size), std::memory_order_relaxed) +
                       static_cast<int64_t>(size);
  RaisePeak(used);
  g_blockCount.fetch_add(1, std::memory_order_relaxed);
}

void* HeapAlloc(size_t size, bool zero) {
  if (size > SIZE_MAX - kHeaderSize) return nullptr;
  void* raw = zero ? std::calloc(1, size + kHeaderSize) : std::malloc(size + kHeaderSize);
  if (raw == nullptr) return nullptr;
  auto* h = static_cast<HeapHeader*>(raw);
  h->zero0 = 0;
  h->size = static_cast<uint32_t>(size);
  h->magicA = kMagicA;
  h->magicB = kMagicB;
  h->zero1 = 0;
  h->zero2 = 0;
  h->unused = 0;
  CountBlockMade(size);
  return static_cast<uint8_t*>(raw) + kHeaderSize;
}

void HeapFree(void* block) {
  if (HasHeader(block)) {
    HeapHeader* h = reinterpret_cast<HeapHeader*>(static_cast<uint8_t*>(block) - kHeaderSize);
    g_totalUsed.fetch_sub(static_cast<int64_t>(h->size), std::memory_order_relaxed);
    g_blockCount.fetch_sub(1, std::memory_order_relaxed);
    h->magicA = 0;  // a second free of the same block no longer looks like ours
    h->magicB = 0;
    std::free(h);
    return;
  }
  // Not ours: the runtime heap gets it unchanged.
  std::free(block);
}

// The bucket pages a thread freed into lately, one per 256 KiB stretch of addresses: a free of
// a string, a value cell or a member table otherwise searches the registry, calls the bucket for
// its size and divides for the element's start. Pages are never returned and never change bucket,
// so a remembered page stays right for the life of the process. In a power-of-two class a page's
// first element is aligned to its size, so an element's start is its address rounded down (or the
// first element, for an address inside the page's header); the 176- and 192-byte classes divide.
struct PageHit {
  // The addresses the page's bucket answers for, first and last; the empty hit covers only the
  // last address, which no block has.
  uintptr_t start = UINTPTR_MAX;
  uintptr_t last = UINTPTR_MAX;
  uintptr_t first = 0;  // the page's first element
  uintptr_t elementMask = 0;  // 0: the element size is not a power of two
  uintptr_t elementSize = 0;
  int32_t index = 0;
};
constexpr int kPageHitShift = 18;
constexpr int kPageHits = 8;
thread_local constinit PageHit t_pageHits[kPageHits];

inline PageHit& PageHitOf(uintptr_t u) { return t_pageHits[(u >> kPageHitShift) & (kPageHits - 1)]; }

[[gnu::noinline]] bool FreeIntoSearchedPage(void* block, PageHit& hit) {
  const uint8_t* page = nullptr;
  uintptr_t last = 0;
  CBucketBase* bucket = FindBucket(block, &page, &last);
  if (bucket == nullptr) return false;
  const int32_t size = bucket->ElementSize();
  // The registry answers for the addresses after the page's first byte (its link to the next page).
  hit.start = reinterpret_cast<uintptr_t>(page) + 1;
  hit.last = last;
  hit.first = reinterpret_cast<uintptr_t>(bucket->ElementStart(const_cast<uint8_t*>(page), page));
  hit.elementMask = std::has_single_bit(static_cast<uint32_t>(size)) ? ~static_cast<uintptr_t>(size - 1) : 0;
  hit.elementSize = static_cast<uintptr_t>(size);
  hit.index = IndexOfBucket(bucket);
  CachedFree(hit.index, bucket->ElementStart(block, page));
  return true;
}

void FreeUnlocked(void* block) {
  if (g_bucketsOn.load(std::memory_order_acquire)) {
    const uintptr_t u = reinterpret_cast<uintptr_t>(block);
    PageHit& hit = PageHitOf(u);
    if (u - hit.start <= hit.last - hit.start) {
      uintptr_t at = hit.first;
      if (u > at) at = hit.elementMask != 0 ? u & hit.elementMask : at + (u - at) / hit.elementSize * hit.elementSize;
      CachedFree(hit.index, reinterpret_cast<void*>(at));
      return;
    }
    if (FreeIntoSearchedPage(block, hit)) return;
  }
  if (void* underlying = AlignedUnderlying(block)) {
    FreeUnlocked(underlying);
    return;
  }
  HeapFree(block);
}

void PrintUsageLines(const MemoryUsage& u) {
  const double mb = 1048576.0;
  if (u.used != 0)
    Value_MainConsolePrintf("Total memory used = %lld (0x%08llx) bytes %.2fMB\n", static_cast<long long>(u.used),
                           static_cast<unsigned long long>(u.used), u.used / mb);
  if (u.free != 0)
    Value_MainConsolePrintf("Free memory = %lld (0x%08llx) bytes %.2fMB\n", static_cast<long long>(u.free),
                           static_cast<unsigned long long>(u.free), u.free / mb);
  if (u.peak != 0)
    Value_MainConsolePrintf("Peak memory used = %lld (0x%08llx) bytes %.2fMB\n", static_cast<long long>(u.peak),
                           static_cast<unsigned long long>(u.peak), u.peak / mb);
}

std::recursive_mutex& ManagerMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

}  // namespace

void Value_MemoryManagerRegisterPage(uint8_t* start, uint8_t* last) {
  std::lock_guard<std::mutex> guard(g_registryLock);
  RegistrySnapshot* old = g_registry.load(std::memory_order_relaxed);
  const int32_t count = old == nullptr ? 0 : old->count;
  int32_t capacity = old == nullptr ? 16 : old->capacity;
  if (count + 1 >= capacity) capacity = capacity * 3 / 2;
  RegistrySnapshot* s = NewSnapshot(capacity);
  const uintptr_t a = reinterpret_cast<uintptr_t>(start);
  const uintptr_t b = reinterpret_cast<uintptr_t>(last);
  int32_t j = 0;
  bool placed = false;
  for (int32_t i = 0; i < count; ++i) {
    if (!placed && old->addresses[2 * i] > a) {
      s->addresses[2 * j] = a;
      s->addresses[2 * j + 1] = b;
      ++j;
      placed = true;
    }
    s->addresses[2 * j] = old->addresses[2 * i];
    s->addresses[2 * j + 1] = old->addresses[2 * i + 1];
    ++j;
  }
  if (!placed) {
    s->addresses[2 * j] = a;
    s->addresses[2 * j + 1] = b;
  }
  s->count = count + 1;
  s->older = old;
  g_registry.store(s, std::memory_order_release);
}

uint8_t* Value_MemoryManagerAllocBucketPage(size_t bytes, bool first) {
  const int64_t madeBefore = g_bucketPageBytes.fetch_add(static_cast<int64_t>(bytes), std::memory_order_relaxed);
  uint8_t* page = madeBefore >= kSmallPageBucketBytes ? Value_TakeBucketPage(bytes) : nullptr;
  // A heap block: one of the first pages, or no region to be had (a tight address-space limit);
  // its elements work the same. A bucket's first page there is kept in small pages.
  if (page == nullptr) {
    page = static_cast<uint8_t*>(HeapAlloc(bytes, false));
    if (page != nullptr && first) host::KeepHeapBlockInSmallPages(page, bytes);
    return page;
  }
  // Counted as a heap block, so used memory still covers the pooled bytes that BucketBytes
  // takes off it.
  CountBlockMade(bytes);
  return page;
}

MemoryTotals Value_MemoryManagerTotals() {
  return {g_totalUsed.load(), g_peakUsed.load(), g_blockCount.load()};
}

bool Value_MemoryManagerBucketsOn() { return g_bucketsOn.load(); }

int64_t Value_MemoryManagerGiveBackFreeMemory() {
  // Below this a bucket's free elements are the churn of the frames between collections.
  constexpr int64_t kLeastHeldFree = int64_t{256} << 10;
  if (!g_bucketsOn.load(std::memory_order_acquire)) return 0;
  int64_t bytes = 0;
  for (CBucketBase* bucket : g_buckets)
    if (bucket->HeldFreeBytes() >= kLeastHeldFree) bytes += bucket->GiveBackFreeMemory();
  return bytes;
}

bool Value_MemorySetPassing(bool passing) {
  const bool was = t_passing;
  t_passing = passing;
  return was;
}

int32_t Value_MemoryManagerBucketElementSize(const void* p) {
  if (!g_bucketsOn.load(std::memory_order_acquire)) return 0;
  CBucketBase* bucket = FindBucket(p, nullptr);
  return bucket == nullptr ? 0 : bucket->ElementSize();
}

size_t Value_MemoryManagerBlockSize(const void* p) {
  if (p == nullptr) return 0;
  if (const int32_t element = Value_MemoryManagerBucketElementSize(p)) return static_cast<size_t>(element);
  return HasHeader(p) ? HeaderOf(p)->size : 0;
}

void MemoryManagerMutex_Lock() { ManagerMutex().lock(); }
void MemoryManagerMutex_Unlock() { ManagerMutex().unlock(); }

}  // namespace bw

void MemoryManager::Init() {
  using bw::NewSnapshot;
  using bw::g_buckets;
  using bw::g_bucketsOn;
  using bw::g_initOnce;
  using bw::g_registry;
  using bw::g_registryLock;
  using bw::kHeapArenas;
  std::call_once(g_initOnce, [] {
    mallopt(M_ARENA_MAX, kHeapArenas);
    for (int i = 0; i < bw::kBucketCount; ++i) g_buckets[i] = bw::NewBucketOfClass(i % bw::kClassCount);
    {
      std::lock_guard<std::mutex> guard(g_registryLock);
      g_registry.store(NewSnapshot(16), std::memory_order_release);
    }
    g_bucketsOn.store(true, std::memory_order_release);
  });
}

void* MemoryManager::BucketAlloc(size_t size, bool zero) {
  using bw::BucketIndex;
  using bw::CachedAlloc;
  using bw::g_bucketsOn;
  if (!g_bucketsOn.load(std::memory_order_acquire)) return nullptr;
  const int index = BucketIndex(size);
  if (index < 0) return nullptr;
  return CachedAlloc(bw::t_passing ? index + bw::kClassCount : index, zero);
}

void* MemoryManager::AllocBlock(size_t size, bool zero) {
  if (void* p = BucketAlloc(size, zero)) return p;
  return bw::HeapAlloc(size, zero);
}

void* MemoryManager::Alloc(size_t size, const char* /*file*/, int /*line*/, bool zero) {
  if (size == 0) return nullptr;
  if (void* p = AllocBlock(size, zero)) return p;
  MemoryUsage usage;
  bw::Memory_GetUsage(&usage);
  bw::PrintUsageLines(usage);
  char message[bw::RUNTIME_ERROR_MESSAGE_SIZE];
  std::snprintf(message, sizeof message, "Memory allocation failed: Attempting to allocate %llu bytes\n",
                static_cast<unsigned long long>(size));
  bw::Runtime_ReportErrorText(message);
  return nullptr;
}

void* MemoryManager::AllocAligned(size_t size, size_t alignment, const char* file, int line) {
  if (size == 0) return nullptr;
  if (alignment <= 1) return Alloc(size, file, line, false);
  if (size > SIZE_MAX - alignment) return nullptr;
  uint8_t* raw = static_cast<uint8_t*>(AllocBlock(size + alignment - 1, false));
  if (raw == nullptr) return Alloc(size + alignment - 1, file, line, false);
  const uintptr_t u = reinterpret_cast<uintptr_t>(raw);
  const uintptr_t aligned = (u + alignment - 1) & ~static_cast<uintptr_t>(alignment - 1);
  if (aligned != u) {
    // Every block is at least 8-aligned (heap blocks 16), so a moved pointer has room for the
    // 8-byte marker inside the block.
    uint32_t* w = reinterpret_cast<uint32_t*>(aligned);
    w[-2] = bw::kAlignedMarker;
    w[-1] = static_cast<uint32_t>(aligned - u) + 0x80000000u;
  }
  return reinterpret_cast<void*>(aligned);
}

// Frees need no lock of their own: the bucket locks and the heap guard everything a free touches.
// (A lock per block address would only serialise two frees of the same block, which is a double
// free whatever the locking, and it made every free contend across threads.)
void MemoryManager::Free(void* block, bool /*lockHeld*/) {
  if (block == nullptr) return;
  bw::FreeUnlocked(block);
}

void* MemoryManager::Realloc(void* block, size_t size, const char* file, int line) {
  using bw::AlignedUnderlying;
  using bw::HasHeader;
  using bw::HeaderOf;
  if (block == nullptr) return Alloc(size, file, line, true);
  size_t oldSize = 0;
  const int32_t element = bw::Value_MemoryManagerBucketElementSize(block);
  if (element != 0) {
    oldSize = static_cast<size_t>(element);
  } else if (HasHeader(block)) {
    oldSize = HeaderOf(block)->size;
  } else if (void* underlying = AlignedUnderlying(block);
             underlying != nullptr && (bw::Value_MemoryManagerBucketElementSize(underlying) != 0 ||
                                       HasHeader(underlying))) {
    // The bytes from the aligned pointer to the end of the underlying block.
    const int32_t e = bw::Value_MemoryManagerBucketElementSize(underlying);
    const size_t whole = e != 0 ? static_cast<size_t>(e) : HeaderOf(underlying)->size;
    oldSize = whole - static_cast<size_t>(static_cast<uint8_t*>(block) - static_cast<uint8_t*>(underlying));
  } else {
    bw::ErrorConsole_Printf("Why are we reallocing a block that we didn't alloc?!\n");
    std::abort();
  }
  if (size == oldSize) return block;
  if (size == 0) {
    Free(block, true);
    return nullptr;
  }
  // Only what is not copied over needs clearing, up to the end of a pool element (a later
  // Realloc copies a whole element).
  void* fresh = Alloc(size, file, line, false);
  if (fresh == nullptr) return nullptr;
  const size_t kept = std::min(size, oldSize);
  std::memcpy(fresh, block, kept);
  const int32_t freshElement = bw::Value_MemoryManagerBucketElementSize(fresh);
  const size_t end = freshElement != 0 ? static_cast<size_t>(freshElement) : size;
  if (end > kept) std::memset(static_cast<uint8_t*>(fresh) + kept, 0, end - kept);
  Free(block, true);
  return fresh;
}

void* MemoryManager::ReallocInto(void** variable, size_t size, const char* file, int line) {
  *variable = Realloc(*variable, size, file, line);
  return *variable;
}

bool MemoryManager::IsOwnBlock(const void* p) {
  using bw::AlignedUnderlying;
  using bw::HasHeader;
  if (p == nullptr) return false;
  if (bw::Value_MemoryManagerBucketElementSize(p) != 0) return false;
  if (HasHeader(p)) return true;
  const void* underlying = AlignedUnderlying(p);
  return underlying != nullptr && HasHeader(underlying);
}

int64_t MemoryManager::BucketBytes() {
  using bw::g_buckets;
  using bw::g_bucketsOn;
  if (!g_bucketsOn.load(std::memory_order_acquire)) return 0;
  int64_t total = 0;
  for (CBucketBase* b : g_buckets) total += static_cast<int64_t>(b->FreeCount()) * b->ElementSize();
  return total;
}

void bw::Memory_GetUsage(MemoryUsage* usage) {
  const bw::MemoryTotals t = bw::Value_MemoryManagerTotals();
  const int64_t pooled = MemoryManager::BucketBytes();
  usage->used = t.used - pooled;
  usage->free = pooled;
  usage->peak = t.peak;
}

int MemoryManager::ReportStats(StatsCallback callback, void* user, bool quiet) {
  MemoryUsage u;
  bw::Memory_GetUsage(&u);
  int result = 0;
  if (callback != nullptr) {
    if (u.used != 0) result = callback(user, "totalUsed", u.used);
    if (u.free != 0) result = callback(user, "free", u.free);
    if (u.peak != 0) result = callback(user, "peakUsage", u.peak);
  }
  if (quiet) return result;
  bw::PrintUsageLines(u);
  return result;
}

void* bw::Value_MemoryHookCalloc(size_t count, size_t size) {
  if (size != 0 && count > SIZE_MAX / size) return nullptr;
  return MemoryManager::Alloc(count * size, __FILE__, __LINE__, true);
}
void* bw::Value_MemoryHookMalloc(size_t size) { return MemoryManager::Alloc(size, __FILE__, __LINE__, false); }
void* bw::Value_MemoryHookRealloc(void* block, size_t size) {
  return MemoryManager::Realloc(block, size, __FILE__, __LINE__);
}
char* bw::Value_MemoryHookStrdup(const char* text) {
  if (text == nullptr) return nullptr;
  const size_t n = std::strlen(text) + 1;
  char* copy = static_cast<char*>(MemoryManager::Alloc(n, __FILE__, __LINE__, false));
  if (copy != nullptr) std::memcpy(copy, text, n);
  return copy;
}

void bw::TextBuffer_Grow(HeapTextBuffer* buffer, int32_t extra) {
  int64_t capacity = static_cast<int64_t>(buffer->capacity == 0 ? extra : buffer->capacity) * 3 / 2;
  const int64_t needed = static_cast<int64_t>(buffer->length) + extra;
  if (capacity < needed) capacity = needed * 3 / 2;
  if (capacity > INT32_MAX) capacity = INT32_MAX;
  char* fresh = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
  if (fresh == nullptr) return;
  if (buffer->data != nullptr) {
    std::memcpy(fresh, buffer->data, static_cast<size_t>(buffer->length));
    std::free(buffer->data);
  }
  buffer->data = fresh;
  buffer->capacity = static_cast<int32_t>(capacity);
}

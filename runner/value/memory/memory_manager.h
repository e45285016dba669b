#pragma once
// MemoryManager: the one allocator of the runner.
//
// Every request names its size, the source file and line of the caller (identifying it; not
// stored) and whether the block must be zero-filled. After MemoryManager::Init, requests of 1-512
// bytes and of exactly 16,384 bytes come from eleven fixed-size bucket allocators (constant-time
// free lists over large pages that are never returned; past the first 32 MiB of them, cut from
// regions advised for 2 MiB pages: bucket_pages.h); everything else is a heap block: a 32-byte
// header {0, size, 0xDEADC0DE, 0xBAADB00B, 0} in front of the caller's bytes. Totals count the
// requested sizes of live heap blocks; pooled bucket memory is reported by BucketBytes.
//
// Every entry point is thread-safe: the collector thread, job workers and audio threads allocate
// and free too. Allocation failure is reported as a runtime error, never thrown by the allocator.

#include <cstddef>
#include <cstdint>

#include "runner/value/memory/setting_scope.h"

class MemoryManager {
 public:
  // Null for size 0 (and after a reported failure).
  static void* Alloc(size_t size, const char* file, int line, bool zero);
  // Aligned to the power-of-two `alignment`, not zero-filled; null for size 0.
  static void* AllocAligned(size_t size, size_t alignment, const char* file, int line);
  // Null is ignored. lockHeld is accepted for callers that pass it; frees take no per-block lock.
  static void Free(void* block, bool lockHeld = false);
  // Null block allocates; size 0 frees and gives null; a grown block keeps its bytes and the new
  // part reads zero.
  static void* Realloc(void* block, size_t size, const char* file, int line);
  // Realloc storing the result back into the variable.
  static void* ReallocInto(void** variable, size_t size, const char* file, int line);
  // True for a heap block of this manager (directly, or through an aligned-block marker).
  static bool IsOwnBlock(const void* p);
  // With a callback: (user, "totalUsed"/"free"/"peakUsage", value) for the non-zero values, in
  // that order, returning the last result; quiet returns it, else the lines go to the main console.
  using StatsCallback = int (*)(void* user, const char* name, int64_t value);
  static int ReportStats(StatsCallback callback, void* user, bool quiet);
  // Free bucket elements in bytes.
  static int64_t BucketBytes();
  // Switches bucket use on (once).
  static void Init();

  // The two steps of Alloc, exposed for AllocAligned and the tests.
  static void* AllocBlock(size_t size, bool zero);
  static void* BucketAlloc(size_t size, bool zero);
};

// Usage as the debugger's memory view and the stats lines read it.
struct MemoryUsage {
  int64_t used;  // live heap-block bytes minus free bucket bytes
  int64_t free;  // free bucket bytes
  int64_t peak;
};
namespace bw {
void Memory_GetUsage(MemoryUsage* usage);

// Library allocation hooks (for the libraries linked into the runner).
void* Value_MemoryHookCalloc(size_t count, size_t size);
void* Value_MemoryHookMalloc(size_t size);
void* Value_MemoryHookRealloc(void* block, size_t size);
char* Value_MemoryHookStrdup(const char* text);
}  // namespace bw

// Runtime-heap text buffers of the debugger's text output.
struct HeapTextBuffer {
  char* data;
  int32_t capacity;
  int32_t length;
};
namespace bw {
void TextBuffer_Grow(HeapTextBuffer* buffer, int32_t extra);

// Accounting of the manager, for tests and the stats lines.
struct MemoryTotals {
  int64_t used;        // requested bytes of live heap blocks
  int64_t peak;
  int32_t blockCount;  // live heap blocks
};
MemoryTotals Value_MemoryManagerTotals();
// True after Init.
bool Value_MemoryManagerBucketsOn();
// Gives back to the system the memory of whole memory pages that only free bucket elements lie in,
// in each bucket that holds at least 256 KiB free (a collection after a room change frees that
// much at once, which the buckets would otherwise hold resident until they are used again).
// Returns the bytes given back.
int64_t Value_MemoryManagerGiveBackFreeMemory();
// Sets whether the calling thread's bucket blocks come from each class's passing bucket, for
// values that are mostly dropped soon after they are made; returns the setting before. Made among
// lasting ones, each such value leaves a hole between two live ones once collected, and no memory
// page holds only free elements to give back; kept apart, their pages empty out together. A block
// goes back to the bucket it came from, whichever setting its free is made under.
bool Value_MemorySetPassing(bool passing);
// The passing setting for the scope's life.
using MemoryPassingScope = SettingScope<&Value_MemorySetPassing>;
// The element size of the bucket holding p, or 0 when p is not a bucket element.
int32_t Value_MemoryManagerBucketElementSize(const void* p);
// The bytes a block of BW_ALLOC / BW_REALLOC may hold without moving: its bucket element's size,
// or a heap block's requested size; 0 for null and for aligned blocks.
size_t Value_MemoryManagerBlockSize(const void* p);

// The recursive lock named "MemoryManagerMutex" (made on first use).
void MemoryManagerMutex_Lock();
void MemoryManagerMutex_Unlock();

}  // namespace bw

// Every allocation names its caller.
#define BW_ALLOC(size) MemoryManager::Alloc((size), __FILE__, __LINE__, false)
#define BW_ALLOC_ZERO(size) MemoryManager::Alloc((size), __FILE__, __LINE__, true)
#define BW_REALLOC(block, size) MemoryManager::Realloc((block), (size), __FILE__, __LINE__)
#define BW_FREE(block) MemoryManager::Free((block))

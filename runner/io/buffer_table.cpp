/*
 * Maps small integer indices to buffer objects through one growable array, and creates, finds,
 * writes and deletes buffers by index. Creation has three steps: an index is reserved under the
 * allocation lock, the buffer is built with the lock released, and the pointer is then stored
 * under the lock again. Until that last step a lookup of the index gives null. Lookups hand out
 * plain pointers after letting go of the lock, so a pointer is good only until its index is freed.
 */
#include "runner/value/memory/handle_type.h"
#include "runner/io/buffer_table.h"

#include <cstdlib>
#include <cstring>

#include "runner/io/buffer.h"
#include "runner/io/mutex.h"
#include "runner/value/memory/runtime_error.h"

// The table's own functions do not take this mutex; they lock through AllocLock.
Mutex* g_pBufferMutex = nullptr;

namespace bw {
namespace {

// Growing can move this array, so an entry must be reached under the allocation lock whenever
// another thread might be creating a buffer.
IBuffer** g_bufferTableEntries = nullptr;
int32_t g_capacity = 0;
Mutex* g_allocLock = nullptr;

// Marks an index taken while its buffer is being made.
IBuffer* const kReserved = reinterpret_cast<IBuffer*>(static_cast<uintptr_t>(1));

constexpr int32_t kFirstCapacity = 32;

Mutex* AllocLock() {
  // Made on first use: runner code may make a buffer before the built-ins are registered.
  static Mutex* lock = new Mutex("Buffer_Alloc");
  if (g_allocLock == nullptr) g_allocLock = lock;
  return g_allocLock;
}

// The reserved mark is not null but must never be dereferenced or deleted, so a plain null test is
// not enough.
inline bool Live(IBuffer* b) { return b != nullptr && b != kReserved; }

// Storing null gives a reserved index back.
void Place(int32_t index, IBuffer* buffer) {
  MutexHold hold(AllocLock());
  g_bufferTableEntries[index] = buffer;
}

}  // namespace
}  // namespace bw

// Returns the lowest free index, already marked reserved. The caller must follow with Place, or
// the index stays taken.
int32_t bw::Buffer_AllocIndex() {
  bw::MutexHold hold(bw::AllocLock());
  for (int32_t i = 0; i < bw::g_capacity; ++i) {
    if (bw::g_bufferTableEntries[i] == nullptr) {
      bw::g_bufferTableEntries[i] = bw::kReserved;
      return i;
    }
  }
  const int32_t old = bw::g_capacity;
  // Capacity goes 32, 64, 128. A full table of 32 grows to 64 and hands out index 32.
  const int32_t grown = old == 0 ? bw::kFirstCapacity : old * 2;
  auto** entries = static_cast<IBuffer**>(std::realloc(bw::g_bufferTableEntries, sizeof(IBuffer*) * grown));
  // The old array and capacity are still in force after a failed realloc, so existing buffers are
  // unaffected.
  if (entries == nullptr) return -1;
  // realloc leaves the added part unset, and only null entries count as free.
  std::memset(entries + old, 0, sizeof(IBuffer*) * (grown - old));
  bw::g_bufferTableEntries = entries;
  bw::g_capacity = grown;
  bw::g_bufferTableEntries[old] = bw::kReserved;
  return old;
}

int32_t bw::Buffer_Create(int32_t size, int32_t kind, int32_t alignment) {
  const int32_t index = Buffer_AllocIndex();
  if (index < 0) return index;
  IBuffer* buffer = nullptr;
  if (kind == buffer_fast)
    buffer = new Buffer_Fast(size, kind, alignment);
  else if (kind >= buffer_fixed && kind <= buffer_vbuffer)
    buffer = new Buffer_Standard(size, kind, alignment);
  // Done before the error report, so an unknown kind has already released its reservation if the
  // report does not return. The index is still returned, but looking it up gives null.
  bw::Place(index, buffer);
  if (buffer == nullptr)
    Runtime_ReportError(
        "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, "
        "buffer_fast, buffer_vbuffer");
  return index;
}

int32_t bw::Buffer_CreateFromMemory(uint8_t* bytes, int32_t size, bool ownsBytes, int32_t kind,
                                      int32_t alignment) {
  IBuffer* buffer;
  // ownsBytes is not consulted for this kind: the bytes are copied and the block stays with the
  // caller.
  if (kind == buffer_fast) {
    buffer = new Buffer_Fast(size, kind, alignment);
    buffer->WriteBytes(buffer_u8, bytes, size);
  } else {
    buffer = new Buffer_Standard(bytes, size, kind, alignment, ownsBytes);
  }
  buffer->m_UsedSize = buffer->m_Size;
  return bw::Io_BufferAddToTable(buffer);
}

IBuffer* bw::Buffer_Get(int32_t index) {
  bw::MutexHold hold(bw::AllocLock());
  if (index < 0 || index >= bw::g_capacity) return nullptr;
  IBuffer* b = bw::g_bufferTableEntries[index];
  return bw::Live(b) ? b : nullptr;
}

// Deletes without looking at m_UserCount; Io_BufferDeleteUnlessInUse is the variant that respects
// it.
void bw::Buffer_Free(int32_t index) {
  bw::MutexHold hold(bw::AllocLock());
  if (index < 0 || index >= bw::g_capacity || !bw::Live(bw::g_bufferTableEntries[index])) return;
  delete bw::g_bufferTableEntries[index];
  bw::g_bufferTableEntries[index] = nullptr;
}

int32_t bw::Buffer_Write(int32_t index, int32_t type, const RValue& value) {
  IBuffer* b = Buffer_Get(index);
  if (b == nullptr) {
    Runtime_ReportError("Illegal Buffer Index %d", index);
    return -1;
  }
  return b->Write(type, value);
}

int32_t bw::Buffer_WriteBytes(int32_t index, const void* bytes, int32_t count) {
  IBuffer* b = Buffer_Get(index);
  if (b == nullptr) {
    Runtime_ReportError("Illegal Buffer Index %d", index);
    return -1;
  }
  return b->WriteBytes(buffer_u8, bytes, count);
}

// With no buffers the highest index is -1. Either out pointer may be null.
int32_t bw::Buffer_CountUsed(int32_t* highestUsed, int32_t* capacity) {
  bw::MutexHold hold(bw::AllocLock());
  int32_t count = 0;
  int32_t highest = -1;
  for (int32_t i = 0; i < bw::g_capacity; ++i) {
    if (bw::Live(bw::g_bufferTableEntries[i])) {
      ++count;
      highest = i;
    }
  }
  if (highestUsed) *highestUsed = highest;
  if (capacity) *capacity = bw::g_capacity;
  return count;
}

// Entries become null but the array and its capacity stay, so new buffers can be added afterwards.
void bw::Buffer_DeleteAll() {
  for (int32_t i = 0; i < bw::g_capacity; ++i) {
    if (bw::Live(bw::g_bufferTableEntries[i])) delete bw::g_bufferTableEntries[i];
    bw::g_bufferTableEntries[i] = nullptr;
  }
}

namespace bw {

// Takes ownership in every case: if no index can be had, the buffer is deleted and -1 returned.
int32_t Io_BufferAddToTable(IBuffer* buffer) {
  const int32_t index = Buffer_AllocIndex();
  if (index < 0) {
    delete buffer;
    return -1;
  }
  Place(index, buffer);
  return index;
}

int32_t Io_BufferDeleteUnlessInUse(int32_t index) {
  MutexHold hold(AllocLock());
  if (index < 0 || index >= g_capacity || !Live(g_bufferTableEntries[index])) return 0;
  // Read under the same lock as the delete, so no other deletion through the table can come
  // between the two.
  const int32_t users = g_bufferTableEntries[index]->m_UserCount;
  if (users > 0) return users;
  delete g_bufferTableEntries[index];
  g_bufferTableEntries[index] = nullptr;
  return 0;
}

void Io_BufferMakeReference(RValue& out, int32_t index) {
  // The index passes through uint32_t so that a negative one cannot sign-extend over the handle
  // type in the upper half.
  out.i64 = static_cast<int64_t>((static_cast<uint64_t>(bw::kHandleBuffer) << 32) |
                                 static_cast<uint32_t>(index));
  out.flags = 0;
  out.kind = KIND_REF;
}

int32_t Io_BufferTableCapacity() { return g_capacity; }

}  // namespace bw

#pragma once
// The buffer table: scripts and the runner name buffers by small indices into one process-wide
// table. A free entry is null; while a buffer is being made its entry holds a reserved mark so
// no other creation takes the index. Indices are never renumbered; the lowest free index is
// reused first. Buffers are not collected: they live until deleted or until game end.
//
// Locks: "Buffer_Alloc" serialises taking and freeing indices (runner code on other threads
// makes and frees buffers); "g_pBufferMutex" is the frame lock the main loop holds around each
// frame's update and draw, which native extension code takes to reach buffers between frames.

#include <cstdint>

#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue.h"

class IBuffer;
class Mutex;

// Reference values of buffers carry this handle type in their upper 32 bits.

extern Mutex* g_pBufferMutex;

namespace bw {
int32_t Buffer_AllocIndex();
// A Buffer_Standard (kinds 0, 1, 2, 4) or Buffer_Fast (kind 3); another kind reports and leaves
// the entry empty. Returns the index.
int32_t Buffer_Create(int32_t size, int32_t kind, int32_t alignment);
// Kind 3 copies the bytes (position ends at the size); others keep them. Used size = size.
int32_t Buffer_CreateFromMemory(uint8_t* bytes, int32_t size, bool ownsBytes, int32_t kind,
                                  int32_t alignment);
IBuffer* Buffer_Get(int32_t index);
void Buffer_Free(int32_t index);
int32_t Buffer_Write(int32_t index, int32_t type, const RValue& value);
int32_t Buffer_WriteBytes(int32_t index, const void* bytes, int32_t count);
int32_t Buffer_CountUsed(int32_t* highestUsed, int32_t* capacity);
void Buffer_DeleteAll();

// Places an existing buffer at a new index (buffer_load, base64 decode, the vertex creators).
int32_t Io_BufferAddToTable(IBuffer* buffer);
// Under "Buffer_Alloc": destroys the buffer unless queued loads still use it; returns that
// user count (0 when destroyed or when the entry was empty).
int32_t Io_BufferDeleteUnlessInUse(int32_t index);
// A reference value for a buffer index.
void Io_BufferMakeReference(RValue& out, int32_t index);
// The table's capacity, for the handle readers' range test (whether an entry holds a buffer is
// each built-in's own check, through Buffer_Get).
int32_t Io_BufferTableCapacity();
}  // namespace bw

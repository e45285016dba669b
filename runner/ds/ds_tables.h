#pragma once
// The six container handle tables, the "DsMutex" lock, the nested destroy of marked values and the
// end-of-game teardown. A script holds a container as the index of its slot (usually inside a
// reference value of the kind's type code); freed slots are reused lowest first.

#include <cstdint>

#include "runner/value/heap/rvalue.h"

class CDS_List;
class CDS_Dictionary;
class CDS_Array2D;
class CDS_Stack;
class CDS_Queue;
class CDS_Priority;

// Handle type codes of the six kinds.
constexpr uint32_t DS_TYPE_LIST = 0x2000001u;
constexpr uint32_t DS_TYPE_MAP = 0x2000002u;
constexpr uint32_t DS_TYPE_GRID = 0x2000004u;
constexpr uint32_t DS_TYPE_QUEUE = 0x2000008u;
constexpr uint32_t DS_TYPE_STACK = 0x2000010u;
constexpr uint32_t DS_TYPE_PRIORITY = 0x2000020u;

template <class T>
struct DsHandleTable {
  T** slots = nullptr;
  int32_t count = 0;     // slots handed out so far; never decreases
  int32_t capacity = 0;  // slots allocated

  T* Get(int32_t index) const { return index >= 0 && index < count ? slots[index] : nullptr; }
  // The first free slot, or a new one (the table grows by 16 slots when full).
  int32_t AllocIndex();
  int32_t Usage(int32_t* highest, int32_t* length) const;
};

namespace bw {

DsHandleTable<CDS_List>& Ds_ListTable();
DsHandleTable<CDS_Dictionary>& Ds_MapTable();
DsHandleTable<CDS_Array2D>& Ds_GridTable();
DsHandleTable<CDS_Stack>& Ds_StackTable();
DsHandleTable<CDS_Queue>& Ds_QueueTable();
DsHandleTable<CDS_Priority>& Ds_PriorityTable();

// "DsMutex", recursive, made on first use (start-up uses it on the main thread first).
void Ds_MutexLock();
void Ds_MutexUnlock();
class DsLock {
 public:
  DsLock() { Ds_MutexLock(); }
  ~DsLock() { Ds_MutexUnlock(); }
  DsLock(const DsLock&) = delete;
  DsLock& operator=(const DsLock&) = delete;
};

// Destroys the map or list a marked value names, once: an index outside the table, a free slot, or
// a container already being destroyed or cleared is skipped.
void Ds_NestedDestroy(const RValue* v);

// Destroys a map or list by index (slot freed first, so a container marked inside itself ends);
// nothing for a bad index or a free slot.
void Ds_MapDestroyIndex(int32_t index);
void Ds_ListDestroyIndex(int32_t index);

// Destroys every container of every kind; the async_load map index becomes -1.
void Ds_FreeAll();
}  // namespace bw

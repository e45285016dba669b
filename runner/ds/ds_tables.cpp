// The container handle tables, "DsMutex", the nested destroy and the teardown (see ds_tables.h).
#include "runner/ds/ds_tables.h"

#include <cstdlib>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/io/mutex.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/rvalue_convert.h"

// Gives each container type a table that maps small integer handles to heap objects, and guards
// the tables with one mutex. A handle is a slot index; destroying the object empties the slot, and
// a later allocation reuses it. Maps and lists can own other maps and lists through marked values,
// so they are destroyed by index with the slot emptied first. Ds_FreeAll tears everything down in
// that way.
template <class T>
int32_t DsHandleTable<T>::AllocIndex() {
  for (int32_t i = 0; i < count; ++i) {
    if (slots[i] == nullptr) return i;
  }
  if (count >= capacity) {
    auto** grown = static_cast<T**>(std::realloc(slots, sizeof(T*) * static_cast<size_t>(count + 16)));
    if (grown == nullptr) std::abort();  // the table cannot hand out a slot: nothing can go on
    // realloc leaves the added slots unset, and both the search for a free slot and Usage rely on
    // null meaning free.
    for (int32_t i = count; i < count + 16; ++i) grown[i] = nullptr;
    slots = grown;
    capacity = count + 16;
  }
  return count++;
}

// For slots holding {A, null, B} this returns 2, with *highest 2 and *length 3. An empty table
// gives *highest -1. Either pointer may be null.
template <class T>
int32_t DsHandleTable<T>::Usage(int32_t* highest, int32_t* length) const {
  int32_t used = 0, top = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (slots[i] != nullptr) {
      ++used;
      top = i;
    }
  }
  if (highest != nullptr) *highest = top;
  if (length != nullptr) *length = count;
  return used;
}

// The member bodies are in this .cpp, so each container type needs its instantiation here or its
// users fail to link.
template struct DsHandleTable<CDS_List>;
template struct DsHandleTable<CDS_Dictionary>;
template struct DsHandleTable<CDS_Array2D>;
template struct DsHandleTable<CDS_Stack>;
template struct DsHandleTable<CDS_Queue>;
template struct DsHandleTable<CDS_Priority>;

namespace bw {
namespace {

DsHandleTable<CDS_List> g_lists;
DsHandleTable<CDS_Dictionary> g_maps;
DsHandleTable<CDS_Array2D> g_grids;
DsHandleTable<CDS_Stack> g_stacks;
DsHandleTable<CDS_Queue> g_queues;
DsHandleTable<CDS_Priority> g_priorities;

// Sweep stamps of the nested destroy: only grow.
int32_t g_stampCounter = 1;
int32_t g_mapSweepStamp = 1;
int32_t g_listSweepStamp = 1;

Mutex* DsMutex() {
  // Made on first use and not deleted, so it still works while static objects are being destroyed.
  static Mutex* m = new Mutex("DsMutex");
  return m;
}

template <class T>
void DestroyAll(DsHandleTable<T>& table) {
  for (int32_t i = 0; i < table.count; ++i) {
    T* c = table.slots[i];
    // Emptied before the delete, so the table does not show a half-destroyed object.
    table.slots[i] = nullptr;
    delete c;
  }
}

}  // namespace

DsHandleTable<CDS_List>& Ds_ListTable() { return g_lists; }
DsHandleTable<CDS_Dictionary>& Ds_MapTable() { return g_maps; }
DsHandleTable<CDS_Array2D>& Ds_GridTable() { return g_grids; }
DsHandleTable<CDS_Stack>& Ds_StackTable() { return g_stacks; }
DsHandleTable<CDS_Queue>& Ds_QueueTable() { return g_queues; }
DsHandleTable<CDS_Priority>& Ds_PriorityTable() { return g_priorities; }

void Ds_MutexLock() { DsMutex()->Lock(); }
void Ds_MutexUnlock() { DsMutex()->Unlock(); }

void Ds_NestedDestroy(const RValue* v) {
  RValue plain = *v;
  // Strips the ownership marks so that the conversion sees an ordinary number; the marks are read
  // from v afterwards.
  plain.kind &= KIND_MASK;
  const int32_t index = RValue_ToInt32(&plain);
  DsLock hold;
  if ((v->kind & DS_MARK_MAP) != 0) {
    CDS_Dictionary* m = g_maps.Get(index);
    // Skips a map that is gone, is being cleared or carries the latest stamp. On the first destroy
    // the counter goes from 1 to 2 and both stamps become 2, so meeting the same map again gives 2
    // >= 2 and returns.
    if (m == nullptr || m->clearing || m->deletionStamp >= g_mapSweepStamp) return;
    g_mapSweepStamp = m->deletionStamp = ++g_stampCounter;
    Ds_MapDestroyIndex(index);
  } else if ((v->kind & DS_MARK_LIST) != 0) {
    CDS_List* l = g_lists.Get(index);
    if (l == nullptr || l->clearing || l->deletionStamp >= g_listSweepStamp) return;
    g_listSweepStamp = l->deletionStamp = ++g_stampCounter;
    Ds_ListDestroyIndex(index);
  }
}

void Ds_MapDestroyIndex(int32_t index) {
  DsLock hold;
  CDS_Dictionary* m = g_maps.Get(index);
  if (m == nullptr) return;
  // The slot is free before the map's own marked values are destroyed, so a cycle ends here.
  g_maps.slots[index] = nullptr;
  delete m;
}

void Ds_ListDestroyIndex(int32_t index) {
  DsLock hold;
  CDS_List* l = g_lists.Get(index);
  if (l == nullptr) return;
  g_lists.slots[index] = nullptr;
  delete l;
}

}  // namespace bw

void bw::Ds_FreeAll() {
  bw::DsLock hold;
  // Destroying one map can destroy others it owns, at any index. Their slots are then null, and
  // Ds_MapDestroyIndex returns at once for them.
  for (int32_t i = 0; i < bw::g_maps.count; ++i) bw::Ds_MapDestroyIndex(i);
  for (int32_t i = 0; i < bw::g_lists.count; ++i) bw::Ds_ListDestroyIndex(i);
  bw::DestroyAll(bw::g_stacks);
  bw::DestroyAll(bw::g_queues);
  bw::DestroyAll(bw::g_grids);
  bw::DestroyAll(bw::g_priorities);
  // The map this handle named is destroyed by now, and its index can be given to a new map.
  bw::g_gameVars.asyncLoadMap = -1;
}

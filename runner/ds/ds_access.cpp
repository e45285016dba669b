// The containers as the exchange's code reaches them: direct calls into runner/ds (see
// ds_access.h).
#include "runner/ds/ds_access.h"
#include "runner/ds/handle_validity.h"

#include <cstdarg>

#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_services.h"
#include "runner/ds/ds_tables.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/string_values.h"

namespace bw::ds_access {

// Takes the mutex for as long as the object lives; the destructor gives it back however the scope
// is left.
Hold::Hold() { Ds_MutexLock(); }

Hold::~Hold() { Ds_MutexUnlock(); }

int32_t MapCreate() { return Ds_MapCreate(); }

int32_t ListCreate() { return DsList_Create(); }

int32_t MapFromTriples(int32_t count, ...) {
  va_list triples;
  // The variable arguments start after count, and the list must be ended before returning, so the
  // map index is kept in a local first.
  va_start(triples, count);
  const int32_t map = Ds_MapCreateFromTripleList(count, triples);
  va_end(triples);
  return map;
}

bool MapExists(int32_t map) {
  DsLock hold;
  // The lock ends with the return, so another thread may destroy the map before the caller acts on
  // the answer.
  return Ds_MapTable().Get(map) != nullptr;
}

bool ListExists(int32_t list) {
  DsLock hold;
  return Ds_ListTable().Get(list) != nullptr;
}

bool MapAdd(int32_t map, const RValue* key, const RValue* value) {
  DsLock hold;
  CDS_Dictionary* m = Ds_MapTable().Get(map);
  // False means either that no such map exists or that Add itself returned false.
  return m != nullptr && m->Add(key, value);
}

void ListAdd(int32_t list, const RValue* value) {
  DsLock hold;
  // Unlike MapAdd, a missing list is passed over without telling the caller.
  if (CDS_List* l = Ds_ListTable().Get(list)) l->Add(value);
}

bool MapFind(int32_t map, const char* key, RValue* out) {
  RValue k;
  k.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  bool found = false;
  {
    DsLock hold;
    const CDS_Dictionary* m = Ds_MapTable().Get(map);
    if (const DsMapEntry* e = m != nullptr ? m->Find(&k) : nullptr) {
      out->flags = 0;
      // The copy is made under the lock because e points into the map. When nothing is found, out
      // is left untouched.
      RValue_CopyInit(out, &e->value);
      found = true;
    }
  }
  // The temporary key is released on both paths, found or not.
  RValue_ReleaseIfRef(&k);
  return found;
}

void MapDestroy(int32_t map) { Ds_MapDestroyIndex(map); }

void ListDestroy(int32_t list) { Ds_ListDestroyIndex(list); }

void MapForEach(int32_t map, void (*fn)(void* user, const RValue* key, const RValue* value),
                void* user) {
  DsLock hold;
  const CDS_Dictionary* m = Ds_MapTable().Get(map);
  // The callback runs with the lock held and gets pointers into the map's own entries, so it
  // should copy what it wants to keep and leave the map unchanged during the walk.
  if (m != nullptr) m->ForEach([&](const DsMapEntry& e) { fn(user, &e.key, &e.value); });
}

void ListForEach(int32_t list, void (*fn)(void* user, int32_t i, const RValue* value), void* user) {
  DsLock hold;
  const CDS_List* l = Ds_ListTable().Get(list);
  if (l == nullptr) return;
  // Size is asked again on each pass, so a list that shrinks during a callback ends the walk
  // sooner.
  for (int32_t i = 0; i < l->Size(); ++i) fn(user, i, l->GetItem(i));
}

int32_t GridCreate(int32_t width, int32_t height) {
  // A negative size becomes an empty side instead of a failure: -3 by 4 makes a 0 by 4 grid.
  if (width < 0) width = 0;
  if (height < 0) height = 0;
  DsLock hold;
  // Index and slot are handled under one lock, so no other holder of it sees the index before its
  // grid is in place.
  const int32_t index = Ds_GridTable().AllocIndex();
  Ds_GridTable().slots[index] = new CDS_Array2D(width, height);
  return index;
}

void GridSetString(int32_t grid, int32_t x, int32_t y, const char* text) {
  DsLock hold;
  CDS_Array2D* g = Ds_GridTable().Get(grid);
  if (g == nullptr || !g->Contains(x, y)) return;
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, text != nullptr ? text : "");
  g->StoreAt(x, y, &v);
  RValue_ReleaseIfRef(&v);
}

bool HandleIsValid(uint32_t typeCode, int32_t index) { return Ds_HandleIsValid(typeCode, index); }

}  // namespace bw::ds_access

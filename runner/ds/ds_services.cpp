// Data-structure services for the runner and extensions (see ds_services.h).
#include "runner/ds/ds_services.h"

#include "runner/ds/ds_builtin_args.h"
#include "runner/ds/ds_grid.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {
// Lets native code create, fill, look up and destroy the containers by table index, without script
// arguments. Map adds build a temporary key and value and meet in AddKeyed, which does the lookup
// and the add under one DsLock. Other routines wrap the index in a real and let Ds_DsArg check it
// as a script argument. New containers are allocated and put into their slot under one lock,
// because an allocated index stays free until its slot is filled.
int32_t DsServicesListCreate();

// key (string) -> value, no replace, under the lock; the temporaries go before it is left.
bool AddKeyed(int32_t map, const char* key, const RValue* value) {
  DsLock hold;
  CDS_Dictionary* m = Ds_MapTable().Get(map);
  if (m == nullptr) return false;
  RValue k;
  k.flags = 0;
  RValue_InitString(&k, key != nullptr ? key : "");
  const bool added = m->Add(&k, value);
  RValue_ReleaseIfRef(&k);
  return added;
}

// True means that the key is not null and the map exists. AddKeyed's own answer is dropped, so a
// key that is already present gives true as well. AddKeyed takes the lock a second time, so DsLock
// has to be re-entrant on one thread.
bool AddSafe(int32_t map, const char* key, const RValue* value) {
  if (key == nullptr) return false;
  DsLock hold;
  if (Ds_MapTable().Get(map) == nullptr) return false;
  AddKeyed(map, key, value);
  return true;
}

}  // namespace
}  // namespace bw

// A bad index is reported and still comes back as null, so callers have to test the result.
CDS_List* bw::DsList_Get(int32_t index) {
  CDS_List* l = bw::Ds_ListTable().Get(index);
  if (l == nullptr) Runtime_ReportError("Data structure with index does not exist.");
  return l;
}

// The index is not reserved: until the caller stores a list in the slot, another call can return
// the same index.
int32_t bw::DsList_AllocIndex() { return bw::Ds_ListTable().AllocIndex(); }

// The lock taken here ends with the call. A caller that goes on to fill the slot holds its own
// DsLock around both steps, as Ds_MapCreate does.
int32_t bw::DsMap_AllocIndex() {
  bw::DsLock hold;
  return bw::Ds_MapTable().AllocIndex();
}

CDS_Dictionary* bw::DsMap_Get(int32_t index) {
  if (index < 0 || index >= bw::Ds_MapTable().capacity) return nullptr;
  bw::DsLock hold;
  return bw::Ds_MapTable().Get(index);
}

// Hands out the table's own array, not a copy. Entries below *count can be null where a grid was
// destroyed, and the pointer goes stale when a later allocation grows the table.
CDS_Array2D** bw::Ds_GetGridTable(int32_t* count) {
  *count = bw::Ds_GridTable().count;
  return bw::Ds_GridTable().slots;
}
CDS_Queue** bw::Ds_GetQueueTable(int32_t* count) {
  *count = bw::Ds_QueueTable().count;
  return bw::Ds_QueueTable().slots;
}
CDS_Stack** bw::Ds_GetStackTable(int32_t* count) {
  *count = bw::Ds_StackTable().count;
  return bw::Ds_StackTable().slots;
}
CDS_Priority** bw::Ds_GetPriorityTable(int32_t* count) {
  *count = bw::Ds_PriorityTable().count;
  return bw::Ds_PriorityTable().slots;
}
// The result is the number of used slots; h receives the highest used index and n the table
// length, holes included.
int32_t bw::Ds_GetListUsage(int32_t* h, int32_t* n) { return bw::Ds_ListTable().Usage(h, n); }
int32_t bw::Ds_GetMapUsage(int32_t* h, int32_t* n) { return bw::Ds_MapTable().Usage(h, n); }
int32_t bw::Ds_GetQueueUsage(int32_t* h, int32_t* n) { return bw::Ds_QueueTable().Usage(h, n); }
int32_t bw::Ds_GetGridUsage(int32_t* h, int32_t* n) { return bw::Ds_GridTable().Usage(h, n); }
int32_t bw::Ds_GetPriorityUsage(int32_t* h, int32_t* n) { return bw::Ds_PriorityTable().Usage(h, n); }
int32_t bw::Ds_GetStackUsage(int32_t* h, int32_t* n) { return bw::Ds_StackTable().Usage(h, n); }

// Takes 3 * count arguments after count. The middle one of each triple is read as a double, so a
// caller has to write 1.0 and not 1: an int passed through the ellipsis is not converted.
int32_t bw::DsMap_CreateFromTriples(int32_t count, ...) {
  va_list ap;
  va_start(ap, count);
  const int32_t index = bw::Ds_MapCreateFromTripleList(count, ap);
  va_end(ap);
  return index;
}

int32_t bw::Ds_MapCreateFromTripleList(int32_t count, va_list triples) {
  auto* map = new CDS_Dictionary;
  for (int32_t i = 0; i < count; ++i) {
    const char* key = va_arg(triples, const char*);
    const double real = va_arg(triples, double);
    const char* text = va_arg(triples, const char*);
    map->AddKeyValue(key, real, text);
  }
  // The lock starts only here because no other thread can reach the map before it has a slot. It
  // then covers both the allocation and the store into the slot.
  bw::DsLock hold;
  const int32_t index = DsMap_AllocIndex();
  Ds_MapTable().slots[index] = map;
  return index;
}

bool bw::DsMap_AddRealSafe(int32_t map, const char* key, double value) {
  const RValue v = bw::Value_RealOperand(value);
  return bw::AddSafe(map, key, &v);
}

bool bw::DsMap_AddBoolSafe(int32_t map, const char* key, bool value) {
  RValue v;
  v.flags = 0;
  bw::RValue_InitBool(&v, value ? 1 : 0);
  return bw::AddSafe(map, key, &v);
}

void bw::DsMap_Destroy(int32_t map) { bw::Ds_MapDestroyIndex(map); }

// A null text is stored as the empty string. The temporary's reference is dropped whether or not
// the add succeeded.
bool bw::DsMap_AddString(int32_t map, const char* key, const char* value) {
  RValue v;
  v.flags = 0;
  RValue_InitString(&v, value != nullptr ? value : "");
  const bool added = bw::AddKeyed(map, key, &v);
  bw::RValue_ReleaseIfRef(&v);
  return added;
}

bool bw::DsMap_AddReal(int32_t map, const char* key, double value) {
  const RValue v = bw::Value_RealOperand(value);
  return bw::AddKeyed(map, key, &v);
}

// Passed as an int64 and not as a real, since a double cannot hold every integer above 2^53:
// 9007199254740993 would become 9007199254740992.
bool bw::DsMap_AddInt64(int32_t map, const char* key, int64_t value) {
  const RValue v = bw::Value_Int64Operand(value);
  return bw::AddKeyed(map, key, &v);
}

// Checks the index through Ds_DsArg first, where the other keyed adds just return false from
// AddKeyed. One lock spans the check and the add, so the map cannot be destroyed in between.
bool bw::DsMap_AddValue(int32_t map, const char* key, const RValue* value) {
  bw::DsLock hold;
  RValue arg;
  arg.flags = 0;
  bw::RValue_InitReal(&arg, map);
  if (bw::Ds_DsArg(&arg, 0, bw::Ds_MapTable(), DS_TYPE_MAP) == nullptr) return false;
  return bw::AddKeyed(map, key, value);
}

int32_t bw::DsList_Create() { return bw::DsServicesListCreate(); }

void bw::DsList_AddInt64(int32_t list, int64_t value) {
  RValue arg = bw::Value_RealOperand(list);
  if (CDS_List* l = bw::Ds_DsArg(&arg, 0, bw::Ds_ListTable(), DS_TYPE_LIST)) {
    const RValue v = bw::Value_Int64Operand(value);
    l->Add(&v);
  }
}

void bw::DsList_AddMap(int32_t list, int32_t map) {
  bw::DsLock hold;
  RValue arg = bw::Value_RealOperand(list);
  CDS_List* l = bw::Ds_DsArg(&arg, 0, bw::Ds_ListTable(), DS_TYPE_LIST);
  if (l == nullptr) return;
  const RValue v = bw::Value_RealOperand(map);
  l->Add(&v);
  // The mark goes on the stored item, which is the last one right after Add. It makes the list the
  // owner of the map; without it the item would be a plain number.
  l->GetItem(l->Size() - 1)->kind |= DS_MARK_MAP;
}

void bw::DsList_Clear(int32_t list) {
  bw::DsLock hold;
  RValue arg = bw::Value_RealOperand(list);
  if (CDS_List* l = bw::Ds_DsArg(&arg, 0, bw::Ds_ListTable(), DS_TYPE_LIST)) l->Clear();
}

void bw::DsMap_AddList(int32_t map, const char* key, int32_t list) {
  RValue args[3];
  args[0] = bw::Value_RealOperand(map);
  args[1].flags = 0;
  RValue_InitString(&args[1], key != nullptr ? key : "");
  args[2] = bw::Value_RealOperand(list);
  {
    bw::DsLock hold;
    // As ds_map_add_list: a bad list handle is reported but does not stop the add.
    if (CDS_Dictionary* m = bw::Ds_DsArg(args, 0, bw::Ds_MapTable(), DS_TYPE_MAP)) {
      bw::Ds_DsArg(args, 2, bw::Ds_ListTable(), DS_TYPE_LIST);
      RValue marked = args[2];
      // Clears the top four bits, both marks among them, before setting the list mark: a kind word
      // of 0x80000003 would become 0x40000003.
      marked.kind = (marked.kind & 0x0fffffffu) | DS_MARK_LIST;
      m->Add(&args[1], &marked);
    }
  }
  // Stands outside the handle check so that the key's reference is also dropped when the map index
  // is bad.
  bw::RValue_ReleaseIfRef(&args[1]);
}

void bw::DsMap_Clear(int32_t map) {
  bw::DsLock hold;
  RValue arg = bw::Value_RealOperand(map);
  if (CDS_Dictionary* m = bw::Ds_DsArg(&arg, 0, bw::Ds_MapTable(), DS_TYPE_MAP)) m->Clear();
}

namespace bw {

int32_t Ds_MapCreate() {
  DsLock hold;
  const int32_t index = DsMap_AllocIndex();
  Ds_MapTable().slots[index] = new CDS_Dictionary;
  return index;
}

namespace {
int32_t DsServicesListCreate() {
  DsLock hold;
  const int32_t index = Ds_ListTable().AllocIndex();
  Ds_ListTable().slots[index] = new CDS_List;
  return index;
}
}  // namespace

}  // namespace bw

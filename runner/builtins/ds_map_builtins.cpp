// The ds_map built-ins (the secure-file ones are in ds_secure_map.cpp). Every one holds "DsMutex".
#include <cstdlib>

#include "runner/ds/ds_builtin_args.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/ds/ds_list.h"
#include "runner/ds/ds_map.h"
#include "runner/value/objects/array_access.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/script_array.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

// Connects script calls to CDS_Dictionary: each function takes the lock, resolves its map handle,
// calls one or two map methods and writes the answer to result. A handle that does not resolve
// ends the call early, and result then keeps what it held unless the function had set it to 0
// first. Nested lists and maps are stored as ordinary handles with a mark in the kind word, and
// that mark makes the map's Clear destroy them. Both array exports share ToArray, and the two
// nested adds share AddNested.
CDS_Dictionary* MapArg(const RValue* args, int i, int32_t* handle = nullptr) {
  return Ds_DsArg(args, i, Ds_MapTable(), DS_TYPE_MAP, handle);
}

// The argument with bits 28-31 of its kind word replaced by the mark.
RValue Marked(const RValue& v, uint32_t mark) {
  RValue m = v;
  // Clearing the top four bits first means an older mark cannot combine with the new one. The low
  // 28 bits, which hold the kind, stay as they were.
  m.kind = (m.kind & 0x0fffffffu) | mark;
  return m;
}

// ds_map_add_list / _add_map: the second handle is checked, but a report there does not stop the
// add.
void AddNested(RValue& result, RValue* args, uint32_t mark) {
  // Set first, so an unresolved map and an existing key both answer 0.
  Value_AssignReal(&result, 0.0);
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  if (mark == DS_MARK_LIST) Ds_DsArg(args, 2, Ds_ListTable(), DS_TYPE_LIST);
  else Ds_DsArg(args, 2, Ds_MapTable(), DS_TYPE_MAP);
  const RValue v = Marked(args[2], mark);
  Value_AssignReal(&result, m->Add(&args[1], &v) ? 1.0 : 0.0);
}

// Keys and values come from the same ForEach walk, so on an unchanged map the two arrays line up
// index by index.
void ToArray(RValue& result, int argc, RValue* args, bool keys) {
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  if (argc >= 2) {
    if (args[1].Kind() != KIND_ARRAY) {
      Runtime_ReportError("expected array got %s\n", RValue_KindName(&args[1]));
      return;
    }
    RValue_CopyAssign(&result, &args[1]);
  } else {
    // The old result is released before its fields are overwritten with the new array.
    RValue_ReleaseIfRef(&result);
    result.flags = 0;
    result.kind = KIND_ARRAY;
    result.arr = ScriptArray_Create();
  }
  // Writing starts at the array's current end: two entries added to an array of length 3 go to
  // indexes 3 and 4. A null array counts as length 0.
  int32_t at = result.arr != nullptr ? result.arr->length : 0;
  m->ForEach([&](const DsMapEntry& e) { RValue_SetIndexed(&result, keys ? &e.key : &e.value, nullptr, at++); });
}

}  // namespace
}  // namespace bw

using bw::MapArg;

void ds_map_create(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::DsLock hold;
  // Read before the map is allocated, so an argument error thrown here leaves no map without a
  // slot.
  const int32_t buckets = argc >= 1 ? bw::Arg_GetInt32(args, 0) : 256;
  CDS_Dictionary* map = new CDS_Dictionary(buckets);
  // Taken while hold is still in scope, so DsLock has to be re-entrant; ds_map_clear depends on
  // that too, as Clear locks again.
  bw::DsLock slot;
  const int32_t index = bw::Ds_MapTable().AllocIndex();
  // Allocating the index and filling its slot happen under one lock, so another holder cannot see
  // the slot half set up.
  bw::Ds_MapTable().slots[index] = map;
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, DS_TYPE_MAP, index);
}

void ds_map_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  // Uses the handle number instead of MapArg's pointer, because Ds_MapDestroyIndex works on the
  // table index.
  const int32_t h = bw::Arg_GetHandleInRange(args, 0, DS_TYPE_MAP, bw::Ds_MapTable().count, nullptr, false, false);
  bw::Ds_MapDestroyIndex(h);
}

void ds_map_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  // Also destroys the containers that marked values own, which ds_map_delete does not do.
  if (CDS_Dictionary* m = MapArg(args, 0)) m->Clear();
}

void ds_map_copy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* dst = MapArg(args, 0);
  if (dst == nullptr) return;
  // The source is resolved before Copy empties the destination, so a bad source handle leaves the
  // destination intact. Passing one map twice changes nothing.
  if (CDS_Dictionary* src = MapArg(args, 1)) dst->Copy(src);
}

void ds_map_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  if (CDS_Dictionary* m = MapArg(args, 0)) bw::Value_AssignReal(&result, m->Size());
}

void ds_map_empty(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  if (CDS_Dictionary* m = MapArg(args, 0)) bw::Value_AssignReal(&result, m->IsEmpty() ? 1.0 : 0.0);
}

void ds_map_add(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::Value_AssignReal(&result, 0.0);
  // Answers 0 for a key already present, whose value stays; ds_map_set overwrites it instead.
  if (CDS_Dictionary* m = MapArg(args, 0)) bw::Value_AssignReal(&result, m->Add(&args[1], &args[2]) ? 1.0 : 0.0);
}

void ds_map_set(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  if (CDS_Dictionary* m = MapArg(args, 0)) m->Set(&args[1], &args[2], nullptr);
}

void ds_map_set_pre(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // Answers with the new value. If a key holds 1 and is set to 5, this gives 5 while
  // ds_map_set_post gives 1.
  bw::RValue_CopyAssign(&result, &args[2]);
  m->Set(&args[1], &args[2], nullptr);
}

void ds_map_set_post(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  // Set fills result with the value it replaces, or with the new value when the key was absent.
  if (CDS_Dictionary* m = MapArg(args, 0)) m->Set(&args[1], &args[2], &result);
}

void ds_map_add_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::AddNested(result, args, DS_MARK_LIST);
}

void ds_map_add_map(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::AddNested(result, args, DS_MARK_MAP);
}

void ds_map_replace(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::Value_AssignReal(&result, 0.0);
  // A 0 does not mean that nothing was stored: a missing key is added and still answers 0.
  if (CDS_Dictionary* m = MapArg(args, 0)) bw::Value_AssignReal(&result, m->Replace(&args[1], &args[2]) ? 1.0 : 0.0);
}

void ds_map_replace_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::Value_AssignReal(&result, 0.0);
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // Stricter than ds_map_add_list: an index with no list ends the call before the map changes.
  if (bw::Ds_ListTable().Get(bw::Arg_GetInt32(args, 2)) == nullptr) {
    bw::Runtime_ReportError("Invalid list index for value");
    return;
  }
  const RValue v = bw::Marked(args[2], DS_MARK_LIST);
  bw::Value_AssignReal(&result, m->Replace(&args[1], &v) ? 1.0 : 0.0);
}

void ds_map_replace_map(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::Value_AssignReal(&result, 0.0);
  int32_t self = -1;
  CDS_Dictionary* m = MapArg(args, 0, &self);
  if (m == nullptr) return;
  const int32_t other = bw::Arg_GetInt32(args, 2);
  // A map marked as its own child would make Clear ask for the destruction of the map being
  // cleared, so this is refused before the table lookup.
  if (other == self) {
    bw::Runtime_ReportError("Unable to use same map for replace");
    return;
  }
  if (bw::Ds_MapTable().Get(other) == nullptr) {
    bw::Runtime_ReportError("Invalid map index for value");
    return;
  }
  const RValue v = bw::Marked(args[2], DS_MARK_MAP);
  bw::Value_AssignReal(&result, m->Replace(&args[1], &v) ? 1.0 : 0.0);
}

void ds_map_delete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  // A missing key is ignored without a report.
  if (CDS_Dictionary* m = MapArg(args, 0)) m->Delete(&args[1]);
}

void ds_map_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  if (CDS_Dictionary* m = MapArg(args, 0)) bw::Value_AssignReal(&result, m->Exists(&args[1]) ? 1.0 : 0.0);
}

void ds_map_keys_to_array(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::DsLock hold;
  bw::ToArray(result, argc, args, true);
}

void ds_map_values_to_array(RValue& result, CInstance*, CInstance*, int argc, RValue* args) {
  bw::DsLock hold;
  bw::ToArray(result, argc, args, false);
}

void ds_map_find_value(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // A missing key leaves result untouched.
  if (const DsMapEntry* e = m->Find(&args[1])) bw::Ds_DsResultCopyPlain(result, &e->value);
}

void ds_map_is_map(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // The mark decides, not the number: a plain real equal to a map's index answers false. A missing
  // key writes no answer.
  if (const DsMapEntry* e = m->Find(&args[1])) bw::Ds_DsResultBool(result, (e->value.kind & DS_MARK_MAP) != 0);
}

void ds_map_is_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  if (const DsMapEntry* e = m->Find(&args[1])) bw::Ds_DsResultBool(result, (e->value.kind & DS_MARK_LIST) != 0);
}

void ds_map_find_previous(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // Each call scans from the start, so walking 1000 keys backwards takes 1000 + 999 + ... + 1 =
  // 500500 comparisons.
  if (const DsMapEntry* e = m->PrevEntry(&args[1])) bw::Ds_DsResultCopyPlain(result, &e->key);
}

void ds_map_find_next(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // The given key must still be in the map. A loop that deletes entries has to fetch the next key
  // before deleting the current one.
  if (const DsMapEntry* e = m->NextEntry(&args[1])) bw::Ds_DsResultCopyPlain(result, &e->key);
}

void ds_map_find_first(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  // Gives the oldest key of the lowest filled bucket, not the first key added to the map.
  if (const DsMapEntry* e = m->FirstEntry()) bw::Ds_DsResultCopyPlain(result, &e->key);
}

void ds_map_find_last(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  if (const DsMapEntry* e = m->LastEntry()) bw::Ds_DsResultCopyPlain(result, &e->key);
}

void ds_map_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  char* text = m->WriteToText();
  bw::RValue_AssignString(&result, text);
  // The text from WriteToText belongs to this function and is freed once result has been assigned.
  std::free(text);
}

void ds_map_read(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  bw::DsLock hold;
  CDS_Dictionary* m = MapArg(args, 0);
  if (m == nullptr) return;
  const char* text = bw::Arg_GetString(args, 1);
  if (argc >= 3) bw::Arg_GetInt32(args, 2);  // read for its type errors only
  m->ReadFromText(text);
}

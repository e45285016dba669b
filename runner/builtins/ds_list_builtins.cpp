// The ds_list built-ins.
#include <cstdlib>

#include "runner/ds/ds_builtin_args.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/ds/ds_list.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

CDS_List* ListArg(const RValue* args, int i, int32_t* handle = nullptr) {
  return Ds_DsArg(args, i, Ds_ListTable(), DS_TYPE_LIST, handle);
}

// ds_list_mark_as_list / _map: the mark set in place, a plain copy returned; -1 out of range.
void Mark(RValue& result, RValue* args, uint32_t mark) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  RValue* item = l->GetItem(Arg_GetInt32(args, 1));
  if (item == nullptr) {
    Value_AssignReal(&result, -1.0);
    return;
  }
  item->kind |= mark;
  Ds_DsResultCopyPlain(result, item);
}

void IsMarked(RValue& result, RValue* args, uint32_t mark) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  const RValue* item = l->GetItem(Arg_GetInt32(args, 1));
  if (item != nullptr) Ds_DsResultBool(result, (item->kind & mark) != 0);
}

// The list a direct form answers for: a list reference, or a number in the readers' fast range,
// naming a live list. Anything else is left to the built-in, which reports it.
CDS_List* DirectList(const RValue* v) {
  int32_t h;
  const uint32_t kind = v->kind & KIND_MASK;
  if (kind == KIND_REF) {
    if (bw::Value_RefTypeCode(v->i64) != DS_TYPE_LIST) return nullptr;
    h = bw::Value_RefIndex(v->i64);
  } else if (kind == KIND_REAL && v->real > -2147483649.0 && v->real < 2147483648.0) {
    h = static_cast<int32_t>(v->real);
  } else {
    return nullptr;
  }
  return Ds_ListTable().Get(h);
}

}  // namespace
}  // namespace bw

using bw::DirectList;
using bw::ListArg;

// Movers size, empty and read their collision lists every step; these answer those calls
// without the general call's argument copies (function_registry.h).
bool bw::Builtins_DsListSizeDirect(RValue& result, const RValue* list, const RValue*, const RValue*, const RValue*) {
  const CDS_List* l = DirectList(list);
  if (l == nullptr) return false;
  // The result holds no reference (the direct form's contract): the real is written in place.
  result.real = l->Size();
  result.kind = KIND_REAL;
  return true;
}

// Only a list whose clear releases nothing: no tracking, no marked item (a nested container goes
// with it) and no item of a kind with a count. Movers clear their collision lists of instance
// references before every query; a clear with more to do takes the built-in.
bool bw::Builtins_DsListClearDirect(RValue& result, const RValue* list, const RValue*, const RValue*, const RValue*) {
  CDS_List* l = DirectList(list);
  if (l == nullptr || !l->ClearPlain()) return false;
  bw::Value_InitUndefined(&result);
  return true;
}

// A deletion of a plain item (one that releases nothing) from a live list, at an index in the
// readers' fast range; an index outside the list deletes nothing, as the built-in's does.
bool bw::Builtins_DsListDeleteDirect(RValue& result, const RValue* list, const RValue* index, const RValue*,
                         const RValue*) {
  CDS_List* l = DirectList(list);
  if (l == nullptr || (index->kind & KIND_MASK) != KIND_REAL || !(index->real > -2147483649.0) ||
      !(index->real < 2147483648.0))
    return false;
  const int32_t i = static_cast<int32_t>(index->real);
  if (const RValue* item = l->GetItem(i); item != nullptr && !CDS_List::ReleasesNothing(item))
    return false;
  l->Delete(i);
  bw::Value_InitUndefined(&result);
  return true;
}

bool bw::Builtins_DsListFindValueDirect(RValue& result, const RValue* list, const RValue* index, const RValue*,
                            const RValue*) {
  const CDS_List* l = DirectList(list);
  if (l == nullptr || (index->kind & KIND_MASK) != KIND_REAL || !(index->real > -2147483649.0) ||
      !(index->real < 2147483648.0))
    return false;
  const RValue* item = l->GetItem(static_cast<int32_t>(index->real));
  bw::Value_InitUndefined(&result);
  if (item != nullptr) bw::Ds_DsResultCopyPlain(result, item);
  return true;
}

void ds_list_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::DsLock hold;
  const int32_t index = bw::Ds_ListTable().AllocIndex();
  bw::Ds_ListTable().slots[index] = new CDS_List;
  bw::RValue_ReleaseIfRef(&result);
  bw::Value_InitRef(&result, DS_TYPE_LIST, index);
}

void ds_list_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  // Only the range is tested: a freed slot in range is ignored.
  const int32_t h = bw::Arg_GetHandleInRange(args, 0, DS_TYPE_LIST, bw::Ds_ListTable().count, nullptr, false, false);
  bw::Ds_ListDestroyIndex(h);
}

void ds_list_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  if (CDS_List* l = ListArg(args, 0)) l->Clear();
}

void ds_list_copy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  CDS_List* dst = ListArg(args, 0);
  if (dst == nullptr) return;
  CDS_List* src = ListArg(args, 1);
  if (src != nullptr) dst->Copy(src);
}

void ds_list_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) bw::Value_AssignReal(&result, l->Size());
}

void ds_list_empty(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) bw::Value_AssignReal(&result, l->IsEmpty() ? 1.0 : 0.0);
}

void ds_list_add(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  for (int i = 1; i < argc; ++i) l->Add(&args[i]);
}

void ds_list_insert(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) l->Insert(bw::Arg_GetInt32(args, 1), &args[2]);
}

void ds_list_replace(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) l->Replace(bw::Arg_GetInt32(args, 1), &args[2]);
}

void ds_list_delete(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) l->Delete(bw::Arg_GetInt32(args, 1));
}

void ds_list_find_index(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) bw::Value_AssignReal(&result, l->FindIndex(&args[1]));
}

void ds_list_find_value(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  if (const RValue* item = l->GetItem(bw::Arg_GetInt32(args, 1))) bw::Ds_DsResultCopyPlain(result, item);
}

void ds_list_is_map(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::IsMarked(result, args, DS_MARK_MAP);
}

void ds_list_is_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::IsMarked(result, args, DS_MARK_LIST);
}

void ds_list_mark_as_list(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Mark(result, args, DS_MARK_LIST);
}

void ds_list_mark_as_map(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::Mark(result, args, DS_MARK_MAP);
}

void ds_list_sort(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) l->Sort(bw::Arg_GetBool(args, 1));
}

void ds_list_shuffle(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_List* l = ListArg(args, 0)) l->Shuffle();
}

void ds_list_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  char* text = l->WriteToText();
  bw::RValue_AssignString(&result, text);
  std::free(text);
}

void ds_list_read(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  const char* text = bw::Arg_GetString(args, 1);
  const bool legacy = argc == 3 && bw::Arg_GetInt32(args, 2) > 0;
  l->ReadFromText(text, legacy);
}

void ds_list_set(RValue&, CInstance*, CInstance*, int, RValue* args) {
  int32_t h = -1;
  CDS_List* l = ListArg(args, 0, &h);
  if (l == nullptr) return;
  const int32_t pos = bw::Arg_GetInt32(args, 1);
  if (pos < 0) {
    bw::Value_MainConsolePrintf("LIST %d index is negative (%d)\n", h, pos);
    return;
  }
  l->Set(pos, &args[2], nullptr);
}

void ds_list_set_post(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  RValue old;
  old.flags = 0;
  bw::Value_InitUndefined(&old);
  if (l->Set(bw::Arg_GetInt32(args, 1), &args[2], &old) != nullptr) {
    bw::RValue_ReleaseIfRef(&result);
    result = old;
  }
}

void ds_list_set_pre(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_List* l = ListArg(args, 0);
  if (l == nullptr) return;
  const int32_t pos = bw::Arg_GetInt32(args, 1);
  bw::RValue_CopyAssign(&result, &args[2]);
  l->Set(pos, &args[2], nullptr);
}

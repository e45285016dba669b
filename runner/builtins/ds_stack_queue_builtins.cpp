// The ds_stack, ds_queue and ds_priority built-ins, and the two that serve every kind.
#include <cstdlib>

#include "runner/ds/ds_builtin_args.h"
#include "runner/builtins/ds_builtins.h"
#include "runner/ds/ds_priority.h"
#include "runner/ds/ds_queue.h"
#include "runner/ds/ds_stack.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/string_values.h"

namespace bw {
namespace {

CDS_Stack* StackArg(const RValue* args, int i, int32_t* h = nullptr) {
  return Ds_DsArg(args, i, Ds_StackTable(), DS_TYPE_STACK, h);
}
CDS_Queue* QueueArg(const RValue* args, int i, int32_t* h = nullptr) {
  return Ds_DsArg(args, i, Ds_QueueTable(), DS_TYPE_QUEUE, h);
}
CDS_Priority* PriorityArg(const RValue* args, int i, int32_t* h = nullptr) {
  return Ds_DsArg(args, i, Ds_PriorityTable(), DS_TYPE_PRIORITY, h);
}

template <class T>
void Create(RValue& result, DsHandleTable<T>& table, uint32_t code) {
  const int32_t index = table.AllocIndex();
  table.slots[index] = new T;
  RValue_ReleaseIfRef(&result);
  Value_InitRef(&result, code, index);
}

template <class T>
void Destroy(RValue* args, DsHandleTable<T>& table, uint32_t code) {
  int32_t h = -1;
  if (T* c = Ds_DsArg(args, 0, table, code, &h)) {
    table.slots[h] = nullptr;
    delete c;
  }
}

template <class T>
void Copy(RValue* args, DsHandleTable<T>& table, uint32_t code) {
  T* dst = Ds_DsArg(args, 0, table, code);
  if (dst == nullptr) return;
  if (T* src = Ds_DsArg(args, 1, table, code)) dst->Copy(src);
}

void TextResult(RValue& result, char* text) {
  RValue_AssignString(&result, text);
  std::free(text);
}

// Hands a removed item to the result with its reference.
void TakeInto(RValue& result, RValue taken) {
  RValue_ReleaseIfRef(&result);
  result = taken;
}

}  // namespace
}  // namespace bw

// ---- common ----------------------------------------------------------------------------------

void ds_set_precision(RValue&, CInstance*, CInstance*, int, RValue* args) { bw::Ds_SetPrecision(bw::Arg_GetReal(args, 0)); }

void ds_exists(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  bw::DsLock hold;
  bw::Ds_DsResultBool(result, false);
  const int32_t kind = bw::Arg_GetInt32(args, 1);
  uint32_t code = 0;
  bool (*live)(int32_t) = nullptr;
  switch (kind) {
    case 1: code = DS_TYPE_MAP; live = [](int32_t i) { return bw::Ds_MapTable().Get(i) != nullptr; }; break;
    case 2: code = DS_TYPE_LIST; live = [](int32_t i) { return bw::Ds_ListTable().Get(i) != nullptr; }; break;
    case 3: code = DS_TYPE_STACK; live = [](int32_t i) { return bw::Ds_StackTable().Get(i) != nullptr; }; break;
    case 4: code = DS_TYPE_QUEUE; live = [](int32_t i) { return bw::Ds_QueueTable().Get(i) != nullptr; }; break;
    case 5: code = DS_TYPE_GRID; live = [](int32_t i) { return bw::Ds_GridTable().Get(i) != nullptr; }; break;
    case 6: code = DS_TYPE_PRIORITY; live = [](int32_t i) { return bw::Ds_PriorityTable().Get(i) != nullptr; }; break;
    default: return;
  }
  int32_t index;
  if (args[0].Kind() == KIND_REF) {
    if (bw::Value_RefTypeCode(args[0].i64) != code) return;
    index = bw::Value_RefIndex(args[0].i64);
  } else {
    index = bw::Arg_GetInt32(args, 0);
  }
  bw::Ds_DsResultBool(result, live(index));
}

// ---- stacks ----------------------------------------------------------------------------------

void ds_stack_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::Create(result, bw::Ds_StackTable(), DS_TYPE_STACK);
}
void ds_stack_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Destroy(args, bw::Ds_StackTable(), DS_TYPE_STACK);
}
void ds_stack_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Stack* s = bw::StackArg(args, 0)) s->Clear();
}
void ds_stack_copy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Copy(args, bw::Ds_StackTable(), DS_TYPE_STACK);
}
void ds_stack_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Stack* s = bw::StackArg(args, 0)) bw::Value_AssignReal(&result, s->Size());
}
void ds_stack_empty(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Stack* s = bw::StackArg(args, 0)) bw::Value_AssignReal(&result, s->IsEmpty() ? 1.0 : 0.0);
}
void ds_stack_push(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_Stack* s = bw::StackArg(args, 0);
  if (s == nullptr) return;
  for (int i = 1; i < argc; ++i) s->Push(&args[i]);
}
void ds_stack_pop(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Stack* s = bw::StackArg(args, 0);
  RValue taken;
  if (s != nullptr && s->Pop(&taken)) bw::TakeInto(result, taken);
}
void ds_stack_top(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Stack* s = bw::StackArg(args, 0);
  if (s != nullptr && s->Top() != nullptr) bw::RValue_CopyAssign(&result, s->Top());
}
void ds_stack_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Stack* s = bw::StackArg(args, 0)) bw::TextResult(result, s->WriteToText());
}
void ds_stack_read(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_Stack* s = bw::StackArg(args, 0);
  if (s == nullptr) return;
  const char* text = bw::Arg_GetString(args, 1);
  s->ReadFromText(text, argc == 3 && bw::Arg_GetInt32(args, 2) > 0);
}

// ---- queues ----------------------------------------------------------------------------------

void ds_queue_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::Create(result, bw::Ds_QueueTable(), DS_TYPE_QUEUE);
}
void ds_queue_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Destroy(args, bw::Ds_QueueTable(), DS_TYPE_QUEUE);
}
void ds_queue_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Queue* q = bw::QueueArg(args, 0)) q->Clear();
}
void ds_queue_copy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Copy(args, bw::Ds_QueueTable(), DS_TYPE_QUEUE);
}
void ds_queue_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Queue* q = bw::QueueArg(args, 0)) bw::Value_AssignReal(&result, q->Size());
}
void ds_queue_empty(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Queue* q = bw::QueueArg(args, 0)) bw::Value_AssignReal(&result, q->IsEmpty() ? 1.0 : 0.0);
}
void ds_queue_enqueue(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_Queue* q = bw::QueueArg(args, 0);
  if (q == nullptr) return;
  for (int i = 1; i < argc; ++i) q->Enqueue(&args[i]);
}
void ds_queue_dequeue(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Queue* q = bw::QueueArg(args, 0);
  RValue taken;
  if (q != nullptr && q->Dequeue(&taken)) bw::TakeInto(result, taken);
}
void ds_queue_head(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Queue* q = bw::QueueArg(args, 0);
  if (q != nullptr && q->Head() != nullptr) bw::RValue_CopyAssign(&result, q->Head());
}
void ds_queue_tail(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Queue* q = bw::QueueArg(args, 0);
  if (q != nullptr && q->Tail() != nullptr) bw::RValue_CopyAssign(&result, q->Tail());
}
void ds_queue_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Queue* q = bw::QueueArg(args, 0)) bw::TextResult(result, q->WriteToText());
}
void ds_queue_read(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_Queue* q = bw::QueueArg(args, 0);
  if (q == nullptr) return;
  const char* text = bw::Arg_GetString(args, 1);
  q->ReadFromText(text, argc == 3 && bw::Arg_GetInt32(args, 2) > 0);
}

// ---- priority queues -------------------------------------------------------------------------

void ds_priority_create(RValue& result, CInstance*, CInstance*, int, RValue*) {
  bw::Create(result, bw::Ds_PriorityTable(), DS_TYPE_PRIORITY);
}
void ds_priority_destroy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Destroy(args, bw::Ds_PriorityTable(), DS_TYPE_PRIORITY);
}
void ds_priority_clear(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) p->Clear();
}
void ds_priority_copy(RValue&, CInstance*, CInstance*, int, RValue* args) {
  bw::Copy(args, bw::Ds_PriorityTable(), DS_TYPE_PRIORITY);
}
void ds_priority_size(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) bw::Value_AssignReal(&result, p->Size());
}
void ds_priority_empty(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) bw::Value_AssignReal(&result, p->IsEmpty() ? 1.0 : 0.0);
}
void ds_priority_add(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) p->Add(&args[1], &args[2]);
}
void ds_priority_change_priority(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) p->ChangePriority(&args[1], &args[2]);
}
void ds_priority_find_priority(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Priority* p = bw::PriorityArg(args, 0);
  if (p == nullptr) return;
  if (const RValue* v = p->FindPriority(&args[1])) bw::RValue_CopyAssign(&result, v);
}
void ds_priority_delete_value(RValue&, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) p->DeleteValue(&args[1]);
}
void ds_priority_delete_min(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) p->DeleteMin(&result);
}
void ds_priority_find_min(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Priority* p = bw::PriorityArg(args, 0);
  if (p != nullptr && p->FindMin() != nullptr) bw::RValue_CopyAssign(&result, p->FindMin());
}
void ds_priority_delete_max(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) p->DeleteMax(&result);
}
void ds_priority_find_max(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  CDS_Priority* p = bw::PriorityArg(args, 0);
  if (p != nullptr && p->FindMax() != nullptr) bw::RValue_CopyAssign(&result, p->FindMax());
}
void ds_priority_write(RValue& result, CInstance*, CInstance*, int, RValue* args) {
  if (CDS_Priority* p = bw::PriorityArg(args, 0)) bw::TextResult(result, p->WriteToText());
}
void ds_priority_read(RValue&, CInstance*, CInstance*, int argc, RValue* args) {
  CDS_Priority* p = bw::PriorityArg(args, 0);
  if (p == nullptr) return;
  const char* text = bw::Arg_GetString(args, 1);
  p->ReadFromText(text, argc == 3 && bw::Arg_GetBool(args, 2));
}

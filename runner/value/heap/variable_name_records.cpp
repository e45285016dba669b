#include "runner/value/heap/variable_name_records.h"

#include <cstring>
#include <vector>

#include "runner/value/heap/string_values.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/heap/variable_names.h"

namespace bw {
namespace {

struct Table {
  uint32_t generation = 0;  // of the name tables the records were made for
  // Built-in variables' records by index, user names' by id - VARIABLE_ID_USER_BASE.
  std::vector<SharedString*> builtins, users;

  // The records are kept for the run (a value may hold one after its table has let it go), so
  // forgetting them frees nothing; they are few, and made anew only with new name tables.
  void Forget() {
    builtins.clear();
    users.clear();
  }
};

SharedString* MakeRecord(int32_t id) {
  const char* name = Variable_GetName(id);
  // The record is constant over a copy of the name: the built-in variables' names go with their
  // table, and the record outlives it.
  char* text = String_Duplicate(name != nullptr ? name : "");
  if (text == nullptr) return nullptr;
  RValue held;
  held.flags = 0;
  SharedString* record = RValue_InitConstString(&held, text);
  if (record == nullptr) {
    MemoryManager::Free(text);
    return nullptr;
  }
  Value_SharedStringKeepForRun(record);
  return record;
}

}  // namespace

SharedString* Value_VariableNameRecord(int32_t id) {
  if (id < 0) return nullptr;
  // Per thread: a record's counts are atomic, the table is not.
  thread_local Table table;
  const uint32_t generation = Value_VariableNamesGeneration();
  if (table.generation != generation) {
    // Another name for an id comes only with new tables; the records made before stay valid
    // for the values that hold them.
    table.Forget();
    table.generation = generation;
  }
  std::vector<SharedString*>& list = id < VARIABLE_ID_USER_BASE ? table.builtins : table.users;
  const size_t at = static_cast<size_t>(id < VARIABLE_ID_USER_BASE ? id : id - VARIABLE_ID_USER_BASE);
  if (at >= list.size()) list.resize(at + 1, nullptr);
  if (list[at] == nullptr) list[at] = MakeRecord(id);
  return list[at];
}

}  // namespace bw

#include "runner/value/variable_name_records.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "runner/value/memory_manager.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/variable_names.h"

namespace bw::variable_name_records_detail {

// The texts of every record made: a record is constant (it never frees its text), and a value
// may hold it after the table that made it has let it go, so the texts are kept for the run.
// Names are few, and a new set is made only when the name tables are made anew.
void KeepText(char* text) {
  static std::mutex lock;
  static std::vector<char*>* texts = new std::vector<char*>;
  const std::lock_guard<std::mutex> guard(lock);
  texts->push_back(text);
}

struct Table {
  uint32_t generation = 0;
  bool made = false;
  // Built-in variables' records by index, user names' by id - VARIABLE_ID_USER_BASE.
  std::vector<SharedString*> builtins, users;

  // Not released at the thread's end: the memory manager may be gone by then, and the
  // records are few.
  void Forget() {
    for (std::vector<SharedString*>* list : {&builtins, &users}) {
      for (SharedString* record : *list)
        if (record != nullptr) SharedString_Release(record);
      list->clear();
    }
  }
};

SharedString* MakeRecord(int32_t id) {
  const char* name = Variable_GetName(id);
  char* text = String_Duplicate(name != nullptr ? name : "");
  if (text == nullptr) return nullptr;
  KeepText(text);
  RValue held;
  held.flags = 0;
  return RValue_InitConstString(&held, text);  // the table's count
}

}  // namespace bw::variable_name_records_detail

namespace bw {

SharedString* Variable_NameRecord(int32_t id) {
  namespace d = variable_name_records_detail;
  if (id < 0) return nullptr;
  // Per thread: a record's counts are atomic, the table is not.
  thread_local d::Table table;
  const uint32_t generation = Variable_NamesGeneration();
  if (!table.made || table.generation != generation) {
    // Another name for an id comes only with new tables; the records made before stay valid
    // for the values that hold them.
    table.Forget();
    table.generation = generation;
    table.made = true;
  }
  std::vector<SharedString*>& list = id < VARIABLE_ID_USER_BASE ? table.builtins : table.users;
  const size_t at = static_cast<size_t>(id < VARIABLE_ID_USER_BASE ? id : id - VARIABLE_ID_USER_BASE);
  if (at >= list.size()) list.resize(at + 1, nullptr);
  if (list[at] == nullptr) list[at] = d::MakeRecord(id);
  return list[at];
}

}  // namespace bw

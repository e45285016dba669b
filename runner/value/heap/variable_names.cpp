#include "runner/value/heap/variable_names.h"

#include <cstdint>
#include <cstring>

#include "runner/value/heap/builtin_variables.h"
#include "runner/value/memory/memory_manager.h"
#include "runner/value/memory/name_map.h"

bw::VariableNameList VariableNameTable = {nullptr, 0, 0};
NameMap* VariableNameMap = nullptr;
bw::VariableNameList GlobalSlotNameList = {nullptr, 0, 0};
bw::VariableNameList GlobalNameList = {nullptr, 0, 0};

namespace bw {
namespace {

// The game data loader sets this from the header; before that, names are read the way every data
// file with structs and methods (the newer format) stores them.
bool g_newerFormat = true;

struct KeptReadId {
  const char* text = nullptr;
  uint32_t generation = 0;
  int32_t id = -1;
};
constexpr size_t kKeptReadIds = 512;

// Every name text the tables have handed out, by its content (the map's keys are the texts; its
// values mean nothing). A text lives for the run once it is handed out (ids, maps and compiled
// references keep its address), so a new data file that names the same variables is given the
// same texts again: reloading a file piles up no copies, and the texts stay reachable after the
// tables that listed them are replaced. An open-addressed map of the texts themselves: a game
// enters thousands at its load, and a table of nodes allocated one by one cost a heap block each.
NameMap*& LastingNames() {
  static NameMap* names = new NameMap(8);
  return names;
}

// The name's lasting text, or null when it has none yet.
char* KeptName(const char* name) {
  const NameMap::Entry* kept = LastingNames()->Find(name);
  return kept != nullptr ? const_cast<char*>(kept->key) : nullptr;
}

char* CopyName(const char* name) {
  if (char* kept = KeptName(name)) return kept;
  const size_t size = std::strlen(name) + 1;
  char* copy = static_cast<char*>(BW_ALLOC(size));
  if (copy == nullptr) return nullptr;  // reported by the memory manager
  std::memcpy(copy, name, size);
  LastingNames()->Insert(copy, 0);
  return copy;
}

// New positions are empty (the memory manager zero-fills what a reallocation adds).
void ResizeList(VariableNameList& list, int32_t capacity) {
  if (capacity == 0) return;
  auto* grown = static_cast<char**>(BW_REALLOC(list.names, sizeof(char*) * size_t(capacity)));
  if (grown == nullptr) return;  // reported by the memory manager
  list.names = grown;
  list.capacity = capacity;
}

// Exact, case-sensitive search of the used positions; empty positions are skipped.
int32_t FindInList(const VariableNameList& list, const char* name) {
  for (int32_t i = 0; i < list.count; ++i) {
    if (list.names[i] != nullptr && std::strcmp(list.names[i], name) == 0) return i;
  }
  return -1;
}

// The smallest power of two from 8 whose growth threshold (0.6 of it) holds `names` entries.
int32_t MapCapacityFor(int64_t names) {
  int32_t capacity = 8;
  while (capacity < (int32_t{1} << 30) && int64_t(float(capacity) * 0.6f) < names) capacity *= 2;
  return capacity;
}

NameMap& Map() {
  if (VariableNameMap == nullptr) VariableNameMap = new NameMap(8);
  return *VariableNameMap;
}

int32_t AddUserName(const char* name) {
  char* copy = CopyName(name);
  const int32_t n = copy != nullptr ? Value_VariableNameListAppend(VariableNameTable, copy) : -1;
  if (n < 0) return -1;  // allocation failure, already reported
  Map().Insert(copy, VARIABLE_ID_USER_BASE + n);
  return VARIABLE_ID_USER_BASE + n;
}

}  // namespace

void Value_VariableNameListReserve(VariableNameList& list, int32_t minCapacity) {
  if (list.capacity >= minCapacity) return;
  int32_t capacity = list.capacity;
  while (capacity < minCapacity) capacity = (capacity * 3 + 2) / 2;
  ResizeList(list, capacity);
}

char* Value_VariableLastingName(const char* name) { return name != nullptr ? CopyName(name) : nullptr; }

char* Value_VariableLastingNameOfLastingText(const char* text) {
  if (text == nullptr) return nullptr;
  if (char* kept = KeptName(text)) return kept;
  // The text becomes the name's lasting one: it outlives every table that will list it.
  LastingNames()->Insert(text, 0);
  return const_cast<char*>(text);
}

void Value_VariableLastingNamesReserve(size_t names) {
  NameMap*& kept = LastingNames();
  const int64_t want = int64_t{kept->Count()} + static_cast<int64_t>(names);
  const int32_t capacity = MapCapacityFor(want);
  if (capacity <= kept->Capacity()) return;
  // Entered once into a map of the final size, rather than rehashed at every doubling on the way.
  auto* grown = new NameMap(capacity);
  const NameMap::Entry* entries = kept->Entries();
  for (int32_t i = 0; i < kept->Capacity(); ++i)
    if (entries[i].hash > 0) grown->Insert(entries[i].key, 0);
  delete kept;
  kept = grown;
}

int32_t Value_VariableNameListAppend(VariableNameList& list, char* text) {
  const int32_t n = list.count;
  if (n == list.capacity) ResizeList(list, (list.capacity * 3 + 2) / 2);
  if (n >= list.capacity) return -1;  // allocation failure, already reported
  list.names[n] = text;
  list.count = n + 1;
  return n;
}

void Value_VariableNamesSetNewerFormat(bool newer) { g_newerFormat = newer; }

}  // namespace bw

bool bw::Variable_InitNameTables(int32_t globalCount, int32_t variableCount) {
  // Texts already handed out stay valid (names live for the whole run); only the arrays of
  // pointers and the map are replaced. The new ones are made before the old ones go: a failed
  // allocation is reported (and may throw) while the old tables, which the report itself may
  // read, are still whole, and leaves them as they were.
  if (globalCount < 0) globalCount = 0;
  if (variableCount < 0) variableCount = 0;
  bw::VariableNameList slots = {nullptr, 0, 0};
  bw::VariableNameList table = {nullptr, 0, 0};
  NameMap* map = nullptr;
  try {
    bw::ResizeList(slots, globalCount);
    bw::ResizeList(table, variableCount);
    // The map is made big enough for the names the tables are sized for: grown from 8 one
    // doubling at a time, a game's few thousand names would be rehashed about ten times.
    if (slots.capacity == globalCount && table.capacity == variableCount)
      map = new NameMap(bw::MapCapacityFor(int64_t{globalCount} + variableCount));
  } catch (...) {
    BW_FREE(slots.names);
    BW_FREE(table.names);
    throw;
  }
  if (map == nullptr) {
    BW_FREE(slots.names);
    BW_FREE(table.names);
    return false;
  }
  BW_FREE(GlobalSlotNameList.names);
  BW_FREE(VariableNameTable.names);
  delete VariableNameMap;
  GlobalSlotNameList = slots;
  VariableNameTable = table;
  VariableNameMap = map;
  bw::Value_VariableNamesChanged();
  return true;
}

int32_t bw::Variable_FindIdInNameMap(const char* name) {
  if (VariableNameMap == nullptr) return -1;
  const NameMap::Entry* entry = VariableNameMap->Find(name);
  return entry != nullptr ? entry->value : -1;
}

int32_t bw::Variable_GetOrAddId(const char* name) {
  const int32_t mapped = Variable_FindIdInNameMap(name);
  if (mapped >= 0) return mapped;
  const int32_t builtin = BuiltinVariable_Find(name);
  if (builtin >= 0) return builtin;
  return bw::AddUserName(name);
}

int32_t bw::Value_VariableFindReadId(const char* name) {
  if (name == nullptr) return -1;
  const int32_t hash = NameMap::Hash(name);
  if (BuiltinVariableNameMap != nullptr) {
    if (const NameMap::Entry* e = BuiltinVariableNameMap->Find(name, hash)) return e->value;
  }
  if (VariableNameMap == nullptr) return -1;
  const NameMap::Entry* entry = VariableNameMap->Find(name, hash);
  return entry != nullptr ? entry->value : -1;
}

int32_t bw::Value_VariableFindReadIdOfLastingText(const char* text) {
  thread_local bw::KeptReadId kept[bw::kKeptReadIds];
  bw::KeptReadId& k = kept[(reinterpret_cast<uintptr_t>(text) >> 3) % bw::kKeptReadIds];
  const uint32_t generation = bw::Value_VariableNamesGeneration();
  if (k.text == text && k.generation == generation && text != nullptr) return k.id;
  const int32_t id = Value_VariableFindReadId(text);
  // A name without an id may get one later: only a found id is kept.
  if (id >= 0) k = {text, generation, id};
  return id;
}

int32_t bw::Variable_FindId(const char* name) {
  const int32_t mapped = Variable_FindIdInNameMap(name);
  if (mapped >= 0) return mapped;
  return BuiltinVariable_Find(name);
}

int32_t bw::Variable_FindOrAddGlobalName(const char* name) {
  const int32_t builtin = BuiltinVariable_Find(name);
  if (builtin >= 0) return builtin;
  const int32_t found = bw::FindInList(GlobalNameList, name);
  if (found >= 0) return VARIABLE_ID_USER_BASE + found;
  // This list grows one entry at a time.
  bw::ResizeList(GlobalNameList, GlobalNameList.count + 1);
  if (GlobalNameList.count >= GlobalNameList.capacity) return -1;  // allocation failure, reported
  GlobalNameList.names[GlobalNameList.count] = bw::CopyName(name);
  return VARIABLE_ID_USER_BASE + GlobalNameList.count++;
}

int32_t bw::Variable_FindOrAddInstanceName(const char* name) {
  const int32_t slot = bw::FindInList(GlobalSlotNameList, name);
  if (slot >= 0) return slot;
  const int32_t mapped = Variable_FindIdInNameMap(name);
  if (mapped >= 0) return mapped;
  const int32_t builtin = BuiltinVariable_Find(name);
  if (builtin >= 0) return builtin;
  return bw::AddUserName(name);
}

void bw::Variable_AddNameWithId(const char* name, int32_t id) {
  char* copy = bw::CopyName(name);
  if (copy != nullptr) bw::Value_VariableAddLastingNameWithId(copy, id);
  else bw::Value_VariableNamesChanged();
}

void bw::Value_VariableAddLastingNameWithId(const char* lasting, int32_t id) {
  bw::Map().Insert(lasting, id);
  bw::Value_VariableNamesChanged();
}

const char* bw::Variable_GetName(int32_t id) {
  static const char kUnknown[] = "<unknown variable>";
  if (id < VARIABLE_ID_USER_BASE) return BuiltinVariable_GetName(id);
  const int32_t n = id - VARIABLE_ID_USER_BASE;
  if (!bw::g_newerFormat) {
    if (n < GlobalNameList.count && GlobalNameList.names[n] != nullptr) return GlobalNameList.names[n];
    return kUnknown;
  }
  // A used position can be empty when the loader placed names at fixed ids; the name map may
  // still know the id, so an empty position falls through to the map search.
  if (n < VariableNameTable.count && n < VariableNameTable.capacity &&
      VariableNameTable.names[n] != nullptr) {
    return VariableNameTable.names[n];
  }
  if (VariableNameMap != nullptr) {
    const NameMap::Entry* entries = VariableNameMap->Entries();
    for (int32_t i = VariableNameMap->Capacity() - 1; i >= 0; --i) {
      if (entries[i].hash > 0 && entries[i].value == id) return entries[i].key;
    }
  }
  return kUnknown;
}

int32_t bw::Variable_FindIdForDebugger(const char* name, int32_t scopeKind) {
  const int32_t builtin = BuiltinVariable_Find(name);
  if (builtin >= 0) return builtin;
  switch (scopeKind) {
    case 0:
    case 1:
    case 2:
    case 4:
      return Variable_FindIdInNameMap(name);
    default:
      return -1;
  }
}

void bw::Value_VariableShutdownNameTables() {}

/*
 * Keeps the built-in variables in a fixed array beside a map from name to array index.
 * Variable_Add appends to both, so the index doubles as the variable's id; lookups by name use the
 * map, and access by id goes straight to the array. Adding an entry or emptying the table is
 * announced through Value_VariableNamesChanged.
 */
#include "runner/value/memory/memory_manager.h"
#include "runner/value/heap/builtin_variables.h"

#include <cstdlib>
#include <cstring>

#include "runner/value/heap/global_scope.h"
#include "runner/value/memory/name_map.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/strings/shared_string.h"
#include "runner/value/heap/variable_names_generation.h"

BuiltinVariableEntry BuiltinVariableTable[bw::kBuiltinVariableCapacity];
int32_t BuiltinVariableCount = 0;
int32_t InstanceBuiltinCount = 0;
NameMap* BuiltinVariableNameMap = nullptr;

void bw::Variable_Add(const char* name, bw::VariableGetter getter, bw::VariableSetter setter,
                           bool /*settableHint*/) {
  // At 500 entries, indexes 0 to 499 are taken; a further variable is reported if a message hook
  // is set and then dropped, leaving the table unchanged.
  if (BuiltinVariableCount == bw::kBuiltinVariableCapacity) {
    if (bw::Value_RuntimeHooks().showMessage != nullptr)
      bw::Value_RuntimeHooks().showMessage("INTERNAL ERROR: Adding too many variables");
    return;
  }
  if (BuiltinVariableNameMap == nullptr) BuiltinVariableNameMap = new NameMap(8);
  BuiltinVariableEntry& e = BuiltinVariableTable[BuiltinVariableCount];
  MemoryManager::Free(e.name);
  e.name = bw::String_Duplicate(name);
  e.getter = getter;
  e.setter = setter;
  e.settable = setter != nullptr;
  e.floatField = -1;
  // The map receives the count before it is raised, so the first variable gets index 0.
  BuiltinVariableNameMap->Insert(name, BuiltinVariableCount);
  ++BuiltinVariableCount;
  bw::Value_VariableNamesChanged();
}

// The lookup also compares the text, so two names whose 31-bit hashes coincide are never
// confused.
int32_t bw::BuiltinVariable_Find(const char* name) {
  if (BuiltinVariableNameMap == nullptr || name == nullptr) return -1;
  const NameMap::Entry* e = BuiltinVariableNameMap->Find(name);
  return e ? e->value : -1;
}

// The entry must already have been added: an unknown name is ignored, and Variable_Add sets the
// field to -1.
void bw::Value_BuiltinVariableSetFloatField(const char* name, int32_t offset) {
  const int32_t index = BuiltinVariable_Find(name);
  if (index >= 0) BuiltinVariableTable[index].floatField = offset;
}

const char* bw::BuiltinVariable_GetName(int32_t index) {
  if (index < 0 || index >= BuiltinVariableCount) return "<unknown built-in variable>";
  return BuiltinVariableTable[index].name;
}

bool bw::BuiltinVariable_Get(CInstance* self, int32_t index, int32_t arrayIndex, RValue* out) {
  // The output is reset before the range check, so a bad index leaves it unset and not stale. Its
  // old content is not released, so it must not hold a reference.
  out->ptr = nullptr;
  out->kind = KIND_UNSET;
  if (index < 0 || index >= BuiltinVariableCount) return false;
  // The getter is called without a null test, so every registered variable needs one.
  return BuiltinVariableTable[index].getter(self, arrayIndex, out);
}

void bw::VariableTable_Init() {
  delete BuiltinVariableNameMap;
  BuiltinVariableNameMap = new NameMap(8);
  for (BuiltinVariableEntry& e : BuiltinVariableTable) {
    MemoryManager::Free(e.name);
    e = BuiltinVariableEntry{};
  }
  BuiltinVariableCount = 0;
  // Variable_Add does not advance this count; it stays 0 until the registering code sets it.
  InstanceBuiltinCount = 0;
  bw::Value_VariableNamesChanged();
}

// Unlike VariableTable_Init this leaves no map behind, so BuiltinVariable_Find answers -1 until
// Variable_Add creates a new one, and it frees the global flags too.
void bw::BuiltinVariable_ClearTable() {
  for (BuiltinVariableEntry& e : BuiltinVariableTable) {
    MemoryManager::Free(e.name);
    e = BuiltinVariableEntry{};
  }
  BuiltinVariableCount = 0;
  delete BuiltinVariableNameMap;
  BuiltinVariableNameMap = nullptr;
  bw::Value_VariableNamesChanged();
  bw::Value_GlobalVariableFlagsFree();
}

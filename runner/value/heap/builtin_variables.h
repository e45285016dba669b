#pragma once
// The built-in variable table: one fixed array of named getter/setter routines. A variable id
// below 10000 is an index into it. Ids 0 .. InstanceBuiltinCount-1 are instance variables (they
// work on the instance they are applied to); the rest are global variables that ignore the
// instance. Entries are appended at start-up and never removed until the launch shuts down.

#include <cstdint>

struct RValue;
class CInstance;
class NameMap;

namespace bw {
// Getter: (self, array index, out value) -> success. Setter: (self, array index, value).
using VariableGetter = bool (*)(CInstance* self, int32_t arrayIndex, RValue* out);
using VariableSetter = bool (*)(CInstance* self, int32_t arrayIndex, RValue* value);

constexpr int32_t kBuiltinVariableCapacity = 500;
constexpr int32_t kBuiltinVariableIdLimit = 9999;
}  // namespace bw

struct BuiltinVariableEntry {
  char* name;  // private copy owned by the table
  bw::VariableGetter getter;
  bw::VariableSetter setter;
  bool settable;  // exactly when a setter is given
  // Byte offset in the instance record of the single-precision field whose value the getter
  // gives whole (a real with no flags), or -1: compiled code may read the field where it lies.
  int32_t floatField;
};

extern BuiltinVariableEntry BuiltinVariableTable[bw::kBuiltinVariableCapacity];
extern int32_t BuiltinVariableCount;
extern int32_t InstanceBuiltinCount;
extern NameMap* BuiltinVariableNameMap;

namespace bw {
// `name` must live for the whole run: the name map keeps the caller's text. The settable hint
// is ignored; an entry is settable exactly when it has a setter.
void Variable_Add(const char* name, bw::VariableGetter getter, bw::VariableSetter setter,
                       bool settableHint = false);
int32_t BuiltinVariable_Find(const char* name);
// Marks the entry named `name` as reading the float at byte `offset` of the instance record (see
// floatField); a later Variable_Add of any entry starts unmarked.
void Value_BuiltinVariableSetFloatField(const char* name, int32_t offset);
const char* BuiltinVariable_GetName(int32_t index);
bool BuiltinVariable_Get(CInstance* self, int32_t index, int32_t arrayIndex, RValue* out);
// Empties the table for the families that their owners then register, the instance family first
// (its ids are 0 .. InstanceBuiltinCount - 1), then the global family (Main_RunnerRegisterVariables,
// runner/base/launch.h, does all three).
void VariableTable_Init();
void BuiltinVariable_ClearTable();
}  // namespace bw


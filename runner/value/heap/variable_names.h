#pragma once
// Variable name registry: ids for user variable names (members of instances and structs, and
// globals) and names back for ids. User ids start at 100000; built-in variables keep their table
// indices below 10000 and are answered by the built-in variable table. Names are never removed and
// an id, once handed out, never changes during a run; the texts live for the whole run.

#include <cstddef>
#include <cstdint>

#include "runner/value/heap/variable_names_generation.h"

class NameMap;

constexpr int32_t VARIABLE_ID_USER_BASE = 100000;

namespace bw {

// A growable array of name texts (each from Value_VariableLastingName); empty positions are null.
struct VariableNameList {
  char** names;
  int32_t count;     // used positions
  int32_t capacity;  // allocated positions
};

// Grows the list (to (capacity * 3 + 2) / 2 positions while that is short of `minCapacity`).
void Value_VariableNameListReserve(VariableNameList& list, int32_t minCapacity);
// The run-long text of `name`: the same text for the same name every time, never freed (null for
// null, or after a reported allocation failure). Every text a name list holds is one of these.
char* Value_VariableLastingName(const char* name);
// The same for a text that itself lives for the whole run and never changes (a name record's
// literal in the program): the text becomes its name's lasting text unless the name has one
// already, and is not copied.
char* Value_VariableLastingNameOfLastingText(const char* text);
// Room for `names` more lasting texts, for a caller about to hand out many at once.
void Value_VariableLastingNamesReserve(size_t names);
// Appends `text` (a lasting name) at position count, growing as above; returns the position
// (-1 after a reported allocation failure).
int32_t Value_VariableNameListAppend(VariableNameList& list, char* text);

// Selects the list Variable_GetName reads for user ids: set by the game data loader when the
// header announces the newer data format (bytecode version 15 and later).
void Value_VariableNamesSetNewerFormat(bool newer);

}  // namespace bw

// Names of ids 100000 + position.
extern bw::VariableNameList VariableNameTable;
// Name -> id for every VariableNameTable name and for names entered with a fixed id by the loader.
extern NameMap* VariableNameMap;
// Newer format: position n is the id handed out for that global name by
// Variable_FindOrAddInstanceName. Filled by the loader.
extern bw::VariableNameList GlobalSlotNameList;
// Older format: global variable names, position n has the id 100000 + n.
extern bw::VariableNameList GlobalNameList;

namespace bw {
// Empties and reallocates GlobalSlotNameList (capacity G) and VariableNameTable (capacity V) and
// makes a new empty VariableNameMap; a negative count is taken as 0. When the new tables cannot
// be allocated (reported by the memory manager) the old ones stay as they were and the result is
// false.
bool Variable_InitNameTables(int32_t globalCount, int32_t variableCount);
// The general name -> id routine: the name map, then the built-in variables, else a new id.
int32_t Variable_GetOrAddId(const char* name);
// The name map id, else the built-in index, else -1; never adds.
int32_t Variable_FindId(const char* name);
// The built-in index, else the name map id, else -1 (the order a read by name resolves in);
// never adds. The name is hashed once for both tables.
int32_t Value_VariableFindReadId(const char* name);
// The same for a text that never changes and lives for the run (a constant string record's), kept
// by the text's address for this thread: a read names the same few members again and again. Only
// found ids are kept, and every change of the tables forgets them.
int32_t Value_VariableFindReadIdOfLastingText(const char* text);
// (The ids kept above are forgotten when the tables change: variable_names_generation.h.)
// The name map only; -1 when absent.
int32_t Variable_FindIdInNameMap(const char* name);
// Older-format binding of a global name.
int32_t Variable_FindOrAddGlobalName(const char* name);
// Newer-format binding of a variable name.
int32_t Variable_FindOrAddInstanceName(const char* name);
// Enters a copy of `name` with the given id in VariableNameMap.
void Variable_AddNameWithId(const char* name, int32_t id);
// Never fails: "<unknown variable>" when the id has no name.
const char* Variable_GetName(int32_t id);
// A built-in index, else for scope kinds 0, 1, 2 and 4 the name map id, else -1.
int32_t Variable_FindIdForDebugger(const char* name, int32_t scopeKind);
// Enters `lasting` itself with the given id in VariableNameMap, for a caller whose copy lives for
// the whole run already (as every name in the tables does).
void Value_VariableAddLastingNameWithId(const char* lasting, int32_t id);
// Shutdown hook: the tables live for the whole run, so there is nothing to release.
void Value_VariableShutdownNameTables();
}  // namespace bw

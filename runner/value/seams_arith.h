#pragma once
// Stand-ins for routines that other parts of the runtime own and that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

#include <cstddef>

// Scripts table (branch `code`): index of the last script named exactly `name`, -1 when none.
int Script_FindIndex(const char* name);

// Extension packages (platform services, later): id of the first extension function named `name`,
// -1 when none. No packages are loaded yet, so the table is empty.
int Extension_FindFunctionId(const char* name);

class VxObjectBase;
struct ScriptArray;

namespace bw {
// Array holder (branch `code`, GCArrayThing): a new registered holder object (object kind 5) with
// its empty record (owner null, no elements, stamp 0, count 0, flags 0, length 0).
VxObjectBase* ArrayHolder_New(ScriptArray** record);
}  // namespace bw

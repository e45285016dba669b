#pragma once
// Stand-ins for routines that other parts of the runtime own and that are not in the tree yet.
// Each entry names its owner; delete it when the owner's definition arrives.

// Extension packages (platform services, later): id of the first extension function named `name`,
// -1 when none. No packages are loaded yet, so the table is empty.
int Extension_FindFunctionId(const char* name);

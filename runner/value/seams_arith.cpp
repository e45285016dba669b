#include "runner/value/seams_arith.h"

// Owner: branch `code` (scripts table). No scripts are loaded before that table exists.
int Script_FindIndex(const char* /*name*/) { return -1; }

// Owner: extension packages (platform services). The extension table is empty until packages load.
int Extension_FindFunctionId(const char* /*name*/) { return -1; }

#include "runner/value/seams_arith.h"

// Owner: extension packages (platform services). The extension table is empty until packages load.
int Extension_FindFunctionId(const char* /*name*/) { return -1; }

// Stand-in until runner/builtins builds the data-structure built-ins (see
// data_structures_standin.h).
#include "runner/builtins/data_structures_standin.h"

void DataStructures_SetReleaseMode(bool) {}

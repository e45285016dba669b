// Stand-in until runner/debug builds the profiler (see profiler_standin.h).
#include "runner/debug/profiler_standin.h"

void Profiler_Free() {}
void Profiler_WriteRequestedDump() {}

// Stand-in until runner/debug builds the profiler (see profiler_standin.h).
#include "runner/debug/profiler_standin.h"

void Profiler_Free() {}
void Profiler_WriteRequestedDump() {}

namespace bw {
bool g_profilerOn = false;
int g_profilerSectionsTimed = 0;
void Profiler_BeginSection(int, int) {}
void Profiler_EndSection(int, int) { ++g_profilerSectionsTimed; }
void Profiler_EndCallSection() {}
}  // namespace bw

#pragma once
// Stand-in until runner/debug builds the profiler: nothing is recorded, so nothing is freed or
// written; timed sections are only counted.

void Profiler_Free();
void Profiler_WriteRequestedDump();

namespace bw {
// The profiler's timed sections.
extern bool g_profilerOn;
void Profiler_BeginSection(int group, int section);
void Profiler_EndSection(int group, int section);
// Ends the section of the script call being left.
void Profiler_EndCallSection();
extern int g_profilerSectionsTimed;  // sections closed (test support)
}  // namespace bw

#pragma once
// Stand-in until runner/debug builds the profiler: nothing is recorded, so nothing is freed or
// written.

void Profiler_Free();
void Profiler_WriteRequestedDump();

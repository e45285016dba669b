#pragma once
// The audio library's service tables: memory, files, logging, mutexes and threads. The runner's
// routines are in force from the first call; a host (a tool, a test) may replace a table whole
// through its setter before initialisation. Null puts the runner's table back; a table with a
// routine missing is refused with code 3 and the one in force stays.
#include <cstdint>

#include "runner/audio/mixer/vxal_hooks.h"

struct VxAL_LogFunction {
  VxAL_Logger log;
};

namespace bw {
int32_t VxAL_SetAllocatorFunctions(const VxAL_Allocator* table);
int32_t VxAL_SetFilesystemFunctions(const VxAL_FilesystemFunctions* table);
int32_t VxAL_SetLoggingFunctions(const VxAL_LogFunction* table);
int32_t VxAL_SetMutexFunctions(const VxAL_MutexFunctions* table);
int32_t VxAL_SetThreadFunctions(const VxAL_ThreadFunctions* table);
// Fills a file table with the runner's routines: paths are UTF-8 and files are read as bytes.
void VxAL_DefaultFileOps(VxAL_FilesystemFunctions* table);
}  // namespace bw

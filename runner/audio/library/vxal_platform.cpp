// The platform tables (vxal_platform.h): the defaults and the whole-table setters, each a copy
// of the table in force with one table changed. Set before VxAL_Init, on the main thread.

#include "runner/audio/library/vxal_platform.h"

#include "runner/audio/library/vxal_result.h"

namespace bw::vxal_platform {
int32_t Refuse(const char* text) { return VxAL_SetLastError(VxAL_MissingArgument, "%s", text); }

// Installs the group a table hands in, or the runner's own for null; the other groups stay.
template <typename Table, typename Complete>
int32_t Replace(const Table* table, Table AudioHooks::*group, Complete complete, const char* missing) {
  const Table t = table ? *table : Audio_DefaultHooks().*group;
  if (!complete(t)) return Refuse(missing);
  AudioHooks h = Audio_Hooks();
  h.*group = t;
  Audio_SetHooks(h);
  return VxAL_Ok;
}
}  // namespace bw::vxal_platform

using bw::AudioHooks;
using bw::vxal_platform::Replace;

int32_t bw::VxAL_SetAllocatorFunctions(const VxAL_Allocator* table) {
  return Replace(table, &AudioHooks::allocator,
                 [](const VxAL_Allocator& t) { return t.allocate && t.release; },
                 "Required allocator function was not supplied\n");
}

int32_t bw::VxAL_SetFilesystemFunctions(const VxAL_FilesystemFunctions* table) {
  return Replace(table, &AudioHooks::files,
                 [](const VxAL_FilesystemFunctions& t) {
                   return t.open && t.close && t.read && t.seek && t.tell;
                 },
                 "Required filesystem function was not supplied\n");
}

int32_t bw::VxAL_SetLoggingFunctions(const VxAL_LogFunction* table) {
  const VxAL_Logger* log = table ? &table->log : nullptr;
  return Replace(log, &AudioHooks::logger, [](VxAL_Logger t) { return t != nullptr; },
                 "Required logging function was not supplied\n");
}

int32_t bw::VxAL_SetMutexFunctions(const VxAL_MutexFunctions* table) {
  return Replace(table, &AudioHooks::mutex,
                 [](const VxAL_MutexFunctions& t) {
                   return t.create && t.destroy && t.lock && t.unlock;
                 },
                 "Required mutex function was not supplied\n");
}

int32_t bw::VxAL_SetThreadFunctions(const VxAL_ThreadFunctions* table) {
  return Replace(table, &AudioHooks::thread,
                 [](const VxAL_ThreadFunctions& t) {
                   return t.start && t.stop && t.stop_requested && t.sleep;
                 },
                 "Required thread function was not supplied\n");
}

void bw::VxAL_DefaultFileOps(VxAL_FilesystemFunctions* table) {
  if (table) *table = bw::Audio_DefaultHooks().files;
}

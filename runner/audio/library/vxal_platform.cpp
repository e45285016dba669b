// The platform tables (vxal_platform.h): the defaults and the whole-table setters, each a copy
// of the table in force with one table changed. Set before VxAL_Init, on the main thread.

#include "runner/audio/library/vxal_platform.h"

#include "runner/audio/library/vxal_result.h"

namespace bw::vxal_platform {
int32_t Refuse(const char* text) { return VxAL_SetLastError(VxAL_MissingArgument, "%s", text); }

// Applies a changed copy of the hooks; the other tables stay as they are.
template <typename Fn>
int32_t Replace(Fn change) {
  AudioHooks h = Audio_Hooks();
  change(h);
  Audio_SetHooks(h);
  return VxAL_Ok;
}
}  // namespace bw::vxal_platform

using bw::vxal_platform::Refuse;
using bw::vxal_platform::Replace;

int32_t VxAL_SetAllocatorFunctions(const VxAL_Allocator* table) {
  const VxAL_Allocator t = table ? *table : bw::Audio_DefaultHooks().allocator;
  if (!t.allocate || !t.release) return Refuse("Required allocator function was not supplied\n");
  return Replace([&](bw::AudioHooks& h) { h.allocator = t; });
}

int32_t VxAL_SetFilesystemFunctions(const VxAL_FilesystemFunctions* table) {
  const VxAL_FilesystemFunctions t = table ? *table : bw::AudioHooks::DefaultFiles();
  if (!t.open || !t.close || !t.read || !t.seek || !t.tell)
    return Refuse("Required filesystem function was not supplied\n");
  bw::Audio_SetFileHooks(t);
  return VxAL_Ok;
}

int32_t VxAL_SetLoggingFunctions(const VxAL_LogFunction* table) {
  const VxAL_Logger log = table ? table->log : bw::Audio_DefaultHooks().logger;
  if (!log) return Refuse("Required logging function was not supplied\n");
  return Replace([&](bw::AudioHooks& h) { h.logger = log; });
}

int32_t VxAL_SetMutexFunctions(const VxAL_MutexFunctions* table) {
  const VxAL_MutexFunctions t = table ? *table : bw::Audio_DefaultHooks().mutex;
  if (!t.create || !t.destroy || !t.lock || !t.unlock)
    return Refuse("Required mutex function was not supplied\n");
  return Replace([&](bw::AudioHooks& h) { h.mutex = t; });
}

int32_t VxAL_SetThreadFunctions(const VxAL_ThreadFunctions* table) {
  const VxAL_ThreadFunctions t = table ? *table : bw::Audio_DefaultHooks().thread;
  if (!t.start || !t.stop || !t.stop_requested || !t.sleep)
    return Refuse("Required thread function was not supplied\n");
  return Replace([&](bw::AudioHooks& h) { h.thread = t; });
}

void VxAL_DefaultFileOps(VxAL_FilesystemFunctions* table) {
  // Linux paths are UTF-8 bytes already: no conversion is needed before the byte-mode open.
  if (table) *table = bw::AudioHooks::DefaultFiles();
}

// The wrapper guard and the library's result codes reported (see audio_guard.h). Main thread
// only: the flags are plain, and the text reported is the library's last error, which the next
// library call overwrites, so a code is reported right after the call that returned it.
#include "runner/audio/engine/audio_guard.h"

#include "runner/audio/library/vxal_core.h"
#include "runner/base/command_line.h"
#include "runner/value/memory/runtime_hooks.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {
bool g_initialised = false;
bool g_throwOnError = true;
constexpr const char* kUnknownError = "Unknown vxal error - please report this as a bug!\n";
}  // namespace
bool Audio_IsDisabled() { return Base_Switches().audioDisabled; }
bool Audio_IsInitialised() { return g_initialised; }
void Audio_SetInitialised(bool on) { g_initialised = on; }

bool Audio_Blocked(const char* wrapper) {
  if (Audio_IsDisabled()) return true;
  if (!g_initialised) {
    Value_MainConsolePrintf("Warning: Prevented call into an uninitialised vxal from %s\n", wrapper);
    return true;
  }
  return false;
}

const char* Audio_ErrorText(int32_t code) {
  if (code == VxAL_Ok || code == VxAL_NothingPending) return nullptr;
  if (code >= VxAL_Failed && code <= VxAL_InvalidValue) return VxAL_GetLastError();
  return kUnknownError;
}
}  // namespace bw

// The codes split by whose fault they are: 1, 2, 3 and 6 (a failure, the library down, a null
// pointer from the engine, a sound instance that has already ended) say nothing wrong about the
// script's call, so they only print; 4, 5 and 7 (an invalid operation, handle or value) are the
// script's misuse and raise while throw-on-error is set.
int32_t bw::Audio_ReportError(int32_t code, const char*) {
  const char* text = bw::Audio_ErrorText(code);
  if (text == nullptr) return code;
  const bool printOnly = code == VxAL_Failed || code == VxAL_NotInitialised ||
                         code == VxAL_MissingArgument || code == VxAL_InvalidSoundInstance;
  if (printOnly || !bw::g_throwOnError)
    bw::Value_MainConsolePrintf("Error: %s", text);
  else
    Runtime_ReportError("%s", text);
  return code;
}

void bw::Audio_SetThrowOnError(bool on) { bw::g_throwOnError = on; }

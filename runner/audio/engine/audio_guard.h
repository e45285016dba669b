#pragma once
// The wrapper guard and the report: a wrapper returns its off value while audio is disabled or
// the library is not initialised (the warning names the wrapper, its own function name), and every
// library result code becomes a console line or a script runtime error. Both stand below the
// engine's life cycle (audio_interface.h), which starts the library and reports through them too.
#include <cstdint>

namespace bw {
void Audio_SetThrowOnError(bool on);
// Codes 0 and 8 pass silently; 1, 2, 3 and 6 print the library's text; 4, 5, 7 and unknown codes
// raise it as a runtime error while throw-on-error is set, else print it. Returns the code.
int32_t Audio_ReportError(int32_t code, const char* context);
}  // namespace bw

#define BW_AUDIO_GUARD(...) \
  if (bw::Audio_Blocked(__func__)) return __VA_ARGS__

namespace bw {
bool Audio_IsDisabled();
bool Audio_IsInitialised();
// Marks the interface started or stopped; tests mark it started without starting the library.
void Audio_SetInitialised(bool on);
// The wrapper guard: true (the caller returns its off value) when audio is disabled (silently)
// or the library is not initialised (with the warning naming the wrapper).
bool Audio_Blocked(const char* wrapper);
// The code's report text, or null for the codes that pass silently.
const char* Audio_ErrorText(int32_t code);
// Reports a library result and tells whether the call succeeded.
inline bool Audio_Ok(int32_t code) { return Audio_ReportError(code, nullptr) == 0; }
}  // namespace bw

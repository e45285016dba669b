#pragma once
// The wrapper guard: a wrapper returns its off value while audio is disabled or the library is
// not initialised; the warning names the wrapper (its own function name).
#include "runner/audio/engine/audio_interface.h"

#define BW_AUDIO_GUARD(...) \
  if (bw::Audio_Blocked(__func__)) return __VA_ARGS__

namespace bw {
// Reports a library result and tells whether the call succeeded.
inline bool Audio_Ok(int32_t code) { return Audio_ReportError(code, nullptr) == 0; }
}  // namespace bw

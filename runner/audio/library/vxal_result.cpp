// The last error's text (vxal_result.h): one buffer for the library, written by the failing
// entry point and read by the engine right after it; main thread only.

#include "runner/audio/library/vxal_result.h"

#include <cstdarg>
#include <cstdio>

namespace bw::vxal_result {
char g_last_error[1024] = "";
}  // namespace bw::vxal_result

int32_t bw::VxAL_SetLastError(int32_t code, const char* format, ...) {
  va_list args;
  va_start(args, format);
  std::vsnprintf(bw::vxal_result::g_last_error, sizeof bw::vxal_result::g_last_error, format, args);
  va_end(args);
  return code;
}

const char* bw::VxAL_GetLastError() { return bw::vxal_result::g_last_error; }

#pragma once
// The library's result codes and its last-error text. Every entry point returns one of these
// codes; a code other than VxAL_Ok leaves its text in the last error, which the engine reads
// before the next call can overwrite it (codes 1, 2, 3 and 6 become console lines, the others
// script errors). This file calls nothing, so every file of the library may use it.
#include <cstdint>

enum VxAL_Result : int32_t {
  VxAL_Ok = 0,
  VxAL_Failed = 1,
  VxAL_NotInitialised = 2,
  VxAL_MissingArgument = 3,
  VxAL_InvalidOperation = 4,
  VxAL_InvalidHandle = 5,
  VxAL_InvalidSoundInstance = 6,
  VxAL_InvalidValue = 7,
  VxAL_NothingPending = 8,
};

namespace bw {
// Formats the text into the library's last error (1,023 characters at most) and returns code.
int32_t VxAL_SetLastError(int32_t code, const char* format, ...);
const char* VxAL_GetLastError();
}  // namespace bw

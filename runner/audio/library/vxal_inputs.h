#pragma once
// The audio library's inputs: capture devices listed by name, opened with the fixed recording
// format (16 kHz mono 16-bit) under reusable handles, polled and read by the engine each frame.
#include <cstdint>

namespace bw {
int32_t VxAL_InputGetCount(int32_t* out_count);
int32_t VxAL_InputGetInfo(int32_t index, const char** out_name);
int32_t VxAL_InputStart(int32_t index, int32_t* out_handle);
int32_t VxAL_InputStop(int32_t handle);
int32_t VxAL_InputGetNumActive(int32_t* out_count);
}  // namespace bw
// Up to capacity active handles, lowest first, and how many were written. A stopped input's
// handle is reused, so the active ones need not run from 0 to the active count.
namespace bw {
int32_t Audio_VxALInputGetActiveHandles(int32_t* out_handles, int32_t capacity, int32_t* out_count);
int32_t VxAL_InputGetAvailable(int32_t handle, int32_t* out_bytes);
int32_t VxAL_InputRead(int32_t handle, void* destination, int32_t bytes);

// Stops every capturing input and empties the pool (the library's shutdown).
void Audio_StopAllInputs();
}  // namespace bw

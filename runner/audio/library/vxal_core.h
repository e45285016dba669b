#pragma once
// The audio library's life cycle: initialisation, the per-frame tick and sub-tick, shutdown, the
// playback-ended events, the device format and the decibel conversions. This is the top of the
// library: Init, Tick and Quit step every part below in a fixed order (read VxAL_Tick for it),
// and nothing below calls back up here. Every entry point runs on the game's main thread.
#include <cstdint>

#include "runner/audio/library/vxal_result.h"

namespace bw {
int32_t VxAL_Init();
int32_t VxAL_Tick();
// One pass of the decoding work that runs on the main thread.
int32_t VxAL_SubTick();
int32_t VxAL_Quit();
int32_t VxAL_EngineIsAvailable(int32_t* out);
}  // namespace bw
// The oldest playback-ended event: 3 without an out-pointer, 8 when there is none.
struct PlaybackEvent;
namespace bw {
int32_t VxAL_GetNextPlaybackEvent(PlaybackEvent* out);
int32_t VxAL_DbToLin(double decibels, double* out);
int32_t VxAL_LinToDb(double value, double* out);
// {sample rate, channel count} of the current output device, {0, 0} without one.
void VxAL_GetDeviceFormat(int32_t out[2]);
}  // namespace bw

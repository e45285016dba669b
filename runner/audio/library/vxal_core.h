#pragma once
// The audio library's life cycle: initialisation, the per-frame tick and sub-tick, shutdown, the
// playback-ended events, the device format and the decibel conversions. This is the top of the
// library: Init, Tick and Quit step every part below in a fixed order (read Audio_VxALTick for it),
// and nothing below calls back up here. Every entry point runs on the game's main thread.
#include <cstdint>

#include "runner/audio/library/vxal_result.h"

namespace bw {
int32_t Audio_VxALInit();
int32_t Audio_VxALTick();
// One pass of the decoding work that runs on the main thread.
int32_t Audio_VxALSubTick();
int32_t Audio_VxALQuit();
int32_t Audio_VxALEngineIsAvailable(int32_t* out);
}  // namespace bw
// The oldest playback-ended event: 3 without an out-pointer, 8 when there is none.
struct PlaybackEvent;
namespace bw {
int32_t Audio_VxALGetNextPlaybackEvent(PlaybackEvent* out);
int32_t Audio_VxALDbToLin(double decibels, double* out);
int32_t Audio_VxALLinToDb(double value, double* out);
// {sample rate, channel count} of the current output device, {0, 0} without one.
void Audio_VxALGetDeviceFormat(int32_t out[2]);
}  // namespace bw

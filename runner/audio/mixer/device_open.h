#pragma once
// Opening and closing the output device and the device queries: the maker's device (SDL unless a
// test set another), else the null device, so the game always has an output that mixes.
#include <cstdint>

#include "runner/audio/mixer/audio_device.h"

ALCdevice_struct* vxalcOpenDevice(const char* name);
bool vxalcCloseDevice(ALCdevice_struct* device);
void vxalcGetIntegerv(ALCdevice_struct* device, int parameter, int size, int32_t* values);
const char* vxalcGetString(ALCdevice_struct* device, int parameter);

namespace bw {
// The output device vxalcOpenDevice tries before the null device. Tests set a maker that fails
// to exercise the fallback; null restores the SDL device.
using OutputDeviceMaker = ALCdevice_struct* (*)();
void Audio_SetOutputDeviceMaker(OutputDeviceMaker maker);
}  // namespace bw

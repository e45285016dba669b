#pragma once
// Opening and closing the output device and the device queries: the maker's device (SDL unless a
// test set another), else the null device, so the game always has an output that mixes.
#include <cstdint>

#include "runner/audio/mixer/audio_device.h"

namespace bw {
ALCdevice_struct* Audio_VxalcOpenDevice(const char* name);
bool Audio_VxalcCloseDevice(ALCdevice_struct* device);
void Audio_VxalcGetIntegerv(ALCdevice_struct* device, int parameter, int size, int32_t* values);
const char* Audio_VxalcGetString(ALCdevice_struct* device, int parameter);

// The output device Audio_VxalcOpenDevice tries before the null device. Tests set a maker that fails
// to exercise the fallback; null restores the SDL device.
using OutputDeviceMaker = ALCdevice_struct* (*)();
void Audio_SetOutputDeviceMaker(OutputDeviceMaker maker);
}  // namespace bw

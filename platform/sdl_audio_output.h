#pragma once
// A thin adapter over SDL2's audio output: opens the default playback device with a callback
// that runs on SDL's audio thread, reports the format SDL gave, and flags the device's removal.
#include <cstdint>

namespace bw {

struct SdlAudioFormat {
  int rate = 0;
  int channels = 0;
  int bits = 0;         // bits per sample
  bool is_float = false;
};

using SdlAudioCallback = void (*)(void* user, uint8_t* stream, int bytes);
using SdlAudioRemoved = void (*)();

// Opens the default output with 32-bit float stereo at the rate asked for, letting SDL change
// the rate and the channel count. Returns 0 on failure, else the device id; the callback is
// paused until SdlAudio_Start.
uint32_t SdlAudio_Open(int rate, SdlAudioCallback callback, void* user, SdlAudioFormat* have);
void SdlAudio_Start(uint32_t device);
void SdlAudio_Pause(uint32_t device);
// Closes the device; SDL waits for a running callback to end first.
void SdlAudio_Close(uint32_t device);
// Called (from any thread) when an open output device is removed.
void SdlAudio_SetRemovedHandler(SdlAudioRemoved handler);

}  // namespace bw

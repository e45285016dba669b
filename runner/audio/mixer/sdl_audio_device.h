#pragma once
// The output device on SDL2 audio: SDL's callback is the mixing thread, mixing exactly the block
// SDL asks for. The removal of the device raises the device-change flag; the library's tick then
// opens a new device.
#include <cstdint>

#include "runner/audio/mixer/audio_device.h"

struct ALCdevice_sdl : ALCdevice_struct {
  ~ALCdevice_sdl() override;
  void OpenOutput(const char* name) override;
  void StopOutput() override;
  void StartOutput() override;
  void StartMixing() override;
  void StopMixing() override;

  uint32_t sdl_device = 0;
  int frame_bytes = 0;
};

namespace bw {
// The device format code for a stream of the given sample kind and channel count.
int Audio_SdlAudioFormatCode(bool is_float, int bits, int channels);
}  // namespace bw

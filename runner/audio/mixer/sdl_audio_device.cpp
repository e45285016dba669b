// The SDL output device (sdl_audio_device.h). Callback is SDL's audio thread, the mixing thread:
// catch up after a device switch, mix the block, then move the sources on by it.

#include "runner/audio/mixer/sdl_audio_device.h"

#include <cstring>

#include "platform/sdl_audio_output.h"
#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/sound_mixer.h"

namespace bw {
namespace sdl_audio_device {
void Callback(void* user, uint8_t* stream, int bytes) {
  auto* device = static_cast<ALCdevice_sdl*>(user);
  if (device->frame_bytes <= 0) return;
  const int frames = bytes / device->frame_bytes;
  if (frames <= 0) return;
  device->CatchUpAfterSwitch(frames);
  Mixer_MixToDevice(device, stream, frames, true);
  SoundMixer_UpdateSources(device, frames);
}

void Removed() { AudioDevice_SignalChanged(); }
}  // namespace sdl_audio_device

int Audio_SdlAudioFormatCode(bool is_float, int bits, int channels) {
  static const int float_codes[9] = {0, AL_FORMAT_MONO_FLOAT32, AL_FORMAT_STEREO_FLOAT32, 0,
                                     AL_FORMAT_QUAD32, 0, AL_FORMAT_51CHN32, AL_FORMAT_61CHN32,
                                     AL_FORMAT_71CHN32};
  static const int s16_codes[9] = {0, AL_FORMAT_MONO16, AL_FORMAT_STEREO16, 0, AL_FORMAT_QUAD16,
                                   0, AL_FORMAT_51CHN16, AL_FORMAT_61CHN16, AL_FORMAT_71CHN16};
  static const int u8_codes[9] = {0, AL_FORMAT_MONO8, AL_FORMAT_STEREO8, 0, AL_FORMAT_QUAD8,
                                  0, AL_FORMAT_51CHN8, AL_FORMAT_61CHN8, AL_FORMAT_71CHN8};
  const int* table = is_float && bits == 32 ? float_codes
                   : !is_float && bits == 16 ? s16_codes
                   : !is_float && bits == 8 ? u8_codes : nullptr;
  if (!table) return AL_FORMAT_STEREO_FLOAT32;
  const int c = channels >= 1 && channels <= 8 ? channels : 1;
  return table[c] ? table[c] : table[1];
}
}  // namespace bw

ALCdevice_sdl::~ALCdevice_sdl() {
  if (sdl_device) bw::SdlAudio_Close(sdl_device);
}

void ALCdevice_sdl::OpenOutput(const char*) {
  bw::SdlAudioFormat have;
  sdl_device = bw::SdlAudio_Open(48000, bw::sdl_audio_device::Callback, this, &have);
  if (!sdl_device) return bw::Audio_ALSetError(AL_INVALID_VALUE);
  frequency = static_cast<uint32_t>(have.rate);
  format = bw::Audio_SdlAudioFormatCode(have.is_float, have.bits, have.channels);
  reserved1 = 1;
  channel_count = have.channels;
  frame_bytes = have.channels * have.bits / 8;
  // A layout without a format of its own (3 or 5 channels, other sample widths) would have the
  // mixer write frames of another shape than SDL's: refuse it, so the null device takes over.
  if (bw::Audio_FormatChannels(format) != have.channels ||
      bw::Audio_FormatBytesPerSample(format) * 8 != have.bits) {
    bw::SdlAudio_Close(sdl_device);
    sdl_device = 0;
    return bw::Audio_ALSetError(AL_INVALID_VALUE);
  }
  bw::SdlAudio_SetRemovedHandler(bw::sdl_audio_device::Removed);
}

void ALCdevice_sdl::StopOutput() {}
void ALCdevice_sdl::StartOutput() {}
void ALCdevice_sdl::StartMixing() {
  if (sdl_device) bw::SdlAudio_Start(sdl_device);
}
void ALCdevice_sdl::StopMixing() {
  if (sdl_device) bw::SdlAudio_Pause(sdl_device);
}

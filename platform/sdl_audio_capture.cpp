/*
 * Records through SDL's queue mode: with no callback set, SDL buffers the input until
 * SdlCapture_Dequeue takes it. Each successful open holds one reference on the audio subsystem,
 * which SdlCapture_Close gives back.
 */
#include "platform/sdl_audio_capture.h"

#include <SDL.h>

namespace bw {

std::vector<std::string> SdlCapture_DeviceNames() {
  std::vector<std::string> names;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return names;
  const int n = SDL_GetNumAudioDevices(1);
  for (int i = 0; i < n; ++i)
    if (const char* name = SDL_GetAudioDeviceName(i, 1)) names.emplace_back(name);
  // Pairs with the counted init above, so a device already open keeps its subsystem.
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  return names;
}

uint32_t SdlCapture_Open(const char* name, SdlCaptureFormat* have) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = 16000;
  want.format = AUDIO_F32SYS;
  want.channels = 1;
  want.samples = 1024;
  SDL_AudioSpec got{};
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
      name, 1, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  have->rate = got.freq;
  have->channels = got.channels;
  have->bits = SDL_AUDIO_BITSIZE(got.format);
  // SDL opens devices paused; recording begins here.
  SDL_PauseAudioDevice(id, 0);
  return id;
}

int SdlCapture_Dequeue(uint32_t device, void* out, int bytes) {
  // A negative size would turn into a huge unsigned one, so it dequeues nothing.
  return bytes > 0 ? static_cast<int>(SDL_DequeueAudio(device, out, static_cast<Uint32>(bytes))) : 0;
}

void SdlCapture_Close(uint32_t device) {
  if (device == 0) return;
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace bw

/*
 * Plays sound through a callback on the default output and reports its removal. Opening records
 * the device id in an atomic, which an SDL event watch compares with removal events before calling
 * the registered handler. Each successful open holds one audio subsystem reference until
 * SdlAudio_Close.
 */
#include "platform/sdl_audio_output.h"

#include <SDL.h>

#include <atomic>

namespace bw {
namespace sdl_audio_output {
std::atomic<SdlAudioRemoved> g_removed{nullptr};
std::atomic<uint32_t> g_open_device{0};

// Capture devices and outputs other than the recorded one are ignored. SDL disregards a watch's
// return value.
int Watch(void*, SDL_Event* event) {
  if (event->type == SDL_AUDIODEVICEREMOVED && !event->adevice.iscapture &&
      event->adevice.which == g_open_device.load()) {
    if (SdlAudioRemoved handler = g_removed.load()) handler();
  }
  return 0;
}
}  // namespace sdl_audio_output

uint32_t SdlAudio_Open(int rate, SdlAudioCallback callback, void* user, SdlAudioFormat* have) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return 0;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = callback;
  want.userdata = user;
  SDL_AudioSpec got{};
  // Format changes are not allowed, so SDL converts and the callback gets 32-bit float.
  const SDL_AudioDeviceID id = SDL_OpenAudioDevice(
      nullptr, 0, &want, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
  }
  have->rate = got.freq;
  have->channels = got.channels;
  have->bits = SDL_AUDIO_BITSIZE(got.format);
  have->is_float = SDL_AUDIO_ISFLOAT(got.format);
  sdl_audio_output::g_open_device.store(id);
  // The watch stays for later opens; adding it again would call the handler twice per removal.
  static bool watching = false;
  if (!watching) {
    SDL_AddEventWatch(sdl_audio_output::Watch, nullptr);
    watching = true;
  }
  return id;
}

void SdlAudio_Start(uint32_t device) { SDL_PauseAudioDevice(device, 0); }
void SdlAudio_Pause(uint32_t device) { SDL_PauseAudioDevice(device, 1); }

void SdlAudio_Close(uint32_t device) {
  if (device == 0) return;
  uint32_t expected = device;
  // Clears the record only if it still names this device, so closing an older one leaves a newer
  // one watched.
  sdl_audio_output::g_open_device.compare_exchange_strong(expected, 0);
  SDL_CloseAudioDevice(device);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudio_SetRemovedHandler(SdlAudioRemoved handler) {
  sdl_audio_output::g_removed.store(handler);
}

}  // namespace bw

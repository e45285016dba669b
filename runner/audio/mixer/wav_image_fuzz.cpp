// Feeds arbitrary bytes to the WAV reader and, when it accepts them, mixes the buffer it made.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/sound_mixer.h"
#include "runner/audio/mixer/wav_image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static ALCdevice_struct* device = [] {
    auto* d = new ALCdevice_struct();
    d->format = AL_FORMAT_STEREO_FLOAT32;
    d->SetupSpeakers();
    return d;
  }();
  static ALCcontext* context = [] {
    ALCcontext* c = Audio_VxalcCreateContext(device, nullptr);
    Audio_VxalcMakeContextCurrent(c);
    bw::Audio_MixerSet(new AudioMixer());
    return c;
  }();
  std::vector<uint8_t> image(data, data + size);
  const int32_t id = Audio_WavImageToBuffer(image.data(), image.size());
  if (id != 0) {
    int32_t source = 0;
    Audio_VxalGenSources(1, &source);
    Audio_VxalSourcei(source, AL_BUFFER, id);
    Audio_VxalSourcei(source, AL_LOOPING, 1);
    Audio_VxalSourcePlay(source);
    float out[2 * 256];
    for (int i = 0; i < 3; ++i) {
      Audio_SoundMixerMix(device, out, 256, true);
      Audio_SoundMixerUpdateSources(device, 256);
    }
    Audio_VxalSourceStop(source);
    Audio_VxalSourcei(source, AL_BUFFER, 0);
    Audio_VxalDeleteSources(1, &source);
    Audio_VxalDeleteBuffers(1, &id);
  }
  context->stopped_ids.clear();
  return 0;
}

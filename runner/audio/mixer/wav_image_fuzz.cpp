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
  // Device, context and mixer are made on the first input and kept for all later ones.
  static ALCdevice_struct* device = [] {
    auto* d = new ALCdevice_struct();
    d->format = AL_FORMAT_STEREO_FLOAT32;
    d->SetupSpeakers();
    return d;
  }();
  static ALCcontext* context = [] {
    ALCcontext* c = bw::Audio_VxalcCreateContext(device, nullptr);
    bw::Audio_VxalcMakeContextCurrent(c);
    bw::Audio_MixerSet(new AudioMixer());
    return c;
  }();
  // The buffer refers to these bytes, so the copy must outlive it.
  std::vector<uint8_t> image(data, data + size);
  const int32_t id = bw::WavImage_ToBuffer(image.data(), image.size());
  if (id != 0) {
    int32_t source = 0;
    bw::Audio_VxalGenSources(1, &source);
    bw::Audio_VxalSourcei(source, AL_BUFFER, id);
    // Looping keeps even a sound shorter than 256 frames playing through all three mixes.
    bw::Audio_VxalSourcei(source, AL_LOOPING, 1);
    bw::Audio_VxalSourcePlay(source);
    float out[2 * 256];
    for (int i = 0; i < 3; ++i) {
      bw::SoundMixer_Mix(device, out, 256, true);
      bw::SoundMixer_UpdateSources(device, 256);
    }
    // The source lets go of the buffer before either is deleted, since OpenAL refuses to delete a
    // buffer still attached to a source.
    bw::Audio_VxalSourceStop(source);
    bw::Audio_VxalSourcei(source, AL_BUFFER, 0);
    bw::Audio_VxalDeleteSources(1, &source);
    bw::Audio_VxalDeleteBuffers(1, &id);
  }
  // The context outlives the run, so ids left here would pile up from input to input.
  context->stopped_ids.clear();
  return 0;
}

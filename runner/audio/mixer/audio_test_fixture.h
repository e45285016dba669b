#pragma once
// Test support: a current context on a device that mixes only when a test asks (no thread), with
// the library's mixer, so blocks can be mixed and read back sample by sample.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/sound_mixer.h"

namespace bw {

class AudioContextTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(AL_FORMAT_STEREO_FLOAT32, 48000); }
  void TearDown() override { Close(); }

  void Open(int format, uint32_t rate) {
    device_ = std::make_unique<ALCdevice_struct>();
    device_->format = format;
    device_->frequency = rate;
    device_->SetupSpeakers();
    context_ = vxalcCreateContext(device_.get(), nullptr);
    vxalcMakeContextCurrent(context_);
    mixer_ = new AudioMixer();
    AudioMixer_Set(mixer_);
    SoundMixer_SetLastMixNs(0);
    Audio_SetLastTickNs(0);
    vxalGetError();
  }

  void Close() {
    AudioMixer_Set(nullptr);
    delete mixer_;
    mixer_ = nullptr;
    vxalcMakeContextCurrent(nullptr);
    vxalcDestroyContext(context_);
    context_ = nullptr;
    device_.reset();
  }

  void Reopen(int format, uint32_t rate) {
    Close();
    Open(format, rate);
  }

  int32_t Buffer(int format, const void* data, size_t bytes, int rate = 48000) {
    int32_t id = 0;
    vxalGenBuffers(1, &id);
    vxalBufferData(id, format, data, static_cast<int64_t>(bytes), rate);
    return id;
  }

  int32_t Source(int32_t buffer = 0) {
    int32_t id = 0;
    vxalGenSources(1, &id);
    if (buffer) vxalSourcei(id, AL_BUFFER, buffer);
    return id;
  }

  ALsource* Find(int32_t id) { return AL_FindSource(context_, id); }

  // Mixes one block into float frames (device channels interleaved) and advances the sources.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(size_t(frames) * device_->channel_count);
    SoundMixer_Mix(device_.get(), out.data(), frames, true);
    SoundMixer_UpdateSources(device_.get(), frames);
    // Blocks in tests are mixed back to back: no start offset inside them.
    SoundMixer_SetLastMixNs(0);
    return out;
  }

  int State(int32_t id) {
    int v = 0;
    vxalGetSourcei(id, AL_SOURCE_STATE, &v);
    return v;
  }

  std::unique_ptr<ALCdevice_struct> device_;
  ALCcontext* context_ = nullptr;
  AudioMixer* mixer_ = nullptr;
};

}  // namespace bw

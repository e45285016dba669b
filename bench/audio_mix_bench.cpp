// The software mixer under load: voices resampled from 44.1 kHz into a 48 kHz stereo device,
// spread over four buses (the main bus and three more), each with one gain effect. The counters
// give the share of one core the mix takes against real time, and the cost of one voice for one
// second of audio. Beside it, the limiter on a block of the sum on its way to a float device, and
// its peer in the same run: the plain copy that the float device took before there was a limiter.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "runner/audio/library/audio_emitter.h"
#include "runner/audio/mixer/al_buffer.h"
#include "runner/audio/mixer/al_codes.h"
#include "runner/audio/mixer/al_context.h"
#include "runner/audio/mixer/al_source.h"
#include "runner/audio/mixer/audio_bus.h"
#include "runner/audio/mixer/audio_device.h"
#include "runner/audio/mixer/output_limiter.h"
#include "runner/audio/mixer/sound_mixer.h"

namespace {

void BM_AudioMix(benchmark::State& state) {
  const int voices = static_cast<int>(state.range(0));
  constexpr int kBlock = 1024;
  ALCdevice_struct device;
  device.format = AL_FORMAT_STEREO_FLOAT32;
  device.frequency = 48000;
  device.SetupSpeakers();
  ALCcontext* context = bw::Audio_VxalcCreateContext(&device, nullptr);
  bw::Audio_VxalcMakeContextCurrent(context);
  auto* mixer = new AudioMixer();
  bw::Audio_MixerSet(mixer);
  const double gain_params[] = {0, 0.8};
  std::vector<AudioBus*> buses = {mixer->GetMainBus()};
  for (int i = 0; i < 3; ++i) buses.push_back(mixer->FindBus(mixer->CreateBus()));
  std::vector<AudioEmitter> emitters(buses.size());
  for (size_t i = 0; i < buses.size(); ++i) {
    buses[i]->SetEffect(0, mixer->FindEffect(mixer->CreateEffect(kGainEffect, gain_params)));
    mixer->SetEmitterBus(&emitters[i], buses[i]);
  }

  std::vector<int16_t> mono(44100), stereo(2 * 44100);
  for (size_t i = 0; i < mono.size(); ++i)
    mono[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  for (size_t i = 0; i < stereo.size(); ++i)
    stereo[i] = static_cast<int16_t>(6000 * std::sin(i * 0.03));
  int32_t buffers[2];
  bw::Audio_VxalGenBuffers(2, buffers);
  bw::Audio_VxalBufferData(buffers[0], AL_FORMAT_MONO16, mono.data(), mono.size() * 2, 44100);
  bw::Audio_VxalBufferData(buffers[1], AL_FORMAT_STEREO16, stereo.data(), stereo.size() * 2, 44100);
  std::vector<int32_t> sources(voices);
  bw::Audio_VxalGenSources(voices, sources.data());
  for (int i = 0; i < voices; ++i) {
    const int32_t s = sources[i];
    bw::Audio_VxalSourcei(s, AL_BUFFER, buffers[i % 2]);
    bw::Audio_VxalSourcei(s, AL_LOOPING, 1);
    bw::Audio_VxalSourcef(s, AL_PITCH, 0.8f + 0.4f * (i % 17) / 17.0f);
    bw::Audio_VxalSourcef(s, AL_GAIN, 0.5f);
    bw::Audio_VxalSource3f(s, AL_POSITION, float(i % 11) - 5.0f, 0.0f, -2.0f);
    bw::Audio_VxalSourcePointer(s, AL_SOURCE_BUS, buses[i % buses.size()]);
    bw::Audio_VxalSourcePlay(s);
  }
  std::vector<float> out(kBlock * 2);
  int64_t frames = 0;
  for (auto _ : state) {
    bw::SoundMixer_Mix(&device, out.data(), kBlock, true);
    bw::SoundMixer_UpdateSources(&device, kBlock);
    bw::Audio_SoundMixerSetLastMixNs(0);
    benchmark::DoNotOptimize(out.data());
    frames += kBlock;
  }
  const double audio_seconds = double(frames) / 48000.0;
  // Per iteration the benchmark's clock sees one block; the rates below turn that into the
  // share of real time and the cost of one voice for one second of audio.
  state.counters["audio_s"] = audio_seconds;
  state.counters["core_share_of_realtime"] = benchmark::Counter(
      double(kBlock) / 48000.0, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
  state.counters["voice_us_per_audio_s"] = benchmark::Counter(
      double(kBlock) / 48000.0 * voices / 1e6,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  state.SetItemsProcessed(frames * voices);

  bw::Audio_VxalSourceStopv(voices, sources.data());
  bw::Audio_VxalDeleteSources(voices, sources.data());
  bw::Audio_VxalDeleteBuffers(2, buffers);
  bw::Audio_MixerSet(nullptr);
  for (auto& e : emitters) mixer->SetEmitterBus(&e, nullptr);
  delete mixer;
  bw::Audio_VxalcMakeContextCurrent(nullptr);
  bw::Audio_VxalcDestroyContext(context);
}
BENCHMARK(BM_AudioMix)->Arg(1)->Arg(64)->Arg(256)->Unit(benchmark::kMicrosecond);

// A block of 1024 stereo frames of a loud sum: a quarter of its samples above the limiter's knee.
std::vector<float> LoudSum() {
  std::vector<float> sum(2048);
  for (size_t i = 0; i < sum.size(); ++i) sum[i] = 1.2f * std::sin(float(i) * 0.013f);
  return sum;
}

void BM_OutputLimit(benchmark::State& state) {
  const std::vector<float> sum = LoudSum();
  std::vector<float> out(sum.size());
  for (auto _ : state) {
    for (size_t i = 0; i < sum.size(); ++i) out[i] = bw::Audio_MixerLimit(sum[i]);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sum.size()));
}
BENCHMARK(BM_OutputLimit);

void BM_OutputCopy(benchmark::State& state) {
  const std::vector<float> sum = LoudSum();
  std::vector<float> out(sum.size());
  for (auto _ : state) {
    std::memcpy(out.data(), sum.data(), sum.size() * sizeof(float));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(sum.size()));
}
BENCHMARK(BM_OutputCopy);

}  // namespace

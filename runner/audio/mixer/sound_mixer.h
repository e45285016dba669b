#pragma once
// The software mixer: once per output block it resamples every audible source (linear
// interpolation over a 14-bit fractional position), spreads it over the speakers with per-speaker
// gain ramps into its bus, runs the buses and converts the block to the device format; a second
// pass advances the sources by the block and stops the finished ones. Both run on the device's
// mixing thread and never allocate once the work buffers have reached their largest shape.
#include <cstdint>

struct ALCdevice_struct;
struct ALsource;
struct ALbuffer;

namespace bw {
void SoundMixer_Mix(ALCdevice_struct* device, void* output, int frames, bool ramp);
void SoundMixer_UpdateSources(ALCdevice_struct* device, int frames);
// The mixing step the output devices call (the first pass, with the block kept for the overlay
// when written); they advance the sources with SoundMixer_UpdateSources.
void Mixer_MixToDevice(ALCdevice_struct* device, void* output, int frames, bool write);

float SoundMixer_ChannelGain(int source_channels, int output_channels, int source_channel,
                                  int role);
void SoundMixer_MixChannels(const ALCdevice_struct* device, int source_channels,
                                 const float* input, int output_channels, float* output,
                                 float* current, const float* target, int ramp_length,
                                 int first_frame, int frame_count);
// Fetches up to count resampled frames of the source into out (interleaved by the buffer's
// channel count) without moving the source; returns the frames written.
int Audio_SoundMixerFetch(float* out, int count, const ALsource& source,
                     const ALCdevice_struct& device);
// The fixed-point step of a source for a block (16384 = one frame per output frame).
uint32_t Audio_SoundMixerStep(const ALsource& source, const ALbuffer& buffer,
                         const ALCdevice_struct& device);

// Time of the last mixed block (nanoseconds, 0 before the first); tests may set it.
int64_t Audio_SoundMixerLastMixNs();
void Audio_SoundMixerSetLastMixNs(int64_t ns);
// Receives the ids of the sources stopped during a block, under the context lock.
using StoppedSourcesHandler = void (*)(const int32_t* ids, int count);
void Audio_SoundMixerSetStoppedHandler(StoppedSourcesHandler handler);
}  // namespace bw

#pragma once
// The mix parameters of one source for one block: a gain per output channel and a pitch factor,
// from distance attenuation, the cone, the listener gain, panning and Doppler.

struct ALsource;
struct ALCcontext;
struct ALCdevice_struct;

// channel_gains are in the output's channel order, linear; entries past the output's channel
// count (at most nine) stay 0. Computed on the mixing thread under the
// context lock, twice for a source's first block (start and target).
struct SourceMixParams {
  float channel_gains[9] = {};
  float pitch_factor = 1.0f;
};

namespace bw {
// ALsource::CalcMixParams (declared with the source record) is defined beside these.
int Audio_PanTablePosition(float forward, float right);
float Audio_Normalize3(float* v);
}  // namespace bw

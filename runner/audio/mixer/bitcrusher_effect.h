#pragma once
// The bitcrusher: holds each sample for a number of frames and quantises it to fewer bits.
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/param_ramp.h"
#include "runner/audio/mixer/smoothed_value.h"

class BitcrusherEffect : public AudioEffect {
 public:
  explicit BitcrusherEffect(const double* parameters);
  void OnDeviceChanged(const AudioDeviceFormat&) override {}
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;

 private:
  // The input gain, applied before the hold (and clipped to [-1, 1]).
  SmoothedValue gain_;
  // Frames each held sample lasts, and the bits it is quantised to.
  int32_t factor_ = 20;
  int32_t resolution_ = 8;
  ParamRamp mix_;
  // The held sample per channel, and the frames into the current hold.
  double held_[8] = {};
  int32_t counter_ = 0;
};

/*
 * Pairs a one-pole envelope follower, which stores coefficients but no running level, with the
 * effect that owns it and keeps the envelope between blocks.
 */
#pragma once
// The compressor: all channels share one envelope of the level above the threshold (in dB),
// which sets a hard-knee gain reduction.
#include <atomic>

#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/smoothed_value.h"

class EnvelopeFollower {
 public:
  EnvelopeFollower(int sample_rate, double attack, double release);
  void SetAttack(double t);
  void SetRelease(double t);
  // A coefficient of 0 jumps straight to the input, one near 1 barely moves. Rising from 0 towards
  // 10 with an attack coefficient of 0.9 gives 10 + (0 - 10) * 0.9 = 1.
  double Next(double input, double previous) const {
    return input + (previous - input) * (input > previous ? attack_coef_ : release_coef_);
  }

 private:
  double attack_coef_ = 0;
  int32_t attack_rate_;
  double release_coef_ = 0;
  int32_t release_rate_;
  double attack_time_ = -1, release_time_ = -1;
};

class CompressorEffect : public AudioEffect {
 public:
  CompressorEffect(const double* parameters, const AudioDeviceFormat& format);
  void OnDeviceChanged(const AudioDeviceFormat&) override {}
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;

 private:
  SmoothedValue input_gain_;
  std::atomic<double> threshold_, ratio_, attack_, release_;
  SmoothedValue output_gain_;
  double envelope_ = 0;
  EnvelopeFollower follower_;
};

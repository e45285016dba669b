#pragma once
// The second-order filters (high-pass, low-pass, peak, high and low shelf; direct form I with
// cookbook coefficients) and the equaliser that runs up to eight of them in series.
#include <memory>

#include "runner/audio/mixer/audio_buffer.h"
#include "runner/audio/mixer/audio_effect.h"

class Biquad2Effect : public AudioEffect {
 public:
  Biquad2Effect(int kind, const double* parameters, const AudioDeviceFormat& format);
  void OnDeviceChanged(const AudioDeviceFormat& format) override;
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;
  double Frequency() const { return frequency_; }
  // b0, b1, b2, a1, a2 (divided by a0).
  const double* Coefficients() const { return &b0_; }

 private:
  void SetFrequency(double f);
  void Compute();
  int kind_;
  int32_t sample_rate_ = 0;
  double frequency_ = 0, q_ = 1, gain_ = 1;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_[8] = {}, x2_[8] = {}, y1_[8] = {}, y2_[8] = {};
};

class HPF2Effect : public Biquad2Effect {
 public:
  HPF2Effect(const double* p, const AudioDeviceFormat& f) : Biquad2Effect(kHPF2Effect, p, f) {}
};
class LPF2Effect : public Biquad2Effect {
 public:
  LPF2Effect(const double* p, const AudioDeviceFormat& f) : Biquad2Effect(kLPF2Effect, p, f) {}
};
class PeakEQEffect : public Biquad2Effect {
 public:
  PeakEQEffect(const double* p, const AudioDeviceFormat& f) : Biquad2Effect(kPeakEQEffect, p, f) {}
};
class HiShelfEffect : public Biquad2Effect {
 public:
  HiShelfEffect(const double* p, const AudioDeviceFormat& f)
      : Biquad2Effect(kHiShelfEffect, p, f) {}
};
class LoShelfEffect : public Biquad2Effect {
 public:
  LoShelfEffect(const double* p, const AudioDeviceFormat& f)
      : Biquad2Effect(kLoShelfEffect, p, f) {}
};

class EQEffect : public AudioEffect {
 public:
  explicit EQEffect(const double* parameters);
  void OnDeviceChanged(const AudioDeviceFormat&) override {}
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;
  // Band index outside 0-7 does nothing.
  void SetBand(int band, const std::shared_ptr<AudioEffect>& effect);

 private:
  std::weak_ptr<AudioEffect> bands_[8];
  AudioBuffer dry_;
};

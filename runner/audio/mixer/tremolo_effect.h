#pragma once
// The tremolo: each channel's level follows a low-frequency oscillator read from one of five
// shared wavetables; odd channels can run ahead of even ones by an offset.
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/smoothed_value.h"

class Lfo {
 public:
  Lfo();
  void SetSampleRate(int rate);
  void SetFrequency(double f);
  void SetShape(int s);
  void SetOffset(double o);
  void SetPhase(double p, bool add_offset);
  double Phase() const { return phase_; }
  double Next();

 private:
  int32_t sample_rate_ = 48000;
  // A wavetable index, 0 to 4.
  int32_t shape_ = 0;
  // Hz, 0 to 20.
  double frequency_ = 1.0;
  // In cycles, [0, 1); step_ is the cycles per frame (frequency / rate).
  double phase_ = 0;
  double step_ = 0;
  // In cycles, added to the phase of the odd channels' oscillators.
  double offset_ = 0;
};

class TremoloEffect : public AudioEffect {
 public:
  TremoloEffect(const double* parameters, const AudioDeviceFormat& format);
  void OnDeviceChanged(const AudioDeviceFormat& format) override;
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;

 private:
  SmoothedValue intensity_;
  // One oscillator per channel (up to eight), all at one frequency and shape, kept in phase.
  Lfo lfos_[8];
};

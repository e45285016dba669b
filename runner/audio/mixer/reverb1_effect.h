#pragma once
// The reverb: per channel, eight damped comb filters in parallel and four all-pass filters in
// series, on fixed line lengths (odd channels slightly longer for stereo spread).
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/param_ramp.h"

class Reverb1Effect : public AudioEffect {
 public:
  Reverb1Effect(const double* parameters, const AudioDeviceFormat& format);
  ~Reverb1Effect() override;
  void OnDeviceChanged(const AudioDeviceFormat& format) override;
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;
  int Channels() const { return channel_count_; }

 private:
  struct Comb {
    float* buffer = nullptr;
    int32_t size = 0, index = 0;
    float damp1 = 0, damp2 = 0, feedback = 0, store = 0;
  };
  struct AllPass {
    float* buffer = nullptr;
    int32_t size = 0, index = 0;
    float feedback = 0;
  };
  void SetSize(double s);
  void SetDamp(double d);
  Comb combs_[8][8];
  AllPass allpasses_[8][4];
  ParamRamp mix_;
  float comb_feedback_ = 0;
  float damp_ = 0;
  int32_t channel_count_ = 0;
};

#pragma once
// The gain effect, also the gain stage at the end of every bus: a gain smoothed per frame.
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/smoothed_value.h"

class GainEffect : public AudioEffect {
 public:
  GainEffect();  // the bus gain stage: gain 1, not bypassed
  explicit GainEffect(const double* parameters);
  void OnDeviceChanged(const AudioDeviceFormat&) override {}
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;
  double Target() const { return gain_.target; }
  // Sets target and current together: the gain applies at once.
  void SetGainNow(double gain) { gain_.target = gain_.current = gain; }

 private:
  SmoothedValue gain_;
};

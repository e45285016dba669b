#pragma once
// The delay: a line of up to five seconds per channel with feedback, mixed with the dry signal.
#include "runner/audio/mixer/audio_buffer.h"
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/param_ramp.h"

// A work buffer with one write position per channel.
class DelayLine : public AudioBuffer {
 public:
  ~DelayLine() override;
  void Resize(int channels, int frames) override;
  int* positions = nullptr;

 private:
  int position_count_ = 0;
};

class DelayEffect : public AudioEffect {
 public:
  DelayEffect(const double* parameters, const AudioDeviceFormat& format);
  void OnDeviceChanged(const AudioDeviceFormat& format) override;
  void Process(float* data, int channels, int frames) override;
  void SetParam(int index, double value) override;

 private:
  // Seconds, the share fed back, and the wet share; ramped so a change never clicks.
  ParamRamp time_, feedback_, mix_;
  // Five seconds and a frame of each channel (sized when the device changes).
  DelayLine line_;
  int32_t sample_rate_ = 0;
};

#pragma once
// The effect base: every effect processes interleaved float blocks in place and takes its
// parameters as doubles by index, index 0 being bypass. Effects are shared between the registry,
// bus slots and a block that is running.
#include <cstdint>
#include <memory>

struct AudioDeviceFormat {
  int32_t sample_rate = 0;
  int32_t channels = 0;
};

class DeviceDependent {
 public:
  virtual void OnDeviceChanged(const AudioDeviceFormat& format) = 0;
  virtual ~DeviceDependent() = default;
};

class AudioEffect : public DeviceDependent {
 public:
  AudioEffect();
  virtual void Process(float* data, int channels, int frames) = 0;
  virtual void SetParam(int index, double value) = 0;
  int32_t GetId() const { return id_; }
  bool GetBypass() const { return bypass_; }
  // bypass := (value clamped to [0, 1]) != 0; NaN gives false.
  void SetBypass(double value);

 protected:
  int32_t id_;
  bool bypass_ = false;
};

enum AudioEffectKind {
  kBitcrusherEffect = 0, kDelayEffect, kGainEffect, kHPF2Effect, kLPF2Effect, kReverb1Effect,
  kTremoloEffect, kPeakEQEffect, kHiShelfEffect, kLoShelfEffect, kEQEffect, kCompressorEffect
};

namespace bw {
// One row of an effect kind's parameter table.
struct EffectParamInfo {
  const char* name;
  double minimum;
  double maximum;
  double default_value;
  bool integer;
};
// The table of a kind (count out), null for an unknown kind.
const EffectParamInfo* Audio_EffectParamTable(int kind, int* count);
// Clamps to the row's range and truncates integer parameters; NaN gives the minimum.
double Audio_EffectClampParam(const EffectParamInfo& info, double value);
}  // namespace bw

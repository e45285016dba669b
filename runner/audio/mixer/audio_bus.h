#pragma once
// Buses: a chain of up to eight effects and a gain stage, run in place on a work buffer. The
// mixer owns the main bus, the further buses, the scratch mix buffer and the registry of effects.
// Emitters feed buses; their voices' sources are mixed into the bus they name.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runner/audio/mixer/audio_buffer.h"
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/gain_effect.h"

struct AudioNoise;
class AudioEmitter;

class AudioBus {
 public:
  AudioBus();
  int32_t GetId() const { return id_; }
  bool GetBypass() const { return bypass_; }
  void SetBypass(bool flag) { bypass_ = flag; }
  double GetGain() const { return gain_stage_.Target(); }
  void SetGain(double value);
  std::shared_ptr<AudioEffect> GetEffect(int slot) const;
  void SetEffect(int slot, std::shared_ptr<AudioEffect> effect);
  AudioBuffer& GetBuffer() { return buffer_; }
  std::vector<AudioEmitter*>& GetEmitters() { return emitters_; }
  // Runs the slots in order, then the gain stage, on the work buffer.
  void RunChain(int channels, int frames);

 private:
  int32_t id_;
  bool bypass_ = false;
  GainEffect gain_stage_;
  std::shared_ptr<AudioEffect> slots_[8];
  AudioBuffer buffer_;
  std::vector<AudioEmitter*> emitters_;
};

class AudioMixer {
 public:
  AudioMixer();
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  int32_t CreateBus();
  AudioBus* FindBus(int32_t id);
  AudioBus* GetMainBus() { return main_bus_; }
  void FreeBus(AudioBus* bus);
  int32_t CreateEffect(int kind, const double* parameters);
  std::shared_ptr<AudioEffect> FindEffect(int32_t id);
  void FreeEffect(int32_t id);
  void NotifyDeviceChanged(const AudioDeviceFormat& format);
  void PrepareBuffers(int scratch_channels, int bus_channels, int frames);
  AudioBuffer& GetMixBuffer() { return mix_buffer_; }
  void ProcessBuses(float* out, int channels, int frames);
  void SetEmitterBus(AudioEmitter* emitter, AudioBus* bus);
  void MoveEmitterToMainBus(AudioEmitter* emitter) { SetEmitterBus(emitter, main_bus_); }
  void* Mutex() { return mutex_; }

 private:
  void* mutex_;
  AudioBus* main_bus_;
  std::vector<AudioBus*> buses_;
  AudioBuffer mix_buffer_;
  std::unordered_map<int32_t, std::shared_ptr<AudioEffect>> registry_;
};

class AudioEmitter {
 public:
  AudioEmitter();
  void Reset();
  int AddVoice(AudioNoise* voice);
  void RemoveVoice(AudioNoise* voice);
  AudioBus* GetBus() const { return bus_; }
  void SetBus(AudioBus* bus);

  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};
  bool in_use = false;
  float reference_distance = 100.0f;
  float max_distance = 100000.0f;
  float falloff_factor = 1.0f;
  float gain = 1.0f;
  float pitch = 1.0f;
  uint32_t listener_mask = 1;
  std::vector<AudioNoise*> voices;

 private:
  void Defaults();
  AudioBus* bus_ = nullptr;
};

// The library's one mixer, null while the library is not initialised.
AudioMixer* AudioMixer_Get();
void AudioMixer_Set(AudioMixer* mixer);

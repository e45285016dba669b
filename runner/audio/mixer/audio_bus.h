#pragma once
// Buses: a chain of up to eight effects and a gain stage, run in place on a work buffer. The
// mixer owns the main bus, the further buses, the scratch mix buffer and the registry of effects.
// Inputs (the library's emitters) feed buses; their voices' sources are mixed into the bus they
// name.
//
// Threads: buses and effects are made, changed and freed on the main thread; the mixing thread
// runs them once per block. The bus list, the slots and the emitter lists change only under the
// mixer's lock, and an effect replaced in a slot dies outside it (moved out under the lock,
// released after).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "runner/audio/mixer/audio_buffer.h"
#include "runner/audio/mixer/audio_effect.h"
#include "runner/audio/mixer/gain_effect.h"

class AudioBus;

// What feeds a bus: the bus it names. The mixer keeps each bus's inputs and moves them between
// buses; SetBus is the input's own step on a move, which carries it to whatever the input drives
// (an emitter's voices' sources).
class AudioBusInput {
 public:
  AudioBus* GetBus() const { return bus_; }
  virtual void SetBus(AudioBus* bus) { bus_ = bus; }

 protected:
  AudioBusInput() = default;
  AudioBusInput(const AudioBusInput&) = default;
  AudioBusInput& operator=(const AudioBusInput&) = default;
  ~AudioBusInput() = default;

 private:
  AudioBus* bus_ = nullptr;
};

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
  std::vector<AudioBusInput*>& GetEmitters() { return emitters_; }
  // Runs the slots in order, then the gain stage, on the work buffer.
  void RunChain(int channels, int frames);

 private:
  // Unique across mixers (a process-wide counter): scripts' handles stay unambiguous after a
  // restart of the library.
  int32_t id_;
  // Skips the effects and the gain stage; the bus's sum still reaches the main bus.
  bool bypass_ = false;
  GainEffect gain_stage_;
  std::shared_ptr<AudioEffect> slots_[8];
  // The block's sum of everything mixed into this bus, shaped by PrepareBuffers each block.
  AudioBuffer buffer_;
  // Not owned; SetEmitterBus keeps an input on the list of the bus it names and no other.
  std::vector<AudioBusInput*> emitters_;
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
  void SetEmitterBus(AudioBusInput* emitter, AudioBus* bus);
  void MoveEmitterToMainBus(AudioBusInput* emitter) { SetEmitterBus(emitter, main_bus_); }
  void* Mutex() { return mutex_; }

 private:
  // The mixer's lock: the mixing thread holds it for a whole block, taken before the context's.
  void* mutex_;
  // Owned, like every bus in buses_ (the further buses, in creation order: the order they are
  // summed in).
  AudioBus* main_bus_;
  std::vector<AudioBus*> buses_;
  // The scratch block a source's frames are fetched into, then the final sum.
  AudioBuffer mix_buffer_;
  // Every live effect by id (main thread only); bus slots share them.
  std::unordered_map<int32_t, std::shared_ptr<AudioEffect>> registry_;
};

namespace bw {
// The library's one mixer, null while the library is not initialised.
AudioMixer* Audio_MixerGet();
void Audio_MixerSet(AudioMixer* mixer);
}  // namespace bw

#pragma once
// An emitter: a positioned input of a bus that voices attach to, with its falloff, gain, pitch
// and listener mask. Moving an emitter to another bus moves its voices' sources with it.
#include <cstdint>
#include <vector>

#include "runner/audio/mixer/audio_bus.h"

struct AudioNoise;

class AudioEmitter : public AudioBusInput {
 public:
  AudioEmitter();
  void Reset();
  int AddVoice(AudioNoise* voice);
  void RemoveVoice(AudioNoise* voice);
  void SetBus(AudioBus* bus) override;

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
};

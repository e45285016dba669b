#pragma once
// An emitter: a positioned input of a bus that voices attach to, with its falloff, gain, pitch
// and listener mask, and the library's table of emitters. Moving an emitter to another bus moves
// its voices' sources with it. The emitter reads the voice record (its slot and source) but
// never calls the voice code: what a voice takes from its emitter is read from above
// (voice_playback.cpp), so the two never include each other both ways.
#include <cstdint>
#include <memory>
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

  // Game units, and units a second; given to every voice's source each tick.
  float position[3] = {0, 0, 0};
  float velocity[3] = {0, 0, 0};
  // False for a freed slot (its record stays for reuse).
  bool in_use = false;
  // Falloff, given to each voice's source (distances in game units; the falloff model decides
  // how they shape the gain).
  float reference_distance = 100.0f;
  float max_distance = 100000.0f;
  float falloff_factor = 1.0f;
  // Linear; multiplied into each voice's gain. A pitch factor, likewise.
  float gain = 1.0f;
  float pitch = 1.0f;
  uint32_t listener_mask = 1;
  // The voices playing from it (not owned). A reclaimed voice leaves a null slot, and AddVoice
  // refills null or inactive slots first, so the list holds gaps and readers skip them.
  std::vector<AudioNoise*> voices;

 private:
  void Defaults();
};

namespace bw {
// The emitter in use at the index; null for -1, an empty slot or an emitter not in use.
AudioEmitter* VxAL_FindEmitter(int32_t index);
// The emitter record at the index whether in use or not, null when none.
AudioEmitter* Audio_VxALEmitterAt(int32_t index);

// The emitter table: an emitter's id is its slot, and slots are reused, never removed while the
// library runs (a freed emitter is only marked not in use).
std::vector<std::unique_ptr<AudioEmitter>>& Audio_Emitters();
// Number of emitter slots (in use or not).
int32_t Audio_EmitterSlots();
// Takes every emitter off its bus and releases every emitter record.
void Audio_ClearEmitters();
}  // namespace bw

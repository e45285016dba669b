#pragma once
// The scripts' view of the library's buses and effects: collected structs. A bus struct has a
// bypass switch, a gain and eight effect slots; an effect struct holds one effect description
// (type and parameter values) and the live library effects made from it, one per bus slot that
// holds it, which follow every parameter change. The main bus struct lives for the whole run.
//
// Invariants: the structs are the collector's objects (object kinds 26 and 27); a struct never
// owns the library objects it names, and the collector may free it at any time it is
// unreachable, so freeing only queues the bus and effect ids (under a lock) for
// Audio_StructsReleasePending, which destroys them on the main thread at the next tick. A bus
// struct keeps its effect structs alive by marking them, not by owning them.
#include <cstdint>
#include <vector>

#include "runner/value/heap/vx_object.h"

// One parameter of a bus or an effect as scripts see it: its name, its range (values are
// clamped into it) and default; integer parameters are floored.
struct AudioParamDescriptor {
  const char* name;
  double minimum, maximum, defaultValue;
  bool integer;
};

class AudioEffectStruct : public VxObjectBase {
 public:
  explicit AudioEffectStruct(int32_t type);
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  // A new live library effect from the values (the equaliser's bands with it); its handle.
  int32_t Instantiate();
  // Clamps (floors integer parameters) and stores the value, then updates every live effect.
  void SetParam(int32_t index, double value);
  // The live effect leaves the list and the library.
  void ForgetInstance(int32_t handle);
  const std::vector<AudioParamDescriptor>& GetParamDescriptors() const;
  std::vector<double>& GetValues();

  // An AudioEffectKind number (0-11).
  int32_t type;
  // One per row of the type's descriptor table, index 0 being bypass; the equaliser (type 10)
  // keeps only bypass, its bands carry the rest.
  std::vector<double> values;
  // Handles of the library effects made from this struct, one per bus slot holding it.
  std::vector<int32_t> live;
  AudioEffectStruct* bands[8] = {};  // the equaliser's bands (type 10)
};

class AudioBusStruct : public VxObjectBase {
 public:
  explicit AudioBusStruct(int32_t busId);
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  int32_t GetBusId() const;
  AudioEffectStruct* GetEffect(int32_t slot) const;
  void SetEffect(int32_t slot, AudioEffectStruct* effect);
  void SetParam(int32_t index, double value);
  double* GetValues();

  // The library bus it stands for.
  int32_t busId;
  // Bypass (0 or 1) and gain (linear).
  double values[2] = {0.0, 1.0};
  // The effect struct in each slot, or null; marked, not owned (see above).
  AudioEffectStruct* effects[8] = {};
};

namespace bw {
void AudioBus_CreateMainStruct();
AudioBusStruct* AudioBus_GetMainStruct();
AudioBusStruct* AudioBus_CreateStruct();
AudioBusStruct* AudioBus_FindStruct(int32_t busId);
const std::vector<AudioParamDescriptor>& AudioBus_GetParamDescriptors();
// An effect struct of type 0-11 from the parameter struct's members (or the defaults); null
// for another type.
AudioEffectStruct* AudioEffect_CreateStruct(int32_t type, VxObjectBase* parameters);

// The wrappers of the bus and effect entry points.
AudioBusStruct* Audio_BusCreate();
void Audio_BusDestroy(AudioBusStruct* bus);
double Audio_BusGetParameter(AudioBusStruct* bus, int32_t index);
void Audio_BusSetParameter(AudioBusStruct* bus, int32_t index, double value);
std::vector<int32_t> Audio_BusGetEmitterIds(AudioBusStruct* bus);
void Audio_BusClearEmitters(AudioBusStruct* bus);
AudioBusStruct* Audio_EmitterGetBus(int32_t emitter);
void Audio_EmitterSetBus(int32_t emitter, AudioBusStruct* bus);
AudioEffectStruct* Audio_EffectStructCreate(int32_t type, VxObjectBase* parameters);

// The library work of structs the collector freed (their buses and live effects go), done on the
// main thread by the tick.
void Audio_StructsReleasePending();
}  // namespace bw

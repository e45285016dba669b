#pragma once
// The audio library's validating front of the mixer's buses and effects: handles, slots and
// parameters are checked and turned into result codes; emitters are routed between buses.
#include <cstdint>

namespace bw {
int32_t VxAL_BusCreate(int32_t* out_handle);
int32_t VxAL_BusDestroy(int32_t bus);
int32_t VxAL_BusClearEmitters(int32_t bus);
int32_t VxAL_BusGetEmitterIds(int32_t bus, int32_t* out_ids);
int32_t VxAL_BusGetNumEmitters(int32_t bus, int32_t* out_count);
int32_t VxAL_BusGetParameter(int32_t bus, int32_t parameter, double* out_value);
int32_t VxAL_BusSetParameter(int32_t bus, int32_t parameter, double value);
int32_t VxAL_BusGetEffect(int32_t bus, int32_t slot, int32_t* out_effect);
int32_t VxAL_BusSetEffect(int32_t bus, int32_t slot, int32_t effect);
int32_t VxAL_BusClearEffect(int32_t bus, int32_t slot);
int32_t VxAL_EmitterSetBus(int32_t emitter, int32_t bus);
int32_t VxAL_EmitterGetBus(int32_t emitter, int32_t* out_bus);
int32_t VxAL_EffectCreate(int32_t type, const double* parameters, int32_t* out_handle);
int32_t VxAL_EffectDestroy(int32_t effect);
int32_t VxAL_EffectSetParameter(int32_t effect, int32_t parameter, double value);
int32_t VxAL_EffectSetBand(int32_t equaliser, int32_t band, int32_t band_effect);
int32_t VxAL_EngineGetSampleRate(int32_t* out_rate);
}  // namespace bw

#pragma once
// The audio library's validating front of the mixer's buses and effects: handles, slots and
// parameters are checked and turned into result codes; emitters are routed between buses.
#include <cstdint>

namespace bw {
int32_t Audio_VxALBusCreate(int32_t* out_handle);
int32_t Audio_VxALBusDestroy(int32_t bus);
int32_t Audio_VxALBusClearEmitters(int32_t bus);
int32_t Audio_VxALBusGetEmitterIds(int32_t bus, int32_t* out_ids);
int32_t Audio_VxALBusGetNumEmitters(int32_t bus, int32_t* out_count);
int32_t Audio_VxALBusGetParameter(int32_t bus, int32_t parameter, double* out_value);
int32_t Audio_VxALBusSetParameter(int32_t bus, int32_t parameter, double value);
int32_t Audio_VxALBusGetEffect(int32_t bus, int32_t slot, int32_t* out_effect);
int32_t Audio_VxALBusSetEffect(int32_t bus, int32_t slot, int32_t effect);
int32_t Audio_VxALBusClearEffect(int32_t bus, int32_t slot);
int32_t Audio_VxALEmitterSetBus(int32_t emitter, int32_t bus);
int32_t Audio_VxALEmitterGetBus(int32_t emitter, int32_t* out_bus);
int32_t Audio_VxALEffectCreate(int32_t type, const double* parameters, int32_t* out_handle);
int32_t Audio_VxALEffectDestroy(int32_t effect);
int32_t Audio_VxALEffectSetParameter(int32_t effect, int32_t parameter, double value);
int32_t Audio_VxALEffectSetBand(int32_t equaliser, int32_t band, int32_t band_effect);
int32_t Audio_VxALEngineGetSampleRate(int32_t* out_rate);
}  // namespace bw

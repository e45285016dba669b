#pragma once
// The audio library's emitters (positioned sources that voices attach to). Emitter ids are slot
// indexes; slots are reused.
#include <cstdint>

namespace bw {
int32_t Audio_VxALEmitterCreate(int32_t* out_id);
int32_t Audio_VxALEmitterExists(int32_t id, int32_t* out_flag);
int32_t Audio_VxALEmitterFree(int32_t id);
int32_t Audio_VxALEmitterSetPosition(int32_t id, double x, double y, double z);
int32_t Audio_VxALEmitterSetVelocity(int32_t id, double x, double y, double z);
int32_t Audio_VxALEmitterGetPosition(int32_t id, float* x, float* y, float* z);
int32_t Audio_VxALEmitterGetVelocity(int32_t id, float* x, float* y, float* z);
int32_t Audio_VxALEmitterGetGain(int32_t id, float* out);
int32_t Audio_VxALEmitterGetPitch(int32_t id, float* out);
int32_t Audio_VxALEmitterGetListenerMask(int32_t id, uint32_t* out);
int32_t Audio_VxALEmitterSetFalloff(int32_t id, double reference, double maximum, double factor);
int32_t Audio_VxALEmitterSetGain(int32_t id, double gain);
int32_t Audio_VxALEmitterSetPitch(int32_t id, double pitch);
int32_t Audio_VxALEmitterSetListenerMask(int32_t id, uint32_t mask);
int32_t Audio_VxALEngineGetNumEmitters(int32_t* out_highest, int32_t* out_slots, int32_t* out_in_use);

// Moves the source of every voice of every emitter in use to its emitter (the tick's step).
void Audio_EmittersTick();
}  // namespace bw

#pragma once
// The audio library's emitters (positioned sources that voices attach to). Emitter ids are slot
// indexes; slots are reused.
#include <cstdint>

namespace bw {
int32_t VxAL_EmitterCreate(int32_t* out_id);
int32_t VxAL_EmitterExists(int32_t id, int32_t* out_flag);
int32_t VxAL_EmitterFree(int32_t id);
int32_t VxAL_EmitterSetPosition(int32_t id, double x, double y, double z);
int32_t VxAL_EmitterSetVelocity(int32_t id, double x, double y, double z);
int32_t VxAL_EmitterGetPosition(int32_t id, float* x, float* y, float* z);
int32_t VxAL_EmitterGetVelocity(int32_t id, float* x, float* y, float* z);
int32_t VxAL_EmitterGetGain(int32_t id, float* out);
int32_t VxAL_EmitterGetPitch(int32_t id, float* out);
int32_t VxAL_EmitterGetListenerMask(int32_t id, uint32_t* out);
int32_t VxAL_EmitterSetFalloff(int32_t id, double reference, double maximum, double factor);
int32_t VxAL_EmitterSetGain(int32_t id, double gain);
int32_t VxAL_EmitterSetPitch(int32_t id, double pitch);
int32_t VxAL_EmitterSetListenerMask(int32_t id, uint32_t mask);
int32_t VxAL_EngineGetNumEmitters(int32_t* out_highest, int32_t* out_slots, int32_t* out_in_use);

// Moves the source of every voice of every emitter in use to its emitter (the tick's step).
void Audio_EmittersTick();
}  // namespace bw

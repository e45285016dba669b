#pragma once
// The library's one listener and how distance from it lowers a source: the listener record, the
// falloff model (0 to 8) that every positioned voice takes when it starts, the listener entry
// points and the global listener mask that new emitters take. The listener lives from
// Audio_CreateListener (VxAL_Init) to Audio_DestroyListener (VxAL_Quit); every entry point checks
// for it first, so a call outside that span is code 2, never a crash.
#include <cstdint>

class ListenerState;

struct VxAL_ListenerInfo {
  const char* name;
  int32_t mask;
  int32_t index;
};

namespace bw {
int32_t VxAL_EngineSetFalloffModel(int32_t model);
int32_t VxAL_ListenerGetCount(int32_t* out);
int32_t VxAL_ListenerGetInfo(int32_t index, VxAL_ListenerInfo* out);
int32_t VxAL_ListenerGetData(int32_t index, float out[12]);
int32_t VxAL_ListenerGetGain(int32_t index, float* out);
int32_t VxAL_ListenerSetGain(int32_t index, float gain);
int32_t VxAL_ListenerSetPosition(int32_t index, float x, float y, float z);
int32_t VxAL_ListenerSetVelocity(int32_t index, float x, float y, float z);
int32_t VxAL_ListenerSetOrientation(int32_t index, float ax, float ay, float az, float ux,
                                    float uy, float uz);
int32_t VxAL_ListenerGetGlobalMask(uint32_t* out);
int32_t VxAL_ListenerSetGlobalMask(uint32_t mask);

// The library's falloff model (0 to 8) as an AL distance model; -1 (logged) for other values.
int Audio_FalloffToDistanceModel();

// Makes the listener when there is none and puts it at the origin facing +z with +y up.
void Audio_CreateListener();
void Audio_DestroyListener();
// The library-wide listener check (codes 2 and 5 with their texts).
int32_t Audio_CheckListener(int32_t index);
::ListenerState* Audio_Listener();
}  // namespace bw

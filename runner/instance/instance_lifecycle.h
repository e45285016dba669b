#pragma once
// Instance creation, change and destruction: the engine side of the instance built-ins and of
// the instances a sequence makes. Creation files the instance in the current room, then runs
// its pre-create event, copies an optional struct's variables in and runs its create event.
// Destruction runs the destroy and clean-up events once and flags the instance; it stays in
// every list until the room purges destroyed instances at a safe point of the frame.

#include <cstdint>

class CInstance;
class VxObjectBase;

namespace bw {
// Instances destroyed since the last purge (the purge reads and clears it) and destructions
// deferred while a rollback game runs.
extern int32_t g_destroyedInstanceCount;
extern int32_t g_deferredDestroyCount;

CInstance* Instance_CreateAtDepth(int32_t objectIndex, float x, float y, int32_t depth,
                                  VxObjectBase* sequenceInstance, VxObjectBase* fromStruct);
CInstance* Instance_CreateOnLayerId(int32_t objectIndex, float x, float y, int32_t layerId,
                                    VxObjectBase* sequenceInstance, VxObjectBase* fromStruct);
CInstance* Instance_CreateOnLayerName(int32_t objectIndex, float x, float y, const char* layerName,
                                      VxObjectBase* sequenceInstance, VxObjectBase* fromStruct);
// Copies a struct's variables into the instance; its methods bound to the struct are bound to
// the instance.
void Instance_CopyStructVariables(CInstance* inst, VxObjectBase* fromStruct);
void Instance_Change(CInstance* inst, int32_t objectIndex, bool performEvents);
void Instance_ChangeAtPosition(float x, float y, int32_t objectIndex, bool performEvents);
// Destroys the instance with its destroy and clean-up events (at most once).
void Instance_RunDestroyEvents(CInstance* inst);
void Instance_DestroyAtPosition(float x, float y);
}  // namespace bw

#pragma once
// An instance's ties to the rest of the runner (instance_ties.cpp): what it is detached from as it
// goes, its object type, copying, activation, its sprite and mask, its mask skeleton and its
// physics body; and the instances' end: every instance still registered by id deleted at
// shutdown or before a saved game replaces them.

#include <cstdint>

class CInstance;
class SkeletonState;
struct CRoom;

namespace bw {
// Everything that ties the instance to the frame, the collision system, its object and its
// skeletons undone; every step tests for null so it can run more than once. The record's release
// and destruction call it (the instance hooks).
void Instance_DetachFromEverything(CInstance* inst);
void Instance_UnlinkFromRoom(CInstance* inst);

// Object type.
void Instance_SetObjectIndex(CInstance* inst, int32_t index, bool addToObjectLists);
void Instance_ChangeObject(CInstance* inst, int32_t index);
void Instance_CommitObjectChange(CInstance* inst);
void Instance_CopyFrom(CInstance* inst, const CInstance* source, bool addToObjectLists);

// Activation.
void Instance_Activate(CInstance* inst);
void Instance_Deactivate(CInstance* inst);
void Instance_SetDeactivated(CInstance* inst, bool deactivated);

// Sprite and mask.
void Instance_SetSpriteIndex(CInstance* inst, int32_t index);
void Instance_SetMaskIndex(CInstance* inst, int32_t index);

SkeletonState* Instance_GetMaskSkeleton(CInstance* inst);
SkeletonState* Instance_GetCollisionSkeleton(CInstance* inst);

void Instance_CreatePhysicsBody(CInstance* inst, CRoom* room);
void Instance_RecreatePhysicsBody(CInstance* inst, CRoom* room);

// Lets the collector have the instances' shared prototype (the end of a launch): the next
// instance makes another; what still refers to this one keeps it.
void Instance_ForgetPrototype();

// Deletes every instance still registered by id (shutdown).
void InstanceIdMap_DeleteAll();
}  // namespace bw

// An instance's ties to the rest of the runner: what it is detached from as it goes, its object
// type and its changes, copying, activation, its sprite and mask, its mask skeleton and its
// physics body. The record itself is runner/base's; motion lives in instance_motion.cpp, boxes and
// collisions in instance_bbox.cpp, the saved form in instance_save.cpp.

#include "runner/instance/instance_ties.h"

#include "runner/base/instance.h"

#include <cmath>
#include <cstdio>

#include "runner/value/heap/gc.h"
#include "runner/value/heap/property_map.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_fixture.h"
#include "runner/instance/physics_world.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/sprite/instance_sprite_skeleton.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"

namespace bw {
namespace {

// Moves an instance between the states that the rest of the runner tracks: filed under an object,
// active or deactivated, shown with a sprite and mask, bound to a physics body. Object changes and
// activation are split in two: the instance is altered at once and noted in g_pendingLists, while
// the object's own instance lists wait for Instance_CommitObjectChange. Changes to the object,
// sprite or mask mark the bounding box dirty and queue a collision update instead of recomputing
// here. The instance owns its two skeleton states, so they are deleted on replacement and
// deep-copied by Instance_CopyFrom.
void AddUnique(std::vector<CInstance*>& list, CInstance* inst) {
  for (CInstance* p : list)
    if (p == inst) return;
  list.push_back(inst);
}

// Takes the instance out of the lists of the object it is filed under: until the step's object
// changes are committed that is the object it had before a change, not its new one.
void LeaveObjectLists(CInstance* inst) {
  // Between a change and its commit the instance is still listed under preChangeObject. Removing
  // it from inst->object instead would leave a dangling pointer in the old object's list.
  ObjectAsset* filed = inst->preChangeObject != nullptr ? inst->preChangeObject : inst->object;
  if (filed != nullptr) filed->RemoveInstance(inst);
  inst->preChangeObject = nullptr;
  inst->object = nullptr;
}

// Both flags are raised together, so callers need not work out which of the two lists the instance
// sits in.
void MarkRoomListsDirty() {
  g_pendingLists.roomListsDirty[0] = true;
  g_pendingLists.roomListsDirty[1] = true;
}

}  // namespace
}  // namespace bw

// Everything that ties the instance to the frame, the collision system, its object and its
// skeletons. Every step tests for null so it can run more than once.
void bw::Instance_DetachFromEverything(CInstance* inst) {
  // The pending lists hold plain pointers, so the instance must be out of them before it is freed,
  // or a later pass over the lists would reach a dead record.
  Instance_RemoveFromPendingLists(inst);
  Instance_PhysicsBodyRelease(inst);
  Instance_RemoveFromCollision(inst);
  bw::LeaveObjectLists(inst);
  delete inst->spriteSkeleton;
  // Nulling after the delete is what makes a repeated call harmless, since deleting null does
  // nothing.
  inst->spriteSkeleton = nullptr;
  delete inst->maskSkeleton;
  inst->maskSkeleton = nullptr;
  Instance_RemoveFromCollision(inst);
}

// A lighter detachment than Instance_DetachFromEverything: the physics body and both skeletons
// stay with the instance, while its object pointer is cleared along with the list entries.
void bw::Instance_UnlinkFromRoom(CInstance* inst) {
  Instance_RemoveFromPendingLists(inst);
  Instance_RemoveFromCollision(inst);
  bw::LeaveObjectLists(inst);
}

void bw::InstanceIdMap_DeleteAll() {
  // The instances are taken out of the map first, so the loop walks a separate collection and not
  // the map itself while the destructors run.
  for (CInstance* inst : bw::Base_InstanceIdMapTakeAll()) delete inst;
}

// ---- object type ----

namespace bw {
namespace {

// Solid objects always collide; others leave the collision trees unless something keeps them.
void ApplyObjectCollisionFlags(CInstance* inst, const ObjectAsset* obj) {
  if (obj->flags & bw::OBJECT_SOLID) {
    inst->instanceFlags |= bw::INSTANCE_SOLID | bw::INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(inst);
  } else {
    inst->instanceFlags &= ~bw::INSTANCE_SOLID;
    // With the global switch on, or with either collide flag set on the object, a non-solid
    // instance keeps its place in the trees.
    if (!Collision_AllObjectsSwitch &&
        !(obj->flags & (bw::OBJECT_COLLIDES | bw::OBJECT_COLLIDES_EVENTS)))
      Instance_RemoveFromCollision(inst);
  }
  inst->SetFlag(bw::INSTANCE_VISIBLE, obj->flags & bw::OBJECT_VISIBLE);
  inst->SetFlag(bw::INSTANCE_PERSISTENT, obj->flags & bw::OBJECT_PERSISTENT);
  Instance_SetSpriteIndex(inst, obj->spriteIndex);
}

}  // namespace
}  // namespace bw

// Immediate form of an object change: the lists are updated here, with nothing left to commit.
// With an index that finds no object, the instance ends up without one, and its mask, depth,
// sprite and flags stay as they were.
void bw::Instance_SetObjectIndex(CInstance* inst, int32_t index, bool addToObjectLists) {
  inst->objectIndex = index == -1 ? 0 : index;
  // Must run before inst->object is replaced, because the old pointer is the way to the list that
  // still holds the instance.
  bw::LeaveObjectLists(inst);
  ObjectAsset* obj = ObjectTable_Find(index);
  if (!obj) return;
  inst->object = obj;
  if (addToObjectLists) {
    obj->AddInstance(inst);
    if (bw::g_countInstancesMade) ++obj->instancesMade;
  }
  // The mask index is written directly, without Instance_SetMaskIndex, so the dirty flag and the
  // queued update at the end of this method have to cover it.
  inst->maskIndex = obj->maskIndex;
  inst->depth = obj->depth;
  bw::ApplyObjectCollisionFlags(inst, obj);
  inst->SetFlag(bw::INSTANCE_MANAGED, obj->flags & bw::OBJECT_MANAGED);
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(inst);
}

// Deferred form of an object change. The instance takes on the new object's mask, sprite, flags
// and physics at once, but stays in the old object's instance list, so code walking that list is
// not disturbed.
void bw::Instance_ChangeObject(CInstance* inst, int32_t index) {
  bw::AddUnique(bw::g_pendingLists.changed, inst);
  inst->instanceFlags |= bw::INSTANCE_OBJECT_CHANGED;
  // Only the first change since the last commit records the old object. Changing A to B and then B
  // to C keeps A here, so the commit removes the instance from A and adds it to C; B's list is
  // never touched.
  if (!inst->preChangeObject) inst->preChangeObject = inst->object;
  inst->objectIndex = index;
  ObjectAsset* obj = ObjectTable_Find(index);
  if (!obj) {
    inst->object = nullptr;
    return;
  }
  // The object's instance lists follow at the safe point (Instance_CommitObjectChange).
  inst->object = obj;
  if (bw::g_countInstancesMade) ++obj->instancesMade;
  inst->maskIndex = obj->maskIndex;
  bw::ApplyObjectCollisionFlags(inst, obj);
  // The body comes after the flags step because that step sets the new sprite, and
  // Instance_CreatePhysicsBody does nothing without an existing sprite. The old body goes even if
  // the new object has no physics.
  Instance_PhysicsBodyRelease(inst);
  if (obj->usesPhysics) bw::Instance_CreatePhysicsBody(inst, bw::g_currentRoom);
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(inst);
}

void bw::Instance_CommitObjectChange(CInstance* inst) {
  if (inst->preChangeObject) {
    inst->preChangeObject->RemoveInstance(inst);
    // Once cleared, LeaveObjectLists looks at inst->object again, which is where the instance is
    // now filed.
    inst->preChangeObject = nullptr;
  }
  if (inst->object) inst->object->AddInstance(inst);
}

void bw::Instance_CopyFrom(CInstance* inst, const CInstance* src, bool addToObjectLists) {
  // Has to precede the copy of the object pointer; afterwards the list holding this instance could
  // no longer be found.
  bw::LeaveObjectLists(inst);
  inst->skeletonFrameCount = -1.0f;

  // The id is copied too, so two records share it after this call; nothing here registers the copy
  // in the id map.
  inst->id = src->id;
  inst->spriteIndex = src->spriteIndex;
  inst->sequenceHead = src->sequenceHead;
  inst->spriteAnimWords[0] = src->spriteAnimWords[0];
  inst->spriteAnimWords[1] = src->spriteAnimWords[1];
  inst->imageIndex = src->imageIndex;
  inst->imageSpeed = src->imageSpeed;
  inst->frameDelta = src->frameDelta;
  inst->xscale = src->xscale;
  inst->yscale = src->yscale;
  inst->angle = src->angle;
  inst->alpha = src->alpha;
  inst->blend = src->blend;
  inst->maskIndex = src->maskIndex;
  inst->depth = src->depth;
  inst->x = src->x;
  inst->y = src->y;
  inst->xstart = src->xstart;
  inst->ystart = src->ystart;
  inst->xprevious = src->xprevious;
  inst->yprevious = src->yprevious;
  inst->direction = src->direction;
  inst->speed = src->speed;
  inst->friction = src->friction;
  inst->gravityDirection = src->gravityDirection;
  inst->gravity = src->gravity;
  inst->hspeed = src->hspeed;
  inst->vspeed = src->vspeed;
  inst->bboxLeft = src->bboxLeft;
  inst->bboxTop = src->bboxTop;
  inst->bboxRight = src->bboxRight;
  inst->bboxBottom = src->bboxBottom;
  inst->objectIndex = src->objectIndex;
  inst->object = src->object;
  // Without addToObjectLists the copy points at its object but is not in that object's instance
  // list.
  if (inst->object && addToObjectLists) inst->object->AddInstance(inst);
  for (int i = 0; i < bw::kAlarmCount; ++i) inst->alarms[i] = src->alarms[i];

  inst->SetFlag(bw::INSTANCE_BBOX_DIRTY, src->HasFlag(bw::INSTANCE_BBOX_DIRTY));
  if (src->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_QueueCollisionUpdate(inst);

  if (src->map) {
    // Members this instance already had would otherwise be lost with their references.
    if (inst->map) inst->ReleaseSlots(false, nullptr);
    // Push and pop must stay paired around the loop, so no early return may be added between them.
    bw::GCRoots_Push(inst);  // struct members copied in need their write barrier from this owner
    for (int32_t i = 0; i < src->map->capacity; ++i) {
      const PropertyMapEntry& e = src->map->entries[i];
      // Entries with a hash of zero or less hold no live member and are skipped, so capacity
      // rather than a member count bounds the loop.
      if (e.hash <= 0) continue;
      RValue* slot = inst->GetOwnSlot(e.key);
      // The slot is marked unset first so the copy starts from a slot that holds no earlier value.
      slot->kind = KIND_UNSET;
      RValue_CopyOver(slot, e.slot);
    }
    bw::GCRoots_PopOne();
  }

  // Replaces the whole flag word, so solid and deactivated states come from the source, along with
  // the dirty flag already handled above.
  inst->instanceFlags = src->instanceFlags;

  // The state block is reached through a pointer, so its values go through the setters one by one;
  // copying the pointer would leave two instances sharing one block.
  if (const PathTimelineState* p = src->pathTimeline) {
    inst->SetPathIndex(p->pathIndex);
    inst->SetPathPosition(p->pathPosition);
    inst->SetPathSpeed(p->pathSpeed);
    inst->SetPathScale(p->pathScale);
    inst->SetPathOrientation(p->pathOrientation);
    inst->SetPathEndAction(p->pathEndAction);
    inst->SetPathPositionPrevious(p->pathPositionPrevious);
    inst->SetTimelineIndex(p->timelineIndex);
    inst->SetTimelinePrevPosition(p->timelinePrevPosition);
    inst->SetTimelinePosition(p->timelinePosition);
    inst->SetTimelineSpeed(p->timelineSpeed);
  }

  inst->creationCode = src->creationCode;
  inst->preCreationCode = src->preCreationCode;

  if (src->spriteSkeleton) {
    delete inst->spriteSkeleton;
    // A new state is filled by CopyFrom because each instance deletes its own skeleton; a shared
    // pointer would be freed twice.
    inst->spriteSkeleton = new SkeletonState(nullptr);
    inst->spriteSkeleton->CopyFrom(*src->spriteSkeleton);
  }
  delete inst->maskSkeleton;
  inst->maskSkeleton = nullptr;
  if (src->maskSkeleton) {
    inst->maskSkeleton = new SkeletonState(nullptr);
    inst->maskSkeleton->CopyFrom(*src->maskSkeleton);
  }

  inst->layer = src->layer;
}

// ---- activation ----

void bw::Instance_Activate(CInstance* inst) {
  // Read before the flag is cleared, so activating an instance that is already active neither
  // queues a collision update nor dirties the room lists.
  bool was = inst->HasFlag(bw::INSTANCE_DEACTIVATED);
  inst->instanceFlags &= ~bw::INSTANCE_DEACTIVATED;
  if (was) Instance_QueueCollisionUpdate(inst);
  // DEACTIVATED is the requested state and DEACTIVATED_COMMITTED the one last carried out. An
  // entry is added only when the two differ; an entry from an earlier Instance_Deactivate simply
  // stays in the list.
  if (inst->HasFlag(bw::INSTANCE_DEACTIVATED_COMMITTED))
    bw::AddUnique(bw::g_pendingLists.activation, inst);
  if (was) bw::MarkRoomListsDirty();
}

void bw::Instance_Deactivate(CInstance* inst) {
  bool was = inst->HasFlag(bw::INSTANCE_DEACTIVATED);
  inst->instanceFlags |= bw::INSTANCE_DEACTIVATED;
  if (!inst->HasFlag(bw::INSTANCE_DEACTIVATED_COMMITTED))
    bw::AddUnique(bw::g_pendingLists.activation, inst);
  if (!was) bw::MarkRoomListsDirty();
}

// Sets the flag directly without an entry in the pending activation list, unlike the two methods
// above; the room lists are still marked when the state really changes.
void bw::Instance_SetDeactivated(CInstance* inst, bool deactivated) {
  bool was = inst->HasFlag(bw::INSTANCE_DEACTIVATED);
  inst->SetFlag(bw::INSTANCE_DEACTIVATED, deactivated);
  if (was && !deactivated) Instance_QueueCollisionUpdate(inst);
  if (was != deactivated) bw::MarkRoomListsDirty();
}

// ---- sprite and mask ----

void bw::Instance_SetSpriteIndex(CInstance* inst, int32_t index) {
  // Setting the same sprite again is a no-op, which keeps the running animation and its skeleton
  // state.
  if (index == inst->spriteIndex) return;
  inst->skeletonFrameCount = -1.0f;
  inst->spriteIndex = index;
  delete inst->spriteSkeleton;
  inst->spriteSkeleton = nullptr;
  CSprite* spr = Sprite_Get(index);
  int32_t n = 0;
  if (spr) {
    n = spr->frameCount;
    if (spr->kind == 2) Sprite_InstanceGetSkeletonInstance(inst);
  }
  // The frame is kept if it exists in the new sprite. An image index of 5.7 truncates to 5, so it
  // survives a change to 6 frames but restarts at 0 with 4. Without a sprite n is 0, so an index
  // of zero or more resets.
  if (static_cast<int64_t>(inst->imageIndex) >= n) {
    float start = 0;
    if (spr && spr->FirstSequenceFramesKey(&start)) inst->sequenceHead = start;
    inst->imageIndex = 0;
  }
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  inst->frameDelta = 0;
  Instance_QueueCollisionUpdate(inst);
}

void bw::Instance_SetMaskIndex(CInstance* inst, int32_t index) {
  if (index == inst->maskIndex) return;
  inst->maskIndex = index;
  inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(inst);
}

// ---- skeletons ----

SkeletonState* bw::Instance_GetMaskSkeleton(CInstance* inst) {
  CSprite* mask = inst->maskIndex >= 0 ? Sprite_Get(inst->maskIndex) : nullptr;
  bool wanted = mask && mask->collisionKind == 3;
  // The cached state is dropped when the mask no longer uses a skeleton, or when it was built from
  // another sprite's skeleton data. The next block then builds a fresh one if needed, so callers
  // should fetch the pointer again and not keep it.
  if (inst->maskSkeleton && (!wanted || inst->maskSkeleton->spriteData != mask->skeleton)) {
    delete inst->maskSkeleton;
    inst->maskSkeleton = nullptr;
    inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(inst);
  }
  if (wanted && !inst->maskSkeleton) {
    inst->maskSkeleton = new SkeletonState(mask->skeleton);
    inst->instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(inst);
  }
  return inst->maskSkeleton;
}

SkeletonState* bw::Instance_GetCollisionSkeleton(CInstance* inst) {
  // An explicit mask wins outright: if it has no skeleton the result is null, with no fallback to
  // the sprite's skeleton.
  if (inst->maskIndex >= 0) return bw::Instance_GetMaskSkeleton(inst);
  CSprite* spr = Sprite_Get(inst->spriteIndex);
  Sprite_InstanceKeepSpriteSkeletonFor(inst, spr);
  return spr && spr->collisionKind == 3 ? inst->spriteSkeleton : nullptr;
}

// ---- physics ----

void bw::Instance_CreatePhysicsBody(CInstance* inst, CRoom* room) {
  ObjectAsset* object = inst->object;
  if (!object || !object->usesPhysics || !Sprite_Get(inst->spriteIndex) || !room ||
      !room->physicsWorld)
    return;
  const float xscale = inst->xscale;
  const float yscale = inst->yscale;
  const bw::ObjectPhysicsData& data = object->physics;
  // Points are stored flat as x, y pairs, so 8 numbers make 4 points.
  size_t points = data.points.size() / 2;
  if (points == 0) {
    ErrorConsole_Printf("%s", "Physics data with no vertices found, ignoring\n");
    return;
  }
  // Checked before the fixture is made: the report raises, and the fixture would be lost.
  char text[512];
  if (data.shape == 0) {
    if (points < 2) {
      snprintf(text, sizeof text, "Corrupt shape data for %s\n", object->name);
      Runtime_ReportErrorText(text);
      return;
    }
    // A circle has one radius, so both axes must be scaled alike, within 0.0001; below, xscale
    // alone stands for both.
    if (std::fabs(xscale - yscale) >= 0.0001f) {
      snprintf(text, sizeof text,
               "Image scale for physics object using circle collision should not vary across "
               "axes: %s\n",
               object->name);
      Runtime_ReportErrorText(text);
      return;
    }
  }
  PhysicsWorld* world = room->physicsWorld;
  float s = world->scale;
  // The fixture lives for this binding only, also when a point is refused with a report.
  struct OneShot {
    PhysicsFixture* f = PhysicsFixture_Create();
    ~OneShot() { PhysicsFixture_Delete(f->id); }
  } made;
  PhysicsFixture* fixture = made.f;
  float ox = 0, oy = 0;
  if (data.shape == 0) {
    // For a circle, point 0 is the centre and the x of point 1 the radius. With a world scale of
    // 0.1, a radius of 16 and an xscale of 2, the fixture gets 3.2. The offset is the negated
    // centre, scaled by the image but not by the world scale.
    fixture->SetCircle(s * data.points[2] * xscale);
    ox = -data.points[0] * xscale;
    oy = -data.points[1] * xscale;
  } else {
    fixture->SetPolygon();
    // Flipping one axis reverses the winding of the polygon, so the points are fed backwards to
    // restore it: with 4 points, i = 0 reads point 3. Flipping both axes is a half turn, keeps the
    // winding and needs no reversal.
    bool mirrored = xscale * yscale < 0;
    for (size_t i = 0; i < points; ++i) {
      size_t k = mirrored ? points - 1 - i : i;
      fixture->AddPoint(s * data.points[2 * k] * xscale, s * data.points[2 * k + 1] * yscale);
    }
  }
  fixture->def.density = data.density;
  fixture->def.restitution = data.restitution;
  fixture->def.friction = data.friction;
  fixture->def.filter.groupIndex = static_cast<int16>(data.group);
  fixture->def.isSensor = data.sensor;
  fixture->linearDamping = data.linearDamping;
  fixture->angularDamping = data.angularDamping;
  fixture->awake = data.awake;
  if (data.kinematic) fixture->kinematic = true;
  world->BindFixture(fixture, inst, ox, oy, true);
}

void bw::Instance_RecreatePhysicsBody(CInstance* inst, CRoom* room) {
  // The release is unconditional, so an instance whose object has no physics ends up without a
  // body.
  Instance_PhysicsBodyRelease(inst);
  if (inst->object && inst->object->usesPhysics) bw::Instance_CreatePhysicsBody(inst, room);
}

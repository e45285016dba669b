// CInstance: construction, destruction, object type changes, copying, activation and the small
// state setters. Motion lives in instance_motion.cpp, boxes and collisions in instance_bbox.cpp,
// the saved form in instance_save.cpp.

#include "runner/instance/instance.h"

#include "runner/base/instance.h"

#include <cmath>
#include <cstdio>

#include "runner/value/entry_points.h"
#include "runner/value/gc.h"
#include "runner/value/gc_state.h"
#include "runner/value/property_map.h"
#include "runner/value/runtime_error.h"
#include "runner/value/rvalue_copy.h"
#include "runner/instance/object_types.h"
#include "runner/instance/physics_body.h"
#include "runner/instance/physics_fixture.h"
#include "runner/instance/physics_world.h"
#include "runner/instance/collision_trees.h"
#include "runner/base/instance_id_map.h"
#include "runner/base/frame_state.h"
#include "runner/base/room.h"
#include "runner/sprite/skeleton_sprite_data.h"
#include "runner/sprite/skeleton_state.h"
#include "runner/sprite/sprite.h"
#include "runner/sprite/sprite_table.h"
#include "runner/base/draw_depth.h"

namespace bw {
// Builds instances, ties them to an object, changes and copies them, and takes them apart again.
// Changes that affect shared lists are split in two: the instance's own fields and flags change at
// once, while g_pendingLists records what still has to be applied to the object and room lists at
// a safe point. Whatever alters the sprite, mask or object also marks the bounding box dirty and
// queues a collision update. Teardown has several entry points that meet in DetachFromEverything,
// so that step must stand being repeated.
uint32_t g_instanceVariableCount = 2;
}  // namespace bw

namespace bw::instance_detail {

// Shared by every instance; made by the first instance.
VxObjectBase* g_instancePrototype = nullptr;

VxObjectBase* InstancePrototype() {
  if (!g_instancePrototype) {
    g_instancePrototype = Prototype_Create();
    g_instancePrototype->className = "[[Instance]]";
  }
  return g_instancePrototype;
}

// A linear search that keeps the order of first insertion. An instance changed several times
// before the lists are applied is thus handled once.
void AddUnique(std::vector<CInstance*>& list, CInstance* inst) {
  for (CInstance* p : list)
    if (p == inst) return;
  list.push_back(inst);
}

// Takes the instance out of the lists of the object it is filed under: until the step's object
// changes are committed that is the object it had before a change, not its new one.
void LeaveObjectLists(CInstance* inst) {
  ObjectAsset* filed = inst->preChangeObject != nullptr ? inst->preChangeObject : inst->object;
  if (filed != nullptr) filed->RemoveInstance(inst);
  // With both pointers cleared, a second call finds nothing to leave and does no harm.
  inst->preChangeObject = nullptr;
  inst->object = nullptr;
}

void MarkRoomListsDirty() {
  g_pendingLists.roomListsDirty[0] = true;
  g_pendingLists.roomListsDirty[1] = true;
}

}  // namespace bw::instance_detail

CInstance::CInstance(float px, float py, int32_t newId, int32_t index, bool addToObjectLists)
    : VxObjectBase(bw::g_instanceVariableCount, KIND_UNSET) {
  creationStamp = bw::g_phaseCounter;
  // Assigns the whole word, so this is the one flag set until SetObjectIndex adds those of the
  // object.
  instanceFlags = bw::INSTANCE_DRAWN_BY_SEQUENCE;
  layer = -1;
  collisionLink.Reset();
  bboxLink.Reset();
  iterLink.Reset();
  collisionStamp = -1;
  skeletonFrameCount = -1.0f;
  deferredDestroyFrame = -1;
  // Everything the object change below may read gets its construction value first.
  id = newId;
  objectIndex = 0;
  imageIndex = 0;
  imageSpeed = 1.0f;
  xscale = yscale = alpha = 1.0f;
  angle = 0;
  blend = 0xFFFFFF;
  x = xstart = xprevious = px;
  y = ystart = yprevious = py;
  direction = speed = friction = gravity = hspeed = vspeed = 0;
  gravityDirection = 270.0f;
  for (int32_t& a : alarms) a = -1;
  bboxLeft = bboxTop = bboxRight = bboxBottom = 0;

  // Takes mask, depth, sprite and flags from the object. If the index names no object, the values
  // set above stay and the instance has no object.
  SetObjectIndex(index, addToObjectLists);

  imageIndex = 0;
  // The box goes back to zero after the object's sprite and mask are set, while the dirty flag
  // raised for a found object stays in place.
  bboxLeft = bboxTop = bboxRight = bboxBottom = 0;

  objectKind = OBJECT_KIND_INSTANCE;
  RegisterWithCollector();
  prototype = bw::instance_detail::InstancePrototype();
}

// Everything that ties the instance to the frame, the collision system, its object and its
// skeletons. Every step tests for null so it can run more than once.
void CInstance::DetachFromEverything() {
  Instance_RemoveFromPendingLists(this);
  PhysicsBody_Release(this);
  Instance_RemoveFromCollision(this);
  bw::instance_detail::LeaveObjectLists(this);
  delete spriteSkeleton;
  // PrepareRelease and the destructor both come through here, so the pointer must be null by the
  // second pass or the skeleton would be deleted twice.
  spriteSkeleton = nullptr;
  delete maskSkeleton;
  maskSkeleton = nullptr;
  Instance_RemoveFromCollision(this);
}

CInstance::~CInstance() {
  // Does the work when the instance is deleted directly, as InstanceIdMap_DeleteAll does; after
  // ReleaseAndDelete it finds everything already detached.
  DetachFromEverything();
  delete pathTimeline;
  pathTimeline = nullptr;
  // Dropped without a delete: the sequence object belongs to the collector, which GCMarkTree tells
  // about it. The path record above is owned and so deleted.
  sequenceInstance = nullptr;
  if (gcSlot >= 0) {
    // The slot table may already be gone at this point, and then there is nothing to give the slot
    // back to.
    if (bw::g_gc.table.slots) bw::GC_ReleaseSlot(gcSlot);
    gcSlot = -1;
  }
}

bool CInstance::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  bool marked = VxObjectBase::GCMarkTree(bits, bitCount);
  // sequenceInstance is a plain field of this class, so it needs its own mark or it could be
  // collected while still in use. When the base reports false it is not visited either.
  if (marked && sequenceInstance) GC_MarkObject(sequenceInstance, false, this);
  return marked;
}

void CInstance::PrepareRelease() {
  DetachFromEverything();
  VxObjectBase::PrepareRelease();
}

// Detaches first, while the members still exist, then lets the slots go. The instance is gone on
// return, so the caller must not touch it again.
void CInstance::ReleaseAndDelete(bool keepMap) {
  PrepareRelease();
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

// Does not call PrepareRelease: here the slots go first and the destructor detaches afterwards. A
// caller that needs the other order has to prepare the instance itself.
void CInstance::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

// Leaves the instance alive with its physics body and skeletons, but without an object, since
// leaving the lists clears that pointer.
void CInstance::UnlinkFromRoom() {
  Instance_RemoveFromPendingLists(this);
  Instance_RemoveFromCollision(this);
  bw::instance_detail::LeaveObjectLists(this);
}

void InstanceIdMap_DeleteAll() {
  // The whole map is taken before the first delete, so no destructor runs while the map is being
  // walked.
  for (CInstance* inst : bw::InstanceIdMap_TakeAll()) delete inst;
}

// ---- object type ----

// Solid objects always collide; others leave the collision trees unless something keeps them.
void CInstance::ApplyObjectCollisionFlags(const ObjectAsset* obj) {
  if (obj->flags & bw::OBJECT_SOLID) {
    instanceFlags |= bw::INSTANCE_SOLID | bw::INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(this);
  } else {
    instanceFlags &= ~bw::INSTANCE_SOLID;
    if (!Collision_AllObjectsSwitch &&
        !(obj->flags & (bw::OBJECT_COLLIDES | bw::OBJECT_COLLIDES_EVENTS)))
      Instance_RemoveFromCollision(this);
  }
  SetFlag(bw::INSTANCE_VISIBLE, obj->flags & bw::OBJECT_VISIBLE);
  SetFlag(bw::INSTANCE_PERSISTENT, obj->flags & bw::OBJECT_PERSISTENT);
  // Returns at once when the sprite is the same, so an instance moving between objects that share
  // a sprite keeps its animation frame.
  SetSpriteIndex(obj->spriteIndex);
}

void CInstance::SetObjectIndex(int32_t index, bool addToObjectLists) {
  // The lookup below uses the index as given, so -1 is stored as 0 without being looked up as
  // object 0.
  objectIndex = index == -1 ? 0 : index;
  // Has to come before the new object is stored, because it clears the object pointer and needs
  // the old one to find the list.
  bw::instance_detail::LeaveObjectLists(this);
  ObjectAsset* obj = ObjectTable_Find(index);
  if (!obj) return;
  object = obj;
  if (addToObjectLists) {
    obj->AddInstance(this);
    if (bw::g_countInstancesMade) ++obj->instancesMade;
  }
  maskIndex = obj->maskIndex;
  depth = obj->depth;
  ApplyObjectCollisionFlags(obj);
  SetFlag(bw::INSTANCE_MANAGED, obj->flags & bw::OBJECT_MANAGED);
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

// The deferred counterpart of SetObjectIndex: the instance behaves as the new object at once but
// stays filed under the old one until CommitObjectChange. Instance lists that are being walked are
// therefore not altered under the loop.
void CInstance::ChangeObject(int32_t index) {
  bw::instance_detail::AddUnique(bw::g_pendingLists.changed, this);
  instanceFlags |= bw::INSTANCE_OBJECT_CHANGED;
  // Kept from the first change. Going from A to B to C before the commit leaves A here, so the
  // commit takes the instance out of A and files it under C, and B never lists it.
  if (!preChangeObject) preChangeObject = object;
  objectIndex = index;
  ObjectAsset* obj = ObjectTable_Find(index);
  if (!obj) {
    // The entry in the changed list remains, so the commit still removes the instance from its old
    // object and then files it nowhere.
    object = nullptr;
    return;
  }
  // The object's instance lists follow at the safe point (CommitObjectChange).
  object = obj;
  if (bw::g_countInstancesMade) ++obj->instancesMade;
  maskIndex = obj->maskIndex;
  ApplyObjectCollisionFlags(obj);
  // The old body was shaped by the old object, so it goes even if the new object uses no physics.
  // The new one is made after the sprite is set, since CreatePhysicsBody gives up without a valid
  // sprite.
  PhysicsBody_Release(this);
  if (obj->usesPhysics) CreatePhysicsBody(bw::g_currentRoom);
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::CommitObjectChange() {
  if (preChangeObject) {
    preChangeObject->RemoveInstance(this);
    // Cleared so that the next ChangeObject records its own starting object.
    preChangeObject = nullptr;
  }
  if (object) object->AddInstance(this);
}

void CInstance::CopyFrom(const CInstance* src, bool addToObjectLists) {
  // Must run before object is overwritten below, or the old object would go on listing this
  // instance.
  bw::instance_detail::LeaveObjectLists(this);
  skeletonFrameCount = -1.0f;

  // The copy takes over the source's id as well; the id map is not updated here.
  id = src->id;
  spriteIndex = src->spriteIndex;
  sequenceHead = src->sequenceHead;
  spriteAnimWords[0] = src->spriteAnimWords[0];
  spriteAnimWords[1] = src->spriteAnimWords[1];
  imageIndex = src->imageIndex;
  imageSpeed = src->imageSpeed;
  frameDelta = src->frameDelta;
  xscale = src->xscale;
  yscale = src->yscale;
  angle = src->angle;
  alpha = src->alpha;
  blend = src->blend;
  maskIndex = src->maskIndex;
  depth = src->depth;
  x = src->x;
  y = src->y;
  xstart = src->xstart;
  ystart = src->ystart;
  xprevious = src->xprevious;
  yprevious = src->yprevious;
  direction = src->direction;
  speed = src->speed;
  friction = src->friction;
  gravityDirection = src->gravityDirection;
  gravity = src->gravity;
  hspeed = src->hspeed;
  vspeed = src->vspeed;
  bboxLeft = src->bboxLeft;
  bboxTop = src->bboxTop;
  bboxRight = src->bboxRight;
  bboxBottom = src->bboxBottom;
  objectIndex = src->objectIndex;
  object = src->object;
  if (object && addToObjectLists) object->AddInstance(this);
  for (int i = 0; i < bw::kAlarmCount; ++i) alarms[i] = src->alarms[i];

  SetFlag(bw::INSTANCE_BBOX_DIRTY, src->HasFlag(bw::INSTANCE_BBOX_DIRTY));
  if (src->HasFlag(bw::INSTANCE_BBOX_DIRTY)) Instance_QueueCollisionUpdate(this);

  // A source without a map leaves the members this instance already has untouched.
  if (src->map) {
    // Members this instance already had would otherwise be lost with their references.
    if (map) ReleaseSlots(false, nullptr);
    GCRoots_Push(this);  // struct members copied in need their write barrier from this owner
    for (int32_t i = 0; i < src->map->capacity; ++i) {
      const PropertyMapEntry& e = src->map->entries[i];
      // The walk covers the table's whole capacity, and a hash of 0 or less marks an entry that
      // holds no member.
      if (e.hash <= 0) continue;
      RValue* slot = GetOwnSlot(e.key);
      slot->kind = KIND_UNSET;
      RValue_CopyOver(slot, e.slot);
    }
    GCRoots_PopOne();
  }

  instanceFlags = src->instanceFlags;

  // Copied value by value through the setters, so this instance gets a record of its own. Sharing
  // the pointer would make both destructors delete it.
  if (const PathTimelineState* p = src->pathTimeline) {
    SetPathIndex(p->pathIndex);
    SetPathPosition(p->pathPosition);
    SetPathSpeed(p->pathSpeed);
    SetPathScale(p->pathScale);
    SetPathOrientation(p->pathOrientation);
    SetPathEndAction(p->pathEndAction);
    SetPathPositionPrevious(p->pathPositionPrevious);
    SetTimelineIndex(p->timelineIndex);
    SetTimelinePrevPosition(p->timelinePrevPosition);
    SetTimelinePosition(p->timelinePosition);
    SetTimelineSpeed(p->timelineSpeed);
  }

  creationCode = src->creationCode;
  preCreationCode = src->preCreationCode;

  if (src->spriteSkeleton) {
    delete spriteSkeleton;
    // A separate state filled from the source, for the same reason of ownership.
    spriteSkeleton = new SkeletonState(nullptr);
    spriteSkeleton->CopyFrom(*src->spriteSkeleton);
  }
  delete maskSkeleton;
  maskSkeleton = nullptr;
  if (src->maskSkeleton) {
    maskSkeleton = new SkeletonState(nullptr);
    maskSkeleton->CopyFrom(*src->maskSkeleton);
  }

  layer = src->layer;
}

// ---- activation ----

void CInstance::Activate() {
  bool was = HasFlag(bw::INSTANCE_DEACTIVATED);
  instanceFlags &= ~bw::INSTANCE_DEACTIVATED;
  if (was) Instance_QueueCollisionUpdate(this);
  if (HasFlag(bw::INSTANCE_DEACTIVATED_COMMITTED))
    bw::instance_detail::AddUnique(bw::g_pendingLists.activation, this);
  if (was) bw::instance_detail::MarkRoomListsDirty();
}

void CInstance::Deactivate() {
  bool was = HasFlag(bw::INSTANCE_DEACTIVATED);
  instanceFlags |= bw::INSTANCE_DEACTIVATED;
  if (!HasFlag(bw::INSTANCE_DEACTIVATED_COMMITTED))
    bw::instance_detail::AddUnique(bw::g_pendingLists.activation, this);
  // A repeated call changes nothing, so it does not force the room lists to be rebuilt.
  if (!was) bw::instance_detail::MarkRoomListsDirty();
}

// Sets the state without joining the activation list, unlike the two methods above, but still
// marks the room lists when it changes.
void CInstance::SetDeactivated(bool deactivated) {
  bool was = HasFlag(bw::INSTANCE_DEACTIVATED);
  SetFlag(bw::INSTANCE_DEACTIVATED, deactivated);
  if (was && !deactivated) Instance_QueueCollisionUpdate(this);
  if (was != deactivated) bw::instance_detail::MarkRoomListsDirty();
}

// ---- small state ----

void CInstance::SetSpriteIndex(int32_t index) {
  if (index == spriteIndex) return;
  skeletonFrameCount = -1.0f;
  spriteIndex = index;
  delete spriteSkeleton;
  spriteSkeleton = nullptr;
  CSprite* spr = Sprite_Get(index);
  int32_t n = 0;
  if (spr) {
    n = spr->frameCount;
    // Needs the new spriteIndex in place and the old skeleton deleted, both done above.
    if (spr->kind == 2) GetSkeletonInstance();
  }
  // Keeps the frame if the new sprite has it. With 4 frames, 3.9 is cut to 3 and stays, while 7.5
  // is cut to 7 and restarts at 0. A missing sprite counts as 0 frames, so a frame of 0 or more
  // restarts too.
  if (static_cast<int64_t>(imageIndex) >= n) {
    float start = 0;
    if (spr && spr->FirstSequenceFramesKey(&start)) sequenceHead = start;
    imageIndex = 0;
  }
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  frameDelta = 0;
  Instance_QueueCollisionUpdate(this);
}

void CInstance::SetMaskIndex(int32_t index) {
  if (index == maskIndex) return;
  maskIndex = index;
  instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
  Instance_QueueCollisionUpdate(this);
}

int32_t CInstance::GetAlarm(int32_t i) const {
  // The unsigned cast turns a negative index into a huge one, so one comparison rejects both ends.
  // SetAlarm ignores such an index in the same way.
  return static_cast<uint32_t>(i) < bw::kAlarmCount ? alarms[i] : -1;
}

void CInstance::SetAlarm(int32_t i, int32_t value) {
  if (static_cast<uint32_t>(i) < bw::kAlarmCount) alarms[i] = value;
}

// The flag tells of the values at the time of the call: a later direct write to scale, angle,
// blend or alpha does not update it. The comparisons are exact, so a scale of 1.0001 already
// clears it.
void CInstance::UpdatePlainDrawFlag() {
  SetFlag(bw::INSTANCE_PLAIN_DRAW, xscale == 1.0f && yscale == 1.0f && angle == 0.0f &&
                                       blend == 0xFFFFFF && alpha == 1.0f);
}

float CInstance::GetDepthOrDefault(const VxObjectBase* obj) {
  // The kind has to be tested before the cast, as other objects have no depth field to read. They,
  // and null, get the current draw depth.
  if (obj && obj->objectKind == 1) return static_cast<const CInstance*>(obj)->depth;
  return bw::Draw_GetDepth();
}

// ---- path and timeline record ----

PathTimelineState* CInstance::PathState() {
  if (!pathTimeline) pathTimeline = new PathTimelineState();
  return pathTimeline;
}

namespace bw::instance_detail {
// 1.25 becomes 1 and -0.1 becomes 0. A NaN fails both comparisons and is returned as it is.
float ClampUnit(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }
}  // namespace bw::instance_detail

void CInstance::SetPathIndex(int32_t v) { PathState()->pathIndex = v; }
void CInstance::SetPathPosition(float v) {
  PathState()->pathPosition = bw::instance_detail::ClampUnit(v);
}
void CInstance::SetPathPositionPrevious(float v) {
  PathState()->pathPositionPrevious = bw::instance_detail::ClampUnit(v);
}
void CInstance::SetPathSpeed(float v) { PathState()->pathSpeed = v; }
void CInstance::SetPathScale(float v) { PathState()->pathScale = v; }
void CInstance::SetPathOrientation(float v) { PathState()->pathOrientation = v; }
void CInstance::SetPathEndAction(int32_t v) { PathState()->pathEndAction = v; }
void CInstance::SetPathXStart(float v) { PathState()->pathXStart = v; }
void CInstance::SetPathYStart(float v) { PathState()->pathYStart = v; }
void CInstance::SetTimelineIndex(int32_t v) { PathState()->timelineIndex = v; }
void CInstance::SetTimelinePrevPosition(float v) { PathState()->timelinePrevPosition = v; }
void CInstance::SetTimelinePosition(float v) { PathState()->timelinePosition = v; }
void CInstance::SetTimelineSpeed(float v) { PathState()->timelineSpeed = v; }

// ---- skeletons ----

SkeletonState* CInstance::GetMaskSkeleton() {
  CSprite* mask = maskIndex >= 0 ? Sprite_Get(maskIndex) : nullptr;
  bool wanted = mask && mask->collisionKind == 3;
  if (maskSkeleton && (!wanted || maskSkeleton->spriteData != mask->skeleton)) {
    delete maskSkeleton;
    maskSkeleton = nullptr;
    instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(this);
  }
  if (wanted && !maskSkeleton) {
    maskSkeleton = new SkeletonState(mask->skeleton);
    instanceFlags |= bw::INSTANCE_BBOX_DIRTY;
    Instance_QueueCollisionUpdate(this);
  }
  return maskSkeleton;
}

SkeletonState* CInstance::GetCollisionSkeleton() {
  // A mask, once set, decides alone: if it has no skeleton the answer is null, even when the
  // sprite has one.
  if (maskIndex >= 0) return GetMaskSkeleton();
  CSprite* spr = Sprite_Get(spriteIndex);
  KeepSpriteSkeletonFor(spr);
  return spr && spr->collisionKind == 3 ? spriteSkeleton : nullptr;
}

// ---- physics ----

void CInstance::CreatePhysicsBody(CRoom* room) {
  // Without physics on the object, a valid sprite or a physics world in the room there is nothing
  // to build, and that is not reported as an error.
  if (!object || !object->usesPhysics || !Sprite_Get(spriteIndex) || !room ||
      !room->physicsWorld)
    return;
  const bw::ObjectPhysicsData& data = object->physics;
  // The points are a flat list of x and y values, so 8 numbers make 4 points.
  size_t points = data.points.size() / 2;
  if (points == 0) {
    ErrorConsole_Printf("%s", "Physics data with no vertices found, ignoring\n");
    return;
  }
  // Checked before the fixture is made: the report raises, and the fixture would be lost.
  char text[512];
  if (data.shape == 0) {
    // A circle takes its centre from the first pair and its radius from the first number of the
    // second, hence at least two pairs.
    if (points < 2) {
      snprintf(text, sizeof text, "Corrupt shape data for %s\n", object->name);
      Runtime_ReportErrorText(text);
      return;
    }
    // A circle cannot be stretched into an ellipse, so the scales must agree to within 0.0001.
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
    // With points 16, 16, 16, 0, an xscale of 2 and a world scale of 0.1, the radius is 0.1 * 16 *
    // 2 = 3.2. The offsets below are -32 and -32, since they are passed on without the world
    // scale.
    fixture->SetCircle(s * data.points[2] * xscale);
    ox = -data.points[0] * xscale;
    oy = -data.points[1] * xscale;
  } else {
    fixture->SetPolygon();
    // One negative scale flips the shape and reverses its winding. Walking the points backwards,
    // 3, 2, 1, 0 for four of them, restores it. Two negative scales amount to a half turn, which
    // keeps the winding, and their product is positive.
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
  // Has to be the last use of the fixture, which is deleted as the function returns.
  world->BindFixture(fixture, this, ox, oy, true);
}

void CInstance::RecreatePhysicsBody(CRoom* room) {
  // Released whatever follows, so an instance whose object no longer uses physics ends up without
  // a body.
  PhysicsBody_Release(this);
  if (object && object->usesPhysics) CreatePhysicsBody(room);
}

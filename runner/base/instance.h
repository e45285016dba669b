#pragma once
// CInstance: one instance of an object type in a room, the self that object events run as.
//
// It is a script object (object kind 1) whose script variables live in the base's property map,
// plus the built-in state of a game object. The member order below is the record's layout and
// is kept as declared: the saved state, the built-in variables and the frame all address these
// fields directly, never by name.
//
// The record stands below every folder that reads an instance's fields (the sprites, the draw
// built-ins). Its construction, release and small state are defined here (instance_lifetime.cpp,
// instance_state.cpp); construction and release reach runner/instance through the instance
// hooks (instance_hooks.h). What an instance does with the rest of the runner is declared by
// the folders that define it: its object type, activation, sprite and physics in
// runner/instance/instance_ties.h, its saved form in runner/instance/instance_save.h, its sprite
// skeleton and frame queries in runner/sprite/instance_sprite_skeleton.h, and its motion,
// bounding box, collision, placement and planning, which file the instance in the collision
// trees, in runner/instance's instance_motion.h, instance_bbox.h, instance_placement.h,
// contact_motion.h and motion_planning.h.
//
// Invariants kept by the setters:
//   - speed/direction and hspeed/vspeed describe the same velocity (instance_motion.cpp);
//   - INSTANCE_BBOX_DIRTY is set whenever position, sprite, mask, scale or angle changed since the
//     box was last computed (instance_bbox.cpp), and a collision update is queued with it;
//   - every queue link points at itself while unlinked.

#include <cstdint>

#include "runner/value/heap/compiled_code.h"
#include "runner/value/heap/rvalue.h"
#include "runner/value/heap/vx_object.h"

class ObjectAsset;
class SkeletonState;
struct PhysicsBody;
class CCode;

namespace bw {

// The slot count every instance records is g_instanceVariableCount (compiled_code.h): the value
// runtime's new structs start with it too. Members always live in the property map.

// Instance flag bits.
enum InstanceFlag : uint32_t {
  INSTANCE_DESTROYED = 0x1,
  INSTANCE_DEACTIVATED = 0x2,
  INSTANCE_CREATED = 0x4,
  INSTANCE_BBOX_DIRTY = 0x8,
  INSTANCE_VISIBLE = 0x10,
  INSTANCE_SOLID = 0x20,
  INSTANCE_PERSISTENT = 0x40,
  INSTANCE_CLEANED_UP = 0x80,  // destroy and clean-up events have run
  INSTANCE_SKIP_CREATE_ONCE = 0x100,
  INSTANCE_PRECISE_MASK = 0x200,
  INSTANCE_ON_LAYER = 0x400,
  INSTANCE_TIMELINE_RUNNING = 0x800,
  INSTANCE_TIMELINE_LOOP = 0x1000,
  INSTANCE_PLAIN_DRAW = 0x4000,
  INSTANCE_SEQUENCE_CREATED = 0x10000,
  INSTANCE_SEQUENCE_OWNED = 0x20000,
  INSTANCE_SEQUENCE_FLAG = 0x800000,
  INSTANCE_IN_COLLISION_TREE = 0x8000,
  INSTANCE_OBJECT_CHANGED = 0x40000,
  INSTANCE_DEACTIVATED_COMMITTED = 0x80000,
  INSTANCE_DESTROY_DEFERRED = 0x100000,
  INSTANCE_MANAGED = 0x200000,
  INSTANCE_DEFERRED_RUNS_DESTROY = 0x400000,
  INSTANCE_DRAWN_BY_SEQUENCE = 0x1000000,
  INSTANCE_TREE_A = 0x2000000,
  INSTANCE_TREE_B = 0x4000000,
};

// Object-type flag bits read by the record.
enum ObjectFlag : uint32_t {
  OBJECT_SOLID = 0x1,
  OBJECT_VISIBLE = 0x2,
  OBJECT_PERSISTENT = 0x4,
  OBJECT_COLLIDES = 0x08,
  OBJECT_COLLIDES_EVENTS = 0x20,
  OBJECT_MANAGED = 0x80,
};

// Membership of one intrusive queue; points at itself while unlinked.
struct InstanceLink {
  InstanceLink* next;
  InstanceLink* prev;
  void* list;
  void Reset() {
    next = this;
    prev = this;
    list = nullptr;
  }
  bool Linked() const { return next != this; }
};

constexpr int kAlarmCount = 12;

}  // namespace bw

// Path and timeline state, made by the first path or timeline setter.
struct PathTimelineState {
  int32_t pathIndex = -1;
  float pathPosition = 0;
  float pathPositionPrevious = 0;
  float pathSpeed = 0;
  float pathScale = 0;
  float pathOrientation = 0;
  int32_t pathEndAction = 0;  // 0 stop, 1 restart, 2 continue, 3 reverse
  float pathXStart = 0;
  float pathYStart = 0;
  int32_t timelineIndex = -1;
  float timelinePrevPosition = 0;
  float timelinePosition = 0;
  float timelineSpeed = 1.0f;
};

class CInstance : public VxObjectBase {
 public:
  // Takes its object type (Instance_SetObjectIndex); the destructor and the collector's release
  // detach it (Instance_DetachFromEverything). Both are runner/instance's, which defines the
  // record's construction and release (instance_lifetime.cpp): only floors from there up make
  // instances.
  CInstance(float x, float y, int32_t id, int32_t objectIndex, bool addToObjectLists);
  ~CInstance() override;

  // Collector slots.
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;
  void PrepareRelease() override;

  // Small state.
  int32_t GetAlarm(int32_t i) const;
  void SetAlarm(int32_t i, int32_t value);
  void UpdatePlainDrawFlag();
  static float GetDepthOrDefault(const VxObjectBase* obj);

  void SetPathIndex(int32_t v);
  void SetPathPosition(float v);
  void SetPathPositionPrevious(float v);
  void SetPathSpeed(float v);
  void SetPathScale(float v);
  void SetPathOrientation(float v);
  void SetPathEndAction(int32_t v);
  void SetPathXStart(float v);
  void SetPathYStart(float v);
  void SetTimelineIndex(int32_t v);
  void SetTimelinePrevPosition(float v);
  void SetTimelinePosition(float v);
  void SetTimelineSpeed(float v);


  bool HasFlag(uint32_t f) const { return (instanceFlags & f) != 0; }
  void SetFlag(uint32_t f, bool on) { instanceFlags = on ? (instanceFlags | f) : (instanceFlags & ~f); }

  // ---- the record ----
  int64_t creationStamp;
  ObjectAsset* object = nullptr;
  PhysicsBody* physicsBody = nullptr;
  SkeletonState* spriteSkeleton = nullptr;
  SkeletonState* maskSkeleton = nullptr;
  VxObjectBase* sequenceInstance = nullptr;
  uint32_t instanceFlags;
  int32_t id;
  int32_t objectIndex;
  int32_t spriteIndex = -1;
  float sequenceHead = 0;
  float spriteAnimWords[2] = {0.0f, 1.0f};
  float imageIndex;
  float frameDelta = 0;
  float imageSpeed;
  float xscale, yscale;
  float angle;
  float alpha;
  uint32_t blend;
  float x, y;
  float xstart, ystart;
  float xprevious, yprevious;
  float direction;
  float speed;
  float friction;
  float gravityDirection;
  float gravity;
  float hspeed, vspeed;
  float bboxLeft, bboxTop, bboxRight, bboxBottom;
  int32_t alarms[bw::kAlarmCount];
  int64_t deferredDestroyFrame;
  PathTimelineState* pathTimeline = nullptr;
  CCode* creationCode = nullptr;
  CCode* preCreationCode = nullptr;
  ObjectAsset* preChangeObject = nullptr;
  int32_t layer;
  int32_t maskIndex = -1;
  int16_t word16 = 2;  // kept as constructed and carried along; nothing reads it yet
  CInstance* roomNext = nullptr;
  CInstance* roomPrev = nullptr;
  bw::InstanceLink collisionLink;
  bw::InstanceLink bboxLink;
  bw::InstanceLink iterLink;
  float depth = 0;
  float skeletonFrameCount;
  int32_t collisionStamp;
  // Whether the mouse is over the instance (1 over, 2 not, 0 never tested) with the bits that
  // changed at the last test times 4, and the pass that last tested it.
  uint8_t pointerOver = 0;
  // How many objects' instance lists hold the instance. A removal from the lists of one that
  // is in none (it left them when its room ended, before the collector freed it) must not
  // search lists tens of thousands long for nothing.
  int32_t objectListings = 0;
  int64_t pointerStamp = -1;

 private:
  PathTimelineState* PathState();
};

#pragma once
// Stand-ins for the services the instance record reaches in subsystems that are not built yet.
// Each entry names its owner; when the owner's real definition arrives, the entry goes.
// These are deliberately small but real: tables that tests fill, lists that hold what is queued,
// so the instance code can be exercised end to end before its neighbours exist.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/value/rvalue.h"

class CInstance;
class VxObjectBase;
struct CSprite;

// ---------------------------------------------------------------------------------------------
// branch object: the object base (remove when runner/value/vx_object.h lands)

struct PropertyMapEntry {
  RValue* slot;
  int32_t key;
  int32_t hash;  // (key + 1) & 0x7FFFFFFF; 0 marks an empty entry
};

struct PropertyMap {
  int32_t capacity;
  int32_t count;
  int32_t mask;
  int32_t growThreshold;
  PropertyMapEntry* entries;

  PropertyMap();
  ~PropertyMap();
  RValue* Find(int32_t id) const;
  void Insert(int32_t id, RValue* slot);
};

class CInstanceBase {
 public:
  virtual ~CInstanceBase() = default;
};

class VxObjectBase : public CInstanceBase {
 public:
  VxObjectBase(uint32_t slotCount, uint32_t defaultKind);
  ~VxObjectBase() override;

  virtual RValue* GetVarSlotForRead(int32_t id);
  virtual RValue* GetVarSlotForWrite(int32_t id);
  virtual bool GCMarkTree(uint64_t* bitset, int32_t bitCount);
  virtual bool GCMarkSelf(uint64_t* bitset, int32_t bitCount);
  virtual bool GCMarkChildren(uint64_t* bitset, int32_t bitCount);
  virtual void ReleaseAndDelete(bool keepMap);
  virtual void ReleaseDeferred(bool keepMap, void* collectorList);
  virtual void PrepareRelease();
  virtual RValue* GetDisposeMethod();

  RValue* GetOwnSlot(int32_t id);
  RValue* FindMapSlot(int32_t id) const;
  void ReleaseSlots(bool keepMap, void* collectorList);

  VxObjectBase* poolNext = nullptr;
  VxObjectBase* poolPrev = nullptr;
  VxObjectBase* prototype = nullptr;
  const char* className = nullptr;
  void* getOwnHook = nullptr;
  void* deleteHook = nullptr;
  void* putHook = nullptr;
  PropertyMap* map = nullptr;
  void** weakRefs = nullptr;
  uint32_t weakRefCount = 0;
  uint32_t slotCount = 0;
  int32_t flags = 1;
  uint32_t frameWord = 0;
  uint32_t markCycle = 0;
  int32_t generation = 0;
  uint32_t creationCycle = 0;
  int32_t gcSlot = -1;
  int32_t objectKind = 0;
  uint32_t defaultKind = KIND_UNSET;
};

int32_t GC_RegisterObject(VxObjectBase* obj);
int32_t GC_GetAllocGeneration();
namespace bw {
uint32_t GC_CurrentCycle();                      // object: the collector's mark cycle
void GC_WidenGenerationRange(int32_t generation, int32_t slot);  // object
void GC_ReleaseSlot(int32_t slot);               // object: empty slot, push {slot, slot}, live - 1
bool GC_MarkObject(VxObjectBase* obj, bool force);  // object
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// branch value: value copies and the stream form of a value

void RValue_CopyOver(RValue* dst, const RValue* src);
void RValue_Release(RValue* v);

// ---------------------------------------------------------------------------------------------
// branch code: runtime error report and prototypes

// Formats the text and raises the script exception (here: bw::ReportedError).
[[noreturn]] void Runtime_ReportError(const char* fmt, ...);
VxObjectBase* Prototype_Create();

namespace bw {
struct ReportedError {
  char text[512];
};
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// branch code / arith (argument readers)
bool Arg_GetBool(const RValue* v);

// ---------------------------------------------------------------------------------------------
// branch io-buffers: the byte buffer (remove when runner/io/buffer.h lands)

class IBuffer {
 public:
  virtual ~IBuffer() = default;
  virtual void Write(int type, RValue* value);
  virtual void Read(int type, RValue* out);

  std::vector<uint8_t> bytes;
  size_t position = 0;
  RValue scratch{};
};

void RValue_WriteToBuffer(RValue* v, IBuffer* buffer);
void RValue_ReadFromBuffer(RValue* v, IBuffer* buffer);

// ---------------------------------------------------------------------------------------------
// subsystem 2 (start-up, frame, options, variable chunk)

namespace bw {
extern int64_t g_phaseCounter;             // per-step phase counter
extern uint32_t g_instanceVariableCount;   // instance variable count from the variable chunk
extern bool g_integerCollisionMode;        // options flag word bit 27
extern bool g_gameRunning;
}  // namespace bw

// Frame pending lists: the activation-change list and the changed-object list.
struct Instance_PendingLists {
  std::vector<CInstance*> activation;
  std::vector<CInstance*> changed;
  bool roomListsDirty[2] = {false, false};
};
namespace bw {
extern Instance_PendingLists g_pendingLists;
}
void Instance_RemoveFromPendingLists(CInstance* inst);
void PerformEventCatching(CInstance* self, CInstance* other, int type, int subtype);

// ---------------------------------------------------------------------------------------------
// subsystem 3: object types, collision queues and trees, paths, physics

struct PhysicsShapeData {
  int32_t shape = 0;  // 0 circle, 1 box, 2 custom
  std::vector<float> points;  // x, y pairs
  float density = 0, restitution = 0, friction = 0;
  int16_t group = 0;
  float linearDamping = 0, angularDamping = 0;
  bool sensor = false, awake = true, kinematic = false;
};

class ObjectAsset {
 public:
  const char* name = "";
  int32_t index = 0;
  int32_t parentIndex = -1;
  ObjectAsset* parent = nullptr;
  uint32_t flags = 0;  // 1 solid, 2 visible, 4 persistent, 0x08/0x20 collisions, 0x80 managed
  float depth = 0;
  int32_t spriteIndex = -1;
  int32_t maskIndex = -1;
  bool hasCollisionEvents = false;
  bool usesPhysics = false;
  PhysicsShapeData physics;
  std::vector<CInstance*> instances;  // own list, oldest first

  void AddInstance(CInstance* inst);
  void RemoveInstance(CInstance* inst);
};

ObjectAsset* ObjectTable_Find(int32_t index);
namespace bw {
void ObjectTable_Put(ObjectAsset* object);  // test support: registers an object type
void ObjectTable_Clear();
}  // namespace bw

extern bool Collision_AllObjectsSwitch;
void Instance_QueueCollisionUpdate(CInstance* inst);
void Instance_RemoveFromCollision(CInstance* inst);
bool Instance_UpdateCollisionTree(CInstance* inst, const float oldBox[4]);
namespace bw {
struct CollisionQueues {
  int queued = 0;       // queue requests seen
  int removed = 0;      // removals seen
  int treeUpdates = 0;  // tree moves seen
};
extern CollisionQueues g_collisionQueues;
}  // namespace bw

class PathAsset {
 public:
  struct Point {
    float x, y, speed;
  };
  std::vector<Point> points;  // straight segments between control points
  float GetLength() const;
  void GetPosition(float t, float* x, float* y, float* speedFactor) const;
};
PathAsset* PathAsset_Get(int32_t index);
namespace bw {
void PathTable_Put(int32_t index, PathAsset* path);  // test support
void PathTable_Clear();
}  // namespace bw

struct PhysicsFixture {
  bool circle = false;
  float radius = 0;
  std::vector<float> points;
  float density = 0, restitution = 0, friction = 0;
  int16_t group = 0;
  bool sensor = false;
  float linearDamping = 0, angularDamping = 0;
  bool awake = false, kinematic = false;
};
struct PhysicsBody {
  PhysicsFixture fixture;
  float offsetX = 0, offsetY = 0;
};
struct PhysicsWorld {
  float scale = 0.1f;
  int bodiesCreated = 0;
  int bodiesDestroyed = 0;
  PhysicsBody* CreateBody(PhysicsFixture* fixture, CInstance* inst, float ox, float oy);
  void DestroyBody(PhysicsBody* body);
};
PhysicsFixture* PhysicsFixture_Create();
void PhysicsFixture_Delete(PhysicsFixture* fixture);

// The room record as far as the instance reaches it.
struct CRoom {
  PhysicsWorld* physicsWorld = nullptr;
};
namespace bw {
extern CRoom* g_currentRoom;
}

// ---------------------------------------------------------------------------------------------
// subsystem 6: sprites, masks, skeletons

struct SkeletonData {
  int dummy = 0;
};

class SkeletonState {
 public:
  explicit SkeletonState(SkeletonData* data) : data(data) {}
  SkeletonData* data;
  float framePosition = 0;
  float animationFrames = 0;  // length of the current animation in frames
  bool ComputeBounds(float box[4], float frame, float x, float y, float xs, float ys, float angle);
  bool UpdatePose(float frame, float x, float y, float xs, float ys, float angle);
  bool CollidesWithPoint(float frame, const CInstance* inst, float px, float py);
  bool CollidesWithRect(float frame, const CInstance* inst, float x1, float y1, float x2, float y2);
  bool CollidesWithEllipse(float frame, const CInstance* inst, float x1, float y1, float x2,
                           float y2);
  bool CollidesWithLine(float frame, const CInstance* inst, float x1, float y1, float x2, float y2);
  bool CollidesWithSpriteMask(float frame, const CInstance* inst, const CSprite* other,
                              float oframe, const CInstance* otherInst);
  bool CollidesWithSkeleton(float frame, float x, float y, float xs, float ys, float angle,
                            SkeletonState* other, float oframe, float ox, float oy, float oxs,
                            float oys, float oangle);
};
SkeletonState* SkeletonState_Clone(SkeletonState* source);
namespace bw {
extern CInstance* g_skeletonBoundsInstance;
}

struct CSprite {
  int32_t kind = 0;  // 0 bitmap, 1 vector, 2 skeleton, 3 vector
  int32_t frameCount = 1;
  int32_t width = 0, height = 0;
  int32_t originX = 0, originY = 0;
  int32_t bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t collisionKind = 0;  // 0 rectangle, 1 precise, 2 rotated rectangle, 3 skeleton
  bool nineSlice = false;
  SkeletonData* skeleton = nullptr;
  bool sequenceHasFramesKey = false;  // attached sequence's first sprite-frames key exists
  float sequenceFirstKeyTime = 0;
  // Per-frame pixel mask, width × height, row-major, shared by all frames (test support).
  std::vector<uint8_t> mask;

  void ComputeScaledBBox(float box[4], float xs, float ys) const;
  bool MaskCollidesWithPoint(float frame, const CInstance* inst, float px, float py) const;
  bool MaskCollidesWithRect(float frame, const CInstance* inst, float x1, float y1, float x2,
                            float y2) const;
  bool MaskCollidesWithEllipse(float frame, const CInstance* inst, float x1, float y1, float x2,
                               float y2) const;
  bool MaskCollidesWithLine(float frame, const CInstance* inst, float x1, float y1, float x2,
                            float y2) const;
  bool MaskCollidesWithSprite(float frame, const CInstance* inst, const CSprite* other,
                              float oframe, const CInstance* otherInst) const;
};
CSprite* Sprite_Get(int32_t index);
namespace bw {
void SpriteTable_Put(int32_t index, CSprite* sprite);  // test support
void SpriteTable_Clear();
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystem 7: drawing depth
extern float Draw_CurrentDepth;

// ---------------------------------------------------------------------------------------------
// subsystem 2: error console
namespace bw {
void ErrorConsole_Print(const char* text);
extern int g_errorConsoleLines;  // lines printed (test support)
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystem 3: instance id map
void InstanceIdMap_Add(int32_t id, CInstance* inst);
CInstance* InstanceIdMap_Find(int32_t id);
void InstanceIdMap_Remove(int32_t id);
namespace bw {
std::vector<CInstance*> InstanceIdMap_TakeAll();
}

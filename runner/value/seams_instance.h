#pragma once
// Stand-ins for the services the instance record reaches in subsystems that are not built yet.
// Each entry names its owner; when the owner's real definition arrives, the entry goes.
// These are deliberately small but real: tables that tests fill, lists that hold what is queued,
// so the instance code can be exercised end to end before its neighbours exist.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "runner/value/rvalue.h"
#include "runner/value/vx_object.h"

class CInstance;
class VxObjectBase;
class IBuffer;
struct CSprite;

// ---------------------------------------------------------------------------------------------
// subsystem 2 (start-up, frame, options, variable chunk)

namespace bw {
extern int64_t g_phaseCounter;             // per-step phase counter
extern uint32_t g_instanceVariableCount;   // instance variable count from the variable chunk
extern bool g_integerCollisionMode;        // options flag word bit 27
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
// Event dispatch (runner/main/event_dispatch.h).
void PerformEventCatching(CInstance* self, CInstance* other, int type, int subtype);

// ---------------------------------------------------------------------------------------------
// subsystem 3: object types, collision queues and trees, paths, physics

namespace bw {
// The physics data of an object type.
struct ObjectPhysicsData {
  int32_t shape = 0;  // 0 circle, 1 box, 2 custom
  std::vector<float> points;  // x, y pairs
  float density = 0, restitution = 0, friction = 0;
  int16_t group = 0;
  float linearDamping = 0, angularDamping = 0;
  bool sensor = false, awake = true, kinematic = false;
};
}  // namespace bw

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
  bw::ObjectPhysicsData physics;
  std::vector<CInstance*> instances;  // own list, oldest first
  // Instances of this object and of every descendant, in the order they were added.
  std::vector<CInstance*> instancesWithChildren;

  void AddInstance(CInstance* inst);
  void RemoveInstance(CInstance* inst);
  void ClearInstanceLists();  // empties both lists
};

#include "runner/value/object_table.h"  // ObjectTable_Find, from the variable tables
// Lookups over the object table that the asset built-ins use.
bool ObjectTable_Exists(int32_t objectIndex);
// The object's name, or "<undefined>" when no object has that index.
const char* ObjectTable_GetName(int32_t objectIndex);
// Index of the first object (in iteration order) whose name is exactly the text, -1 when none.
int32_t ObjectTable_FindByName(const char* name);
// Appends every object's index in iteration order, leaving out the runner's internal objects.
void ObjectTable_ListIds(std::vector<int32_t>& out);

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

// A path: control points, a kind (0 straight, 1 smooth), a closed flag and a precision (0..8,
// the subdivision depth of smooth corners). Every change recomputes the computed points with
// their cumulative lengths, from which positions along the path are interpolated.
class PathAsset {
 public:
  struct Point {
    float x, y, speed;
  };
  std::vector<Point> points;  // control points
  float GetLength() const;
  void GetPosition(float t, float* x, float* y, float* speedFactor) const;

  int32_t kind = 0;
  bool closed = false;
  int32_t precision = 4;
  std::vector<Point> computed;    // the path as drawn and followed
  std::vector<float> cumulative;  // length from the start to each computed point
  float length = 0;

  void Recompute();
  int32_t GetKind() const { return kind; }
  bool GetClosed() const { return closed; }
  int32_t GetPrecision() const { return precision; }
  int32_t GetCount() const { return static_cast<int32_t>(points.size()); }
  // Control point n; a shared default point (0, 0, speed 1) outside the path.
  const Point& GetPoint(int32_t n) const;
  float GetX(float t) const;
  float GetY(float t) const;
  float GetSpeedAt(float t) const;
  void AddPoint(float x, float y, float speed);
  void InsertPoint(int32_t n, float x, float y, float speed);
  void ChangePoint(int32_t n, float x, float y, float speed);
  void DeletePoint(int32_t n);
  void ClearPoints();
  void Append(const PathAsset* other);
  void Reverse();
  void Mirror();
  void Flip();
  void Rotate(float degrees);
  void Scale(float sx, float sy);
  void Shift(float dx, float dy);
  void SetKind(int32_t k);
  void SetClosed(bool flag);
  void SetPrecision(int32_t p);
  // Takes the other path's points and settings (not its name).
  void CopyFrom(const PathAsset& other);
};
PathAsset* PathAsset_Get(int32_t index);
namespace bw {
// Enters a path the caller keeps owning (recomputed on entry); the table grows to hold index.
void PathTable_Put(int32_t index, PathAsset* path);  // test support
void PathTable_Clear();
}  // namespace bw
// The path table: slots of paths with a parallel table of names.
int32_t PathAsset_Count();
bool PathAsset_Exists(int32_t index);
const char* PathAsset_GetName(int32_t index);  // "<undefined>" for a missing path
int32_t PathAsset_FindByName(const char* name);
void PathAsset_ListIds(std::vector<int32_t>& out);
int32_t PathAsset_Add();
int32_t PathAsset_Duplicate(int32_t index);
bool PathAsset_Assign(int32_t destination, int32_t source);
bool PathAsset_Delete(int32_t index);
void PathTable_Reset();
// Empty the path table before a load and free it at shutdown.
void Paths_Init();
void Paths_Free();
namespace bw {
// Enters a named path that the table owns at index (growing the table); test support and the
// path chunk's reader.
void PathTable_PutNamed(int32_t index, const char* name, PathAsset* path);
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
  // Body state read and written by the physics variables (world units, radians).
  float x = 0, y = 0, angle = 0;
  float vx = 0, vy = 0, angularVelocity = 0;
  float comX = 0, comY = 0;            // world centre of mass
  float localComX = 0, localComY = 0;  // centre of mass relative to the body origin
  float mass = 0, inertia = 0;         // inertia about the centre of mass
  float linearDamping = 0, angularDamping = 0;
  int32_t type = 2;                    // 1 kinematic, 2 dynamic
  uint32_t flags = 0x2 | 0x20;         // awake 0x2, bullet 0x8, fixed rotation 0x10, active 0x20
  float prevX = 0, prevY = 0;          // position of the previous step
};
struct PhysicsWorld {
  // A contact of this step between two instances' bodies: up to two world points and the
  // normal from a to b.
  struct Contact {
    const CInstance* a;
    const CInstance* b;
    float px[2], py[2];
    float nx, ny;
    int32_t count;
  };
  float scale = 0.1f;
  int bodiesCreated = 0;
  int bodiesDestroyed = 0;
  std::vector<Contact> contacts;
  PhysicsBody* CreateBody(PhysicsFixture* fixture, CInstance* inst, float ox, float oy);
  void DestroyBody(PhysicsBody* body);
  int32_t GetContactCount(const CInstance* inst) const;
  bool GetContactPoint(const CInstance* inst, int32_t n, float* x, float* y) const;
  bool GetContactNormal(const CInstance* inst, int32_t n, float* x, float* y) const;
};
PhysicsFixture* PhysicsFixture_Create();
void PhysicsFixture_Delete(PhysicsFixture* fixture);

// One of a room's eight views as the view variables reach it (subsystem 4 takes it over).
struct CRoomView {
  bool visible = false;
  float xview = 0, yview = 0, wview = 0, hview = 0, angle = 0;
  int32_t xport = 0, yport = 0, wport = 0, hport = 0;
  int32_t hborder = 0, vborder = 0, hspeed = 0, vspeed = 0, object = -1;
  int32_t surfaceId = -1;
  int32_t cameraId = -1;
  bool portsDirty = false;  // ports to be recomputed by the graphics layer
};

class CCode;
struct RoomLayer;
// An instance as a room keeps it (owner: instances), laid out as in the room records of the game
// data file, whose records are used in place. The two code fields hold code-table slots once the
// room is loaded.
struct RoomInstanceRecord {
  int32_t x, y;
  int32_t objectIndex;
  int32_t id;
  int32_t creationCode;
  float xscale, yscale, imageSpeed;
  int32_t imageIndex;
  int32_t colour;
  float angle;
  int32_t preCreationCode;
};
static_assert(sizeof(RoomInstanceRecord) == 48, "stored instance records are 48 bytes");

// The instance id counter (owner: instances): a new instance takes the counter plus 1.
extern int32_t Instance_LastId;

// The room record as far as the instance and the built-in variables reach it.
struct CRoom {
  PhysicsWorld* physicsWorld = nullptr;
  char* caption = nullptr;  // owned copy
  int32_t width = 0, height = 0;
  bool persistent = false;
  bool viewsEnabled = false;
  CRoomView views[8];
  CInstance* firstActive = nullptr;  // active instance list, in order (roomNext links)
  int32_t instanceCount = 0;
  // owner: rooms. The deactivated instance list (roomNext links), the saved state (the room's
  // settings, then one instance record per instance of both lists) and the list clearing that
  // a game load does (each instance leaves the id map and is deleted).
  CInstance* firstDeactivated = nullptr;
  void SaveState(IBuffer* buffer);
  // False when the state ends early; instances join their objects' lists only in the current
  // room.
  bool LoadState(IBuffer* buffer, bool isCurrent);
  void ClearActiveInstances();
  void ClearDeactivatedInstances();

  // ---- owner: instances (the room record and its lifecycle) ----
  const uint8_t* record = nullptr;  // the room record it was loaded from, or its own
  const uint8_t* image = nullptr;   // the game data image of that record (null for its own)
  bool ownsRecord = false;          // the record is the room's own and its copies get own lists
  char* name = nullptr;             // owned copy
  int32_t speed = 30;
  uint32_t colour = 0;
  bool showColour = false;
  bool clearViewportBackground = false;
  bool clearDisplayBuffer = true;
  int32_t creationCodeId = -1;      // code-table slot of the creation code, -1 for none
  CCode* creationCode = nullptr;
  bool physics = false;
  int32_t gravityX = 0, gravityY = 0;
  float pixelsToMetres = 0;
  bool ownsPhysicsWorld = false;
  // Stored instances, in stored order: records of the game data file are used in place, the
  // others belong to the room (storedOwned says which, record by record).
  std::vector<RoomInstanceRecord*> storedInstances;
  std::vector<bool> storedOwned;
  std::vector<int32_t> creationOrder;  // instance ids, dropped after the room's first start
  std::vector<int32_t> effectLayers;
  // The record's layer and sequence data, read by the layer and sequence builders (null when
  // the record version has none).
  const uint8_t* layerData = nullptr;
  const uint8_t* sequenceData = nullptr;
  RoomLayer* firstLayer = nullptr;  // the layer list, ascending depth (owner: rooms, layers)

  CRoom() = default;
  ~CRoom();
  CRoom(const CRoom&) = delete;
  CRoom& operator=(const CRoom&) = delete;
  // The stored instance records are used in place: their code numbers become code ids in the
  // (writable) image.
  void LoadFromFile(const uint8_t* roomRecord, uint8_t* gameImage);
  void CreateEmptyRecord();
  void CopyFrom(const CRoom* source, bool clearFirst, bool createInstances);
  int32_t AddInstance(float x, float y, int32_t objectIndex);
  void ClearInstances();
  void AddEffectLayer(int32_t layerId);
  void RemoveEffectLayer(int32_t layerId);
};
namespace bw {
extern CRoom* g_currentRoom;
}

// ---------------------------------------------------------------------------------------------
// subsystem 6: sprites, masks, skeletons

struct SkeletonData {
  int dummy = 0;
  std::vector<int32_t> atlasTextures;  // texture index of each atlas page, -1 for an invalid one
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

class CBitmap32;
class CNineSliceData;
class CSequence;

struct CSprite {
  int32_t kind = 0;  // 0 bitmap, 1 vector, 2 skeleton, 3 vector
  int32_t frameCount = 1;
  int32_t width = 0, height = 0;
  int32_t originX = 0, originY = 0;
  float bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t collisionKind = 0;  // 0 rectangle, 1 precise, 2 rotated rectangle, 3 skeleton
  bool nineSlice = false;  // the attached nine-slice settings are enabled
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

  // ---- what the asset built-ins read and write (owner: sprites) ----
  CSprite();
  ~CSprite();
  CSprite(const CSprite&) = delete;
  CSprite& operator=(const CSprite&) = delete;

  int32_t index = -1;
  const char* name = nullptr;  // the table's copy
  int32_t bboxMode = 0;        // 0 automatic, 1 full image, 2 manual
  float playbackSpeed = 30.0f;
  int32_t playbackSpeedType = 0;  // 1 per game frame, else per second
  CSequence* sequence = nullptr;  // attached sequence, its speed and type win when present
  int32_t maskKind = 0;           // collision-mask kind marker: 0 rectangle, 1 other, 3 skeleton
  CNineSliceData* nineSliceData = nullptr;  // kept alive by the global object container
  bool separateMasks = false;
  bool fromGameData = false;      // frames live on texture pages of the game data file
  bool duplicated = false;        // made editable by duplication or loading
  // Texture index of each frame (-1 none); the frames' bitmaps while the sprite is editable.
  std::vector<int32_t> textures;
  std::vector<CBitmap32*> bitmaps;

  // Fills the frames from a strip: frames side by side, each width / frames wide.
  void LoadFromBitmap(const CBitmap32& bitmap, int32_t frames, bool removeBackground, bool smooth,
                      int32_t xOrigin, int32_t yOrigin, bool keepAlpha);
  // Appends one editable frame (resized to the sprite's size once it has one).
  void AddFrameFromBitmap(const CBitmap32& bitmap, bool removeBackground, bool smooth,
                          bool keepAlpha);
  // A copy of an editable frame of a bitmap sprite; null otherwise. The caller deletes it.
  CBitmap32* GetFrameBitmap(int32_t frame) const;
  // False when the copy fails (the source is not a bitmap sprite).
  bool Assign(const CSprite* source);
  void AddFromSprite(const CSprite* source);
  void SetBBox(const float rect[4]);
  void SetBBoxMode(int32_t mode);
  void RefreshBounds();
  void ComputeMasks(bool separate, int32_t mode, const float rect[4], int32_t kind,
                    uint32_t tolerance);
  void SetAlphaFromSprite(const CSprite* source);
  void SetNineSlice(CNineSliceData* settings);
  int32_t GetFrameTexture(int32_t frame) const;  // texture index, -1 for vector kinds
  void FreeFrames();
};
CSprite* Sprite_Get(int32_t index);
namespace bw {
void SpriteTable_Put(int32_t index, CSprite* sprite);  // test support
void SpriteTable_Clear();
}  // namespace bw

// The sprite table (owner: sprites). Slots the table made are owned by it; SpriteTable_Put
// places a caller's sprite without giving it up.
bool Sprite_Exists(int32_t index);
const char* Sprite_GetName(int32_t index);  // "<undefined>" for a missing sprite
int32_t Sprite_FindByName(const char* name);
void Sprite_ListIds(std::vector<int32_t>* out);
int32_t Sprite_AddNew();
// Loads an image file (PNG, JPEG or GIF; save area first, then the game's files) as a new sprite.
int32_t Sprite_AddFromFile(const char* name, int32_t frames, bool removeBackground, bool smooth,
                           int32_t xOrigin, int32_t yOrigin);
// The same, finished by an asynchronous image-loaded event (subtype 60); -1 for a null name.
int32_t Sprite_AddFromFileExt(const char* name, int32_t frames, int32_t xOrigin, int32_t yOrigin,
                              bool prefetch);
bool Sprite_Replace(int32_t index, const char* name, int32_t frames, bool removeBackground,
                    bool smooth, int32_t xOrigin, int32_t yOrigin);
int32_t Sprite_Duplicate(int32_t index);
bool Sprite_Delete(int32_t index);
namespace bw {
int32_t SpriteTable_Size();            // slots, used or not
void* const* SpriteTable_Slots();      // for the handle readers
}  // namespace bw

// Nine-slice settings (owner: sprites): object kind 20, script class "NineSlice".
class CNineSliceData : public VxObjectBase {
 public:
  CNineSliceData();
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;

  int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool enabled = false;
  int32_t tileModes[5] = {0, 0, 0, 0, 0};
  bool cacheDirty = true;
};
namespace bw {
void NineSlice_ForgetPrototype();  // test support: drops the shared prototype of a past test
}

// ---------------------------------------------------------------------------------------------
// subsystem 7: drawing depth
extern float Draw_CurrentDepth;

// ---------------------------------------------------------------------------------------------
// subsystem 2: error console
namespace bw {
void ErrorConsole_Line(const char* text);  // one line to the error console
extern int g_errorConsoleLines;          // lines printed (test support)
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystem 3: instance id map
void InstanceIdMap_Add(int32_t id, CInstance* inst);
CInstance* InstanceIdMap_Find(int32_t id);
void InstanceIdMap_Remove(int32_t id);
namespace bw {
std::vector<CInstance*> InstanceIdMap_TakeAll();
}

// ---------------------------------------------------------------------------------------------
// subsystem 13: the profiler's timed sections
namespace bw {
extern bool g_profilerOn;
void Profiler_BeginSection(int group, int section);
void Profiler_EndSection(int group, int section);
extern int g_profilerSectionsTimed;  // sections closed (test support)
}  // namespace bw

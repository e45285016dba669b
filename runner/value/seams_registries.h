#pragma once
// Stand-ins for what the variable tables and the built-in variables reach in code that is not in
// the tree yet. Each section names its owner; delete the section when the owner's definition
// arrives. Records for subsystems built later (rooms, views, input, audio, physics, the frame
// clock) are small but real: plain state that the subsystem takes over.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/value/rvalue.h"

class CInstance;
class VxObjectBase;
struct ScriptArray;
struct SharedString;

// ---------------------------------------------------------------------------------------------
// branch object: property map and object base (remove when runner/value/vx_object.h lands)

struct PropertyMapEntry {
  RValue* slot;
  int32_t key;
  int32_t hash;  // (key + 1) & 0x7FFFFFFF; 0 empty
};

struct PropertyMap {
  int32_t capacity = 8;
  int32_t count = 0;
  int32_t mask = 7;
  int32_t growThreshold = 4;
  PropertyMapEntry* entries;

  PropertyMap();
  ~PropertyMap();
  RValue* Find(int32_t id) const;
  void Insert(int32_t id, RValue* slot);
};

class VxObjectBase {
 public:
  VxObjectBase(uint32_t slotCountArg, uint32_t defaultKindArg)
      : slotCount(slotCountArg), defaultKind(defaultKindArg) {}
  virtual ~VxObjectBase();

  RValue* FindMapSlot(int32_t id) const;
  RValue* GetOwnSlot(int32_t id);
  static RValue* GetMapSlot(VxObjectBase* object, int32_t id) { return object->GetOwnSlot(id); }

  VxObjectBase* prototype = nullptr;
  const char* className = nullptr;
  PropertyMap* map = nullptr;
  uint32_t slotCount = 0;
  int32_t flags = 1;
  int32_t objectKind = 0;
  uint32_t defaultKind = KIND_UNSET;
};

void GC_WriteBarrier(VxObjectBase* container, VxObjectBase* stored);
void GCRoots_Push(VxObjectBase* object);
void GCRoots_PopOne();
VxObjectBase* GCRoots_Top();

// ---------------------------------------------------------------------------------------------
// branch value: conversions, copies and strings

struct SharedString {
  const char* text;
  int32_t refcount;
  uint32_t length;
};
int32_t RValue_ToInt32(const RValue* v);
double RValue_ToReal(const RValue* v);
void RValue_Release(RValue* v);
inline void RValue_ReleaseIfRef(RValue* v) {
  const uint32_t k = v->Kind();
  if (k == KIND_STRING || k == KIND_ARRAY || k == KIND_OBJECT) RValue_Release(v);
}
void RValue_AssignString(RValue* v, const char* text);
void RValue_AssignSharedString(RValue* v, SharedString* record);
void RValue_CopyAssign(RValue* dst, const RValue* src);
// Argument readers.
int32_t Arg_GetInt32(const RValue* args, int index);
uint32_t Arg_GetUInt32(const RValue* args, int index);
bool Arg_GetBool(const RValue* args, int index);

// ---------------------------------------------------------------------------------------------
// branch arith: indexed access, arrays and the variable name registry

bool RValue_GetIndexed(RValue* dest, RValue* source, CInstance* self, int32_t index,
                       bool byReference, bool grow);
void RValue_SetIndexed(RValue* target, RValue* source, CInstance* self, int32_t index);
const char* Variable_GetName(int32_t id);
namespace bw {
// Test support of the stand-in registry: enters `name` with id 100000 + n.
int32_t SeamVariableNames_Add(const char* name);
void SeamVariableNames_Clear();
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// branch code: error report, running code, method values

[[noreturn]] void Runtime_ReportErrorRaise(const char* text);
void Runtime_ReportError(const char* fmt, ...);
namespace bw {
// While set, Runtime_ReportError only records the text and returns.
extern bool g_errorReportingSuppressed;
extern char g_lastReportedError[1024];
extern int32_t g_reportedErrorCount;
// The exception the stand-in report raises.
struct ScriptErrorRaised {
  char text[1024];
};
// Self of the code running now (null outside code), and that code's static struct.
CInstance* CurrentCodeSelf();
VxObjectBase* CurrentCodeStatics();
extern CInstance* g_seamRunningSelf;
extern VxObjectBase* g_seamRunningStatics;
// Makes `out` a new method value whose built-in routine is `routine`.
void Method_NewForBuiltin(RValue* out, BuiltinRoutine routine);
BuiltinRoutine Method_BuiltinOf(const RValue* method);
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// branch instance: the instance record (remove when the instance header lands)

struct ObjectAsset;
struct PhysicsBody;

struct PathTimelineState {
  int32_t pathIndex = -1;
  float pathPosition = 0;
  float pathPositionPrevious = 0;
  float pathSpeed = 0;
  float pathScale = 0;
  float pathOrientation = 0;
  int32_t pathEndAction = 0;
  float pathXStart = 0, pathYStart = 0;
  int32_t timelineIndex = -1;
  float timelinePrevPosition = 0;
  float timelinePosition = 0;
  float timelineSpeed = 1.0f;
};

class CInstance : public VxObjectBase {
 public:
  CInstance(float x, float y, int32_t id, int32_t objectIndex);
  ~CInstance() override;

  void SetPosition(float nx, float ny);
  void SetHSpeed(float v);
  void SetVSpeed(float v);
  void SetDirection(float v);
  void SetSpeed(float v);
  int32_t GetAlarm(int32_t i) const;
  void SetAlarm(int32_t i, int32_t v);
  void SetSpriteIndex(int32_t index);
  void SetMaskIndex(int32_t index);
  float GetImageIndex() const;
  int32_t GetImageNumber() const;
  void SetImageXScale(float v);
  void SetImageYScale(float v);
  void SetImageAngle(float v);
  void UpdatePlainDrawFlag();
  void ComputeBoundingBox();
  PathTimelineState* PathTimeline();  // made on demand
  void SetPathPosition(float v);
  void SetPathPositionPrevious(float v);

  ObjectAsset* object = nullptr;
  PhysicsBody* physicsBody = nullptr;
  void* sequenceInstance = nullptr;  // a VxObjectBase struct when set
  uint32_t flags = 0x1000000;
  int32_t id = 0;
  int32_t objectIndex = 0;
  int32_t spriteIndex = -1;
  float imageIndex = 0;
  float imageSpeed = 1.0f;
  float xscale = 1.0f, yscale = 1.0f;
  float angle = 0;
  float alpha = 1.0f;
  uint32_t blend = 0xFFFFFF;
  float x = 0, y = 0;
  float xstart = 0, ystart = 0;
  float xprevious = 0, yprevious = 0;
  float direction = 0, speed = 0, friction = 0;
  float gravityDirection = 270.0f, gravity = 0;
  float hspeed = 0, vspeed = 0;
  float bboxLeft = 0, bboxTop = 0, bboxRight = 0, bboxBottom = 0;
  int32_t alarms[12];
  PathTimelineState* pathTimeline = nullptr;
  int32_t layer = -1;
  int32_t maskIndex = -1;
  float depth = 0;
  CInstance* roomNext = nullptr;  // next instance of the room's active list
};

// ---------------------------------------------------------------------------------------------
// subsystem 3 (objects, instances, rooms, collisions)

struct ObjectAsset {
  const char* name = "";
  int32_t index = 0;
  int32_t parentIndex = -1;
  ObjectAsset* parent = nullptr;
  uint32_t flags = 0;  // 0x08/0x20 collisions, 0x80 managed by rollback
  std::vector<CInstance*> instancesWithChildren;
};
namespace bw {
void ObjectTable_Put(ObjectAsset* object);  // registers an object type
void ObjectTable_Clear();
}  // namespace bw

CInstance* Instance_FindById(int32_t id);
namespace bw {
void InstanceIdMap_Put(CInstance* inst);
void InstanceIdMap_Clear();
}  // namespace bw

struct Instance_PendingLists {
  std::vector<CInstance*> activation;
  std::vector<CInstance*> changed;
};
namespace bw {
extern Instance_PendingLists g_pendingLists;
}

void Instance_QueueCollisionUpdate(CInstance* inst);
void Instance_RemoveFromCollision(CInstance* inst);
extern bool KeepAllInCollisionFlag;

// The room record as far as the variables reach it (subsystems 3 and 4 take it over).
struct CRoomView {
  bool visible = false;
  float xview = 0, yview = 0, wview = 0, hview = 0, angle = 0;
  int32_t xport = 0, yport = 0, wport = 0, hport = 0;
  int32_t hborder = 0, vborder = 0, hspeed = 0, vspeed = 0, object = -1;
  int32_t surfaceId = -1;
  int32_t cameraId = -1;
  bool portsDirty = false;
};

struct PhysicsWorld;

struct CRoom {
  char* caption = nullptr;  // owned copy
  int32_t width = 0, height = 0;
  bool persistent = false;
  bool viewsEnabled = false;
  CRoomView views[8];
  CInstance* firstActive = nullptr;
  int32_t instanceCount = 0;
  PhysicsWorld* physicsWorld = nullptr;
};
namespace bw {
extern CRoom* g_currentRoom;
extern int32_t g_currentRoomIndex;
extern int32_t g_roomFirst, g_roomLast;
// The frame's depth-change list: instances whose depth changed this frame.
extern std::vector<CInstance*> g_depthChangeList;
// First object selected by a target (-1 self, -2 other, -3 all, -5 global, object, instance).
VxObjectBase* Target_FirstObject(int32_t target, CInstance* self, CInstance* other);
}  // namespace bw
void Room_Goto(int32_t room, int32_t transitionKind);
void PerformEventAll(int32_t type, int32_t number);

// ---------------------------------------------------------------------------------------------
// subsystem 14: rollback state

extern bool RollbackGameRunning;
extern int32_t RollbackReadOnlyCount;
extern const char* RollbackReasonText;

// ---------------------------------------------------------------------------------------------
// subsystem 5: message box

void ShowMessageBox(const char* text);
namespace bw {
extern int32_t g_messageBoxCount;
extern char g_lastMessageBox[256];
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// subsystems 4 and 6: layers and sprite sizes

struct SpriteSize {
  int32_t width, height, originX, originY;
};
// Null when the sprite does not exist.
const SpriteSize* Sprite_GetSize(int32_t index);
namespace bw {
void SpriteSizes_Put(int32_t index, SpriteSize size);
void SpriteSizes_Clear();
void RoomLayers_Put(int32_t layerId);
void RoomLayers_Clear();
}  // namespace bw
bool RoomLayer_Exists(int32_t layerId);
void RoomLayer_RemoveInstance(CInstance* inst);        // CRoom::RemoveInstanceFromLayer
void RoomLayer_AddInstance(CInstance* inst, int32_t layerId);  // RoomLayers_AddInstanceToLayer

// ---------------------------------------------------------------------------------------------
// subsystems 2, 8, 9, 10, 14: consoles, time, folders, value text, other variable families

void DebugConsole_Printf(const char* fmt, ...);
int64_t Platform_TimeMicroseconds();
std::string Platform_TempPath();
bool Platform_MakeFolder(const char* path);
// The value's text form (strings unquoted).
std::string Value_ToText(const RValue* v);
namespace bw {
// Answers of the operating-system variables (os_type ...), kept as Windows gives them.
struct OsVariableState {
  int32_t osType = 0, osDevice = 0, osVersion = 0, osBrowser = -1;
  int32_t browserWidth = 0, browserHeight = 0;
};
extern OsVariableState g_osVars;
struct RollbackVariableState {
  int32_t currentFrame = 0, confirmedFrame = 0, eventId = 0;
  int32_t eventParam = -1;
  bool apiServer = false;
};
extern RollbackVariableState g_rollbackVars;
}  // namespace bw

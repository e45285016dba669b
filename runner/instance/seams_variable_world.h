#pragma once
// Stand-ins for what the built-in variable families and the variable access by target reach in
// code that is not in the tree yet: instances by id, the room and its layers, rollback state and
// other variable families. Each section names its owner; delete the section when the owner's
// definition arrives. The records are small but real state that the owner takes over.

#include <cstdint>
#include <string>
#include <vector>

#include "runner/instance/instance.h"
#include "runner/value/array_access.h"
#include "runner/value/rvalue.h"
#include "runner/value/variable_names.h"

class CInstance;
class VxObjectBase;

// ---------------------------------------------------------------------------------------------
// subsystems 3 and 13: instances by id, room changes, events

// The instance with that id, null for negative ids and ids that name none.
CInstance* Instance_FindById(int32_t id);
extern bool KeepAllInCollisionFlag;
namespace bw {
extern int32_t g_currentRoomIndex;
extern int32_t g_roomFirst, g_roomLast;
extern int32_t g_roomGotoRequests;
// The frame's depth-change list: instances whose depth changed this frame.
extern std::vector<CInstance*> g_depthChangeList;
// First object selected by a target (-1 self, -2 other, -3 all, -5 global, object, instance).
VxObjectBase* Target_FirstObject(int32_t target, CInstance* self, CInstance* other);
}  // namespace bw
void Room_Goto(int32_t room, int32_t transitionKind);
void PerformEventAll(int32_t type, int32_t number);  // event dispatch (runner/main)

// ---------------------------------------------------------------------------------------------
// subsystem 4: layers of the current room

namespace bw {
void RoomLayers_Put(int32_t layerId);
void RoomLayers_Clear();
}  // namespace bw
bool RoomLayer_Exists(int32_t layerId);
void RoomLayer_RemoveInstance(CInstance* inst);                // CRoom::RemoveInstanceFromLayer
void RoomLayer_AddInstance(CInstance* inst, int32_t layerId);  // RoomLayers_AddInstanceToLayer

// ---------------------------------------------------------------------------------------------
// subsystem 14: rollback state

extern bool RollbackGameRunning;
extern int32_t RollbackReadOnlyCount;
extern const char* RollbackReasonText;

// ---------------------------------------------------------------------------------------------
// subsystems 2, 9, 10, 13, 14: time, folders, profiler, other variable families


std::string Platform_TempPath();
bool Platform_MakeFolder(const char* path);
extern bool Profiler_Enabled;
void Profiler_EndSection();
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

// Other families registered after the runtime's own global variables.
void OsVariables_Register();
void RollbackVariables_Register();
void WallpaperVariables_Register();

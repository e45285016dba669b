#include "runner/instance/seams_variable_world.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "runner/instance/object_table.h"
#include "runner/value/builtin_variables.h"
#include "runner/value/globals.h"
#include "runner/value/rvalue_copy.h"
#include "runner/value/vx_object.h"
#include "runner/instance/object_types.h"
#include "runner/instance/instance_id_map.h"
#include "runner/room/room.h"

// ---------------------------------------------------------------------------------------------
// subsystems 3 and 13

CInstance* Instance_FindById(int32_t id) { return id < 0 ? nullptr : InstanceIdMap_Find(id); }
bool KeepAllInCollisionFlag = false;

namespace bw {
int32_t g_currentRoomIndex = 0;
int32_t g_roomFirst = 0, g_roomLast = 0;
int32_t g_roomGotoRequests = 0;
std::vector<CInstance*> g_depthChangeList;

VxObjectBase* Target_FirstObject(int32_t target, CInstance* self, CInstance* other) {
  switch (target) {
    case -1:
      return self;
    case -2:
      return other;
    case -5:
      return g_globalObject;
    case -3:
      for (CInstance* i = g_currentRoom ? g_currentRoom->firstActive : nullptr; i; i = i->roomNext)
        if ((i->instanceFlags & 0x3) == 0) return i;
      return nullptr;
    default:
      if (target >= 100000) return Instance_FindById(target);
      if (ObjectAsset* o = ObjectTable_Find(target); o != nullptr && !o->instancesWithChildren.empty())
        return o->instancesWithChildren.front();
      return nullptr;
  }
}
}  // namespace bw

void Room_Goto(int32_t room, int32_t) {
  ++bw::g_roomGotoRequests;
  bw::g_currentRoomIndex = room;
}

// ---------------------------------------------------------------------------------------------
// subsystem 4

namespace bw::seams_variable_world_detail {
std::vector<int32_t> g_layers;
}
namespace bw {
void RoomLayers_Put(int32_t layerId) { seams_variable_world_detail::g_layers.push_back(layerId); }
void RoomLayers_Clear() { seams_variable_world_detail::g_layers.clear(); }
}  // namespace bw
bool RoomLayer_Exists(int32_t layerId) {
  if (bw::g_currentRoom == nullptr) return false;
  for (int32_t l : bw::seams_variable_world_detail::g_layers)
    if (l == layerId) return true;
  return false;
}
void RoomLayer_RemoveInstance(CInstance* inst) { inst->instanceFlags &= ~0x400u; }
void RoomLayer_AddInstance(CInstance* inst, int32_t) { inst->instanceFlags |= 0x400u; }

// ---------------------------------------------------------------------------------------------
// subsystem 14

bool RollbackGameRunning = false;
int32_t RollbackReadOnlyCount = 0;
const char* RollbackReasonText = "No error";

// ---------------------------------------------------------------------------------------------
// subsystems 2, 9, 10, 13, 14

std::string Platform_TempPath() {
  const char* t = std::getenv("TMPDIR");
  std::string p = t != nullptr && *t != 0 ? t : "/tmp";
  if (p.back() != '/') p += '/';
  return p;
}
bool Platform_MakeFolder(const char* path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  return ::mkdir(p.c_str(), 0755) == 0 || errno == EEXIST;
}
bool Profiler_Enabled = false;
void Profiler_EndSection() {}

namespace bw {
OsVariableState g_osVars;
RollbackVariableState g_rollbackVars;
namespace seams_variable_world_detail {
bool OsReal(RValue* o, double v) {
  o->real = v;
  o->flags = 0;
  o->kind = KIND_REAL;
  return true;
}
bool GetOsType(CInstance*, int32_t, RValue* o) { return OsReal(o, g_osVars.osType); }
bool GetOsDevice(CInstance*, int32_t, RValue* o) { return OsReal(o, g_osVars.osDevice); }
bool GetOsVersion(CInstance*, int32_t, RValue* o) { return OsReal(o, g_osVars.osVersion); }
bool GetOsBrowser(CInstance*, int32_t, RValue* o) { return OsReal(o, g_osVars.osBrowser); }
bool GetBrowserWidth(CInstance*, int32_t, RValue* o) { return OsReal(o, g_osVars.browserWidth); }
bool GetBrowserHeight(CInstance*, int32_t, RValue* o) { return OsReal(o, g_osVars.browserHeight); }
bool GetRbFrame(CInstance*, int32_t, RValue* o) { return OsReal(o, g_rollbackVars.currentFrame); }
bool GetRbConfirmed(CInstance*, int32_t, RValue* o) { return OsReal(o, g_rollbackVars.confirmedFrame); }
bool GetRbEventId(CInstance*, int32_t, RValue* o) { return OsReal(o, g_rollbackVars.eventId); }
bool GetRbEventParam(CInstance*, int32_t, RValue* o) { return OsReal(o, g_rollbackVars.eventParam); }
bool GetRbRunning(CInstance*, int32_t, RValue* o) { return OsReal(o, RollbackGameRunning ? 1 : 0); }
bool GetRbApiServer(CInstance*, int32_t, RValue* o) { return OsReal(o, g_rollbackVars.apiServer ? 1 : 0); }
bool GetWallpaperUndefined(CInstance*, int32_t, RValue* o) {
  o->i64 = 0;
  o->flags = 0;
  o->kind = KIND_UNDEFINED;
  return true;
}
}  // namespace seams_variable_world_detail
}  // namespace bw

// subsystem 10: the operating-system variables.
void OsVariables_Register() {
  namespace d = bw::seams_variable_world_detail;
  Variable_Add("os_type", d::GetOsType, nullptr);
  Variable_Add("os_device", d::GetOsDevice, nullptr);
  Variable_Add("os_version", d::GetOsVersion, nullptr);
  Variable_Add("os_browser", d::GetOsBrowser, nullptr);
  Variable_Add("browser_width", d::GetBrowserWidth, nullptr);
  Variable_Add("browser_height", d::GetBrowserHeight, nullptr);
}
// subsystem 14: the rollback variables.
void RollbackVariables_Register() {
  namespace d = bw::seams_variable_world_detail;
  Variable_Add("rollback_current_frame", d::GetRbFrame, nullptr);
  Variable_Add("rollback_confirmed_frame", d::GetRbConfirmed, nullptr);
  Variable_Add("rollback_event_id", d::GetRbEventId, nullptr);
  Variable_Add("rollback_event_param", d::GetRbEventParam, nullptr);
  Variable_Add("rollback_game_running", d::GetRbRunning, nullptr);
  Variable_Add("rollback_api_server", d::GetRbApiServer, nullptr);
}
// subsystem 9: the live-wallpaper variables; no wallpaper host exists, so both read undefined.
void WallpaperVariables_Register() {
  namespace d = bw::seams_variable_world_detail;
  Variable_Add("wallpaper_config", d::GetWallpaperUndefined, nullptr);
  Variable_Add("wallpaper_subscription_data", d::GetWallpaperUndefined, nullptr);
}

#include "runner/value/seams_registries.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <cerrno>
#include <chrono>
#include <sys/stat.h>

#include "runner/value/builtin_variables.h"
#include "runner/value/script_array.h"

// ---------------------------------------------------------------------------------------------
// branch object

PropertyMap::PropertyMap() : entries(new PropertyMapEntry[8]()) {}
PropertyMap::~PropertyMap() { delete[] entries; }

RValue* PropertyMap::Find(int32_t id) const {
  const int32_t h = (id + 1) & 0x7fffffff;
  for (int32_t i = h & mask, n = 0; n < capacity; i = (i + 1) & mask, ++n) {
    if (entries[i].hash == 0) return nullptr;
    if (entries[i].hash == h) return entries[i].slot;
  }
  return nullptr;
}

void PropertyMap::Insert(int32_t id, RValue* slot) {
  if (count > growThreshold) {
    PropertyMapEntry* old = entries;
    const int32_t oldCap = capacity;
    capacity *= 2;
    mask = capacity - 1;
    growThreshold = int32_t(float(capacity) * 0.6f);
    entries = new PropertyMapEntry[capacity]();
    count = 0;
    for (int32_t i = 0; i < oldCap; ++i)
      if (old[i].hash > 0) Insert(old[i].key, old[i].slot);
    delete[] old;
  }
  const int32_t h = (id + 1) & 0x7fffffff;
  for (int32_t i = h & mask;; i = (i + 1) & mask) {
    if (entries[i].hash == 0 || entries[i].hash == h) {
      if (entries[i].hash == 0) ++count;
      entries[i] = {slot, id, h};
      return;
    }
  }
}

VxObjectBase::~VxObjectBase() {
  if (map == nullptr) return;
  for (int32_t i = 0; i < map->capacity; ++i) {
    if (map->entries[i].hash > 0) {
      RValue_ReleaseIfRef(map->entries[i].slot);
      delete map->entries[i].slot;
    }
  }
  delete map;
}

RValue* VxObjectBase::FindMapSlot(int32_t id) const { return map ? map->Find(id) : nullptr; }

RValue* VxObjectBase::GetOwnSlot(int32_t id) {
  if (map == nullptr) map = new PropertyMap();
  if (RValue* s = map->Find(id)) return s;
  RValue* s = new RValue;
  s->i64 = 0;
  s->flags = 0;
  s->kind = defaultKind;
  map->Insert(id, s);
  return s;
}

namespace bw::seams_registries_detail {
std::vector<VxObjectBase*> g_ownerStack;
}

void GC_WriteBarrier(VxObjectBase*, VxObjectBase*) {}
void GCRoots_Push(VxObjectBase* object) { bw::seams_registries_detail::g_ownerStack.push_back(object); }
void GCRoots_PopOne() {
  if (!bw::seams_registries_detail::g_ownerStack.empty())
    bw::seams_registries_detail::g_ownerStack.pop_back();
}
VxObjectBase* GCRoots_Top() {
  auto& s = bw::seams_registries_detail::g_ownerStack;
  return s.empty() ? nullptr : s.back();
}

// ---------------------------------------------------------------------------------------------
// branch value

int32_t RValue_ToInt32(const RValue* v) {
  switch (v->Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
      if (!(v->real >= -2147483648.0 && v->real < 2147483648.0)) return INT32_MIN;
      return int32_t(v->real);
    case KIND_INT32:
    case KIND_REF:
    case KIND_INT64:
    case KIND_PTR:
      return int32_t(v->i64 & 0xffffffff);
    case KIND_STRING:
      return v->str ? std::atoi(v->str->text) : 0;
    default:
      Runtime_ReportError("I32 argument incorrect type %d", int(v->Kind()));
      return 0;
  }
}

double RValue_ToReal(const RValue* v) {
  switch (v->Kind()) {
    case KIND_REAL:
    case KIND_BOOL:
      return v->real;
    case KIND_INT32:
    case KIND_REF:
      return double(v->i32);
    case KIND_INT64:
      return double(v->i64);
    case KIND_STRING:
      return v->str ? std::atof(v->str->text) : 0.0;
    default:
      Runtime_ReportError("REAL argument incorrect type %s", "unknown");
      return 0.0;
  }
}

void RValue_Release(RValue* v) {
  if (v->Kind() == KIND_STRING) {
    if (v->str != nullptr && --v->str->refcount == 0) {
      std::free(const_cast<char*>(v->str->text));
      delete v->str;
    }
    v->ptr = nullptr;
  } else if (v->Kind() == KIND_ARRAY && v->arr != nullptr) {
    --v->arr->refcount;
  }
}

void RValue_AssignString(RValue* v, const char* text) {
  RValue_ReleaseIfRef(v);
  auto* s = new SharedString{strdup(text ? text : ""), 1, uint32_t(text ? std::strlen(text) : 0)};
  v->str = s;
  v->kind = KIND_STRING;
}

void RValue_AssignSharedString(RValue* v, SharedString* record) {
  RValue_ReleaseIfRef(v);
  if (record) ++record->refcount;
  v->str = record;
  v->kind = KIND_STRING;
}

void RValue_CopyAssign(RValue* dst, const RValue* src) {
  if (dst == src) return;
  const RValue snap = *src;
  RValue_ReleaseIfRef(dst);
  *dst = snap;
  if (snap.Kind() == KIND_STRING && snap.str) ++snap.str->refcount;
  if (snap.Kind() == KIND_ARRAY && snap.arr) ++snap.arr->refcount;
}

int32_t Arg_GetInt32(const RValue* args, int index) { return RValue_ToInt32(&args[index]); }
uint32_t Arg_GetUInt32(const RValue* args, int index) {
  return uint32_t(int64_t(RValue_ToReal(&args[index])));
}
bool Arg_GetBool(const RValue* args, int index) { return RValue_ToReal(&args[index]) > 0.5; }

// ---------------------------------------------------------------------------------------------
// branch arith

int64_t ArrayOwnerStamp = 1;
ArrayIndexErrorState ArrayIndexError{};
VxObjectBase* ArrayRef_CurrentOwner = nullptr;
namespace bw {
bool g_arrayCopyOnWrite = true;
void ScriptArrayResize(ScriptArray* array, int32_t length) {
  auto* e = static_cast<RValue*>(std::realloc(array->elements, sizeof(RValue) * size_t(length)));
  for (int32_t i = array->length; i < length; ++i) {
    e[i].i64 = 0;
    e[i].flags = 0;
    e[i].kind = KIND_REAL;
  }
  array->elements = e;
  array->length = length;
}
void RaiseArrayIndexError(int32_t index, int32_t length) {
  ArrayIndexError = {true, index, 0, length, -1};
}
}  // namespace bw

namespace bw::seams_registries_detail {
// Array holder: owns its record and frees it with the elements.
class SeamArrayHolder : public VxObjectBase {
 public:
  SeamArrayHolder() : VxObjectBase(0, KIND_UNSET) { objectKind = 5; }
  ~SeamArrayHolder() override {
    for (int32_t i = 0; i < record.length; ++i) RValue_ReleaseIfRef(&record.elements[i]);
    std::free(record.elements);
  }
  ScriptArray record{};
};
std::vector<SeamArrayHolder*> g_arrays;
}  // namespace bw::seams_registries_detail

ScriptArray* ScriptArray_Create() {
  auto* h = new bw::seams_registries_detail::SeamArrayHolder();
  h->record.owner = h;
  h->record.refcount = 1;
  bw::seams_registries_detail::g_arrays.push_back(h);
  return &h->record;
}

bool RValue_GetIndexed(RValue* dest, RValue* source, CInstance*, int32_t index, bool byReference,
                       bool grow) {
  if (index == ARRAY_INDEX_NONE) {
    RValue_CopyAssign(dest, source);
    return true;
  }
  if (source->Kind() != KIND_ARRAY) {
    if (!byReference) {
      Runtime_ReportError("trying to index a variable which is not an array");
      RValue_CopyAssign(dest, source);
      return true;
    }
    RValue_ReleaseIfRef(source);
    source->arr = ScriptArray_Create();
    source->kind = KIND_ARRAY;
  }
  ScriptArray* a = source->arr;
  if (index >= 0 && a != nullptr && byReference && grow && index >= a->length)
    bw::ScriptArrayResize(a, index + 1);
  if (index >= 0 && a != nullptr && index < a->length) {
    if (byReference) {
      RValue_ReleaseIfRef(dest);
      dest->ptr = &a->elements[index];
      dest->flags = 0;
      dest->kind = KIND_PTR;
      return true;
    }
    RValue_CopyAssign(dest, &a->elements[index]);
    return true;
  }
  bw::RaiseArrayIndexError(index, a ? a->length : 0);
  RValue_ReleaseIfRef(dest);
  dest->real = 0;
  dest->kind = KIND_REAL;
  return false;
}

void RValue_SetIndexed(RValue* target, RValue* source, CInstance*, int32_t index) {
  if (index == ARRAY_INDEX_NONE) {
    RValue_CopyAssign(target, source);
    return;
  }
  if (target->Kind() != KIND_ARRAY || target->arr == nullptr) {
    RValue_ReleaseIfRef(target);
    target->arr = ScriptArray_Create();
    target->flags = 0;
    target->kind = KIND_ARRAY;
  }
  if (index < 0) {
    bw::RaiseArrayIndexError(index, target->arr->length);
    return;
  }
  if (index >= target->arr->length) bw::ScriptArrayResize(target->arr, index + 1);
  RValue_CopyAssign(&target->arr->elements[index], source);
}

namespace bw::seams_registries_detail {
std::vector<std::string> g_variableNames;
}

const char* Variable_GetName(int32_t id) {
  if (id < 100000) return BuiltinVariable_GetName(id);
  auto& names = bw::seams_registries_detail::g_variableNames;
  const size_t n = size_t(id - 100000);
  return n < names.size() ? names[n].c_str() : "<unknown variable>";
}

namespace bw {
int32_t SeamVariableNames_Add(const char* name) {
  seams_registries_detail::g_variableNames.emplace_back(name);
  return 100000 + int32_t(seams_registries_detail::g_variableNames.size()) - 1;
}
void SeamVariableNames_Clear() { seams_registries_detail::g_variableNames.clear(); }
}  // namespace bw

// ---------------------------------------------------------------------------------------------
// branch code

namespace bw {
bool g_errorReportingSuppressed = false;
char g_lastReportedError[1024] = {};
int32_t g_reportedErrorCount = 0;
CInstance* g_seamRunningSelf = nullptr;
VxObjectBase* g_seamRunningStatics = nullptr;
CInstance* CurrentCodeSelf() { return g_seamRunningSelf; }
VxObjectBase* CurrentCodeStatics() { return g_seamRunningStatics; }

namespace seams_registries_detail {
class SeamMethod : public VxObjectBase {
 public:
  SeamMethod() : VxObjectBase(0, KIND_UNSET) { objectKind = 3; }
  BuiltinRoutine routine = nullptr;
};
std::vector<SeamMethod*> g_methods;
}  // namespace seams_registries_detail

void Method_NewForBuiltin(RValue* out, BuiltinRoutine routine) {
  auto* m = new seams_registries_detail::SeamMethod();
  m->routine = routine;
  seams_registries_detail::g_methods.push_back(m);
  out->obj = m;
  out->flags = 0;
  out->kind = KIND_OBJECT;
}
BuiltinRoutine Method_BuiltinOf(const RValue* method) {
  if (method->Kind() != KIND_OBJECT || method->obj->objectKind != 3) return nullptr;
  return static_cast<seams_registries_detail::SeamMethod*>(method->obj)->routine;
}
}  // namespace bw

void Runtime_ReportErrorRaise(const char* text) {
  bw::ScriptErrorRaised e{};
  std::snprintf(e.text, sizeof e.text, "%s", text);
  throw e;
}

void Runtime_ReportError(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vsnprintf(bw::g_lastReportedError, sizeof bw::g_lastReportedError, fmt, ap);
  va_end(ap);
  ++bw::g_reportedErrorCount;
  if (!bw::g_errorReportingSuppressed) Runtime_ReportErrorRaise(bw::g_lastReportedError);
}

// ---------------------------------------------------------------------------------------------
// branch instance

CInstance::CInstance(float nx, float ny, int32_t newId, int32_t index)
    : VxObjectBase(0, KIND_UNSET), id(newId), objectIndex(index), x(nx), y(ny) {
  objectKind = 1;
  className = "[[Instance]]";
  xstart = xprevious = nx;
  ystart = yprevious = ny;
  for (int32_t& a : alarms) a = -1;
}
CInstance::~CInstance() { delete pathTimeline; }
void CInstance::SetPosition(float nx, float ny) {
  x = nx;
  y = ny;
  flags |= 0x8;
}
void CInstance::SetHSpeed(float v) { hspeed = v; }
void CInstance::SetVSpeed(float v) { vspeed = v; }
void CInstance::SetDirection(float v) { direction = v; }
void CInstance::SetSpeed(float v) { speed = v; }
int32_t CInstance::GetAlarm(int32_t i) const { return uint32_t(i) < 12 ? alarms[i] : -1; }
void CInstance::SetAlarm(int32_t i, int32_t v) {
  if (uint32_t(i) < 12) alarms[i] = v;
}
void CInstance::SetSpriteIndex(int32_t index) { spriteIndex = index; }
void CInstance::SetMaskIndex(int32_t index) { maskIndex = index; }
float CInstance::GetImageIndex() const { return imageIndex; }
int32_t CInstance::GetImageNumber() const { return 0; }
void CInstance::SetImageXScale(float v) { xscale = v; }
void CInstance::SetImageYScale(float v) { yscale = v; }
void CInstance::SetImageAngle(float v) { angle = v; }
void CInstance::UpdatePlainDrawFlag() {
  const bool plain = xscale == 1.0f && yscale == 1.0f && angle == 0.0f && blend == 0xFFFFFF &&
                     alpha == 1.0f;
  flags = plain ? (flags | 0x4000) : (flags & ~0x4000u);
}
void CInstance::ComputeBoundingBox() { flags &= ~0x8u; }
PathTimelineState* CInstance::PathTimeline() {
  if (pathTimeline == nullptr) pathTimeline = new PathTimelineState();
  return pathTimeline;
}
void CInstance::SetPathPosition(float v) {
  PathTimeline()->pathPosition = v < 0 ? 0 : (v > 1 ? 1 : v);
}
void CInstance::SetPathPositionPrevious(float v) {
  PathTimeline()->pathPositionPrevious = v < 0 ? 0 : (v > 1 ? 1 : v);
}

// ---------------------------------------------------------------------------------------------
// subsystem 3

namespace bw::seams_registries_detail {
std::unordered_map<int32_t, ObjectAsset*> g_objects;
std::unordered_map<int32_t, CInstance*> g_instancesById;
}  // namespace bw::seams_registries_detail

namespace bw {
void ObjectTable_Put(ObjectAsset* object) { seams_registries_detail::g_objects[object->index] = object; }
void ObjectTable_Clear() { seams_registries_detail::g_objects.clear(); }
void InstanceIdMap_Put(CInstance* inst) { seams_registries_detail::g_instancesById[inst->id] = inst; }
void InstanceIdMap_Clear() { seams_registries_detail::g_instancesById.clear(); }
Instance_PendingLists g_pendingLists;
CRoom* g_currentRoom = nullptr;
int32_t g_currentRoomIndex = 0;
int32_t g_roomFirst = 0, g_roomLast = 0;
std::vector<CInstance*> g_depthChangeList;

VxObjectBase* Target_FirstObject(int32_t target, CInstance* self, CInstance* other) {
  switch (target) {
    case -1:
      return self;
    case -2:
      return other;
    case -5:
      return nullptr;
    case -3:
      for (CInstance* i = g_currentRoom ? g_currentRoom->firstActive : nullptr; i; i = i->roomNext)
        if ((i->flags & 0x3) == 0) return i;
      return nullptr;
    default:
      if (target >= 100000) return Instance_FindById(target);
      if (auto it = seams_registries_detail::g_objects.find(target);
          it != seams_registries_detail::g_objects.end() && !it->second->instancesWithChildren.empty())
        return it->second->instancesWithChildren.front();
      return nullptr;
  }
}
}  // namespace bw

ObjectAsset* ObjectTable_Find(int32_t index) {
  auto& m = bw::seams_registries_detail::g_objects;
  auto it = m.find(index);
  return it == m.end() ? nullptr : it->second;
}

CInstance* Instance_FindById(int32_t id) {
  auto& m = bw::seams_registries_detail::g_instancesById;
  auto it = m.find(id);
  return it == m.end() ? nullptr : it->second;
}

bool KeepAllInCollisionFlag = false;
void Instance_QueueCollisionUpdate(CInstance* inst) { inst->flags |= 0x8000; }
void Instance_RemoveFromCollision(CInstance* inst) { inst->flags &= ~0x8000u; }

namespace bw::seams_registries_detail {
int32_t g_roomGotoRequests = 0;
}
void Room_Goto(int32_t room, int32_t) {
  ++bw::seams_registries_detail::g_roomGotoRequests;
  bw::g_currentRoomIndex = room;
}

// ---------------------------------------------------------------------------------------------
// subsystem 14 / 5

bool RollbackGameRunning = false;
int32_t RollbackReadOnlyCount = 0;
const char* RollbackReasonText = "No error";

namespace bw {
int32_t g_messageBoxCount = 0;
char g_lastMessageBox[256] = {};
}  // namespace bw
void ShowMessageBox(const char* text) {
  ++bw::g_messageBoxCount;
  std::snprintf(bw::g_lastMessageBox, sizeof bw::g_lastMessageBox, "%s", text);
}

namespace bw {
int32_t g_performEventAllCount = 0;
int32_t g_lastPerformEventAll[2] = {0, 0};
}  // namespace bw
void PerformEventAll(int32_t type, int32_t number) {
  ++bw::g_performEventAllCount;
  bw::g_lastPerformEventAll[0] = type;
  bw::g_lastPerformEventAll[1] = number;
}

namespace bw::seams_registries_detail {
std::unordered_map<int32_t, SpriteSize> g_spriteSizes;
std::vector<int32_t> g_layers;
}  // namespace bw::seams_registries_detail
const SpriteSize* Sprite_GetSize(int32_t index) {
  auto& m = bw::seams_registries_detail::g_spriteSizes;
  auto it = m.find(index);
  return it == m.end() ? nullptr : &it->second;
}
namespace bw {
void SpriteSizes_Put(int32_t index, SpriteSize size) { seams_registries_detail::g_spriteSizes[index] = size; }
void SpriteSizes_Clear() { seams_registries_detail::g_spriteSizes.clear(); }
void RoomLayers_Put(int32_t layerId) { seams_registries_detail::g_layers.push_back(layerId); }
void RoomLayers_Clear() { seams_registries_detail::g_layers.clear(); }
}  // namespace bw
bool RoomLayer_Exists(int32_t layerId) {
  for (int32_t l : bw::seams_registries_detail::g_layers)
    if (l == layerId) return bw::g_currentRoom != nullptr;
  return false;
}
void RoomLayer_RemoveInstance(CInstance* inst) { inst->flags &= ~0x400u; }
void RoomLayer_AddInstance(CInstance* inst, int32_t) { inst->flags |= 0x400u; }

void DebugConsole_Printf(const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  std::vfprintf(stderr, fmt, ap);
  va_end(ap);
}
int64_t Platform_TimeMicroseconds() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() -
                                                               start)
      .count();
}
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
std::string Value_ToText(const RValue* v) {
  char buf[64];
  switch (v->Kind()) {
    case KIND_STRING:
      return v->str ? v->str->text : "";
    case KIND_REAL:
    case KIND_BOOL:
      std::snprintf(buf, sizeof buf, "%g", v->real);
      return buf;
    case KIND_INT32:
      return std::to_string(v->i32);
    case KIND_INT64:
      return std::to_string(v->i64);
    case KIND_UNDEFINED:
      return "undefined";
    default:
      return "";
  }
}

namespace bw {
OsVariableState g_osVars;
RollbackVariableState g_rollbackVars;
namespace seams_registries_detail {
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
}  // namespace seams_registries_detail
}  // namespace bw

// subsystem 10: the operating-system variables.
void OsVariables_Register() {
  namespace d = bw::seams_registries_detail;
  Variable_Add("os_type", d::GetOsType, nullptr);
  Variable_Add("os_device", d::GetOsDevice, nullptr);
  Variable_Add("os_version", d::GetOsVersion, nullptr);
  Variable_Add("os_browser", d::GetOsBrowser, nullptr);
  Variable_Add("browser_width", d::GetBrowserWidth, nullptr);
  Variable_Add("browser_height", d::GetBrowserHeight, nullptr);
}
// subsystem 14: the rollback variables.
void RollbackVariables_Register() {
  namespace d = bw::seams_registries_detail;
  Variable_Add("rollback_current_frame", d::GetRbFrame, nullptr);
  Variable_Add("rollback_confirmed_frame", d::GetRbConfirmed, nullptr);
  Variable_Add("rollback_event_id", d::GetRbEventId, nullptr);
  Variable_Add("rollback_event_param", d::GetRbEventParam, nullptr);
  Variable_Add("rollback_game_running", d::GetRbRunning, nullptr);
  Variable_Add("rollback_api_server", d::GetRbApiServer, nullptr);
}
// subsystem 9: the live-wallpaper variables (no wallpaper host yet: both read undefined).
void WallpaperVariables_Register() {
  namespace d = bw::seams_registries_detail;
  Variable_Add("wallpaper_config", d::GetWallpaperUndefined, nullptr);
  Variable_Add("wallpaper_subscription_data", d::GetWallpaperUndefined, nullptr);
}

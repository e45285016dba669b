#include "runner/main/seams_dispatch.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "runner/io/buffer.h"
#include "runner/main/event_dispatch.h"
#include "runner/main/event_lists.h"
#include "runner/value/instance.h"
#include "runner/value/memory_manager.h"
#include "runner/value/rvalue_copy.h"

namespace bw::seams_dispatch_detail {

std::vector<std::unique_ptr<ViewCamera>> g_cameras;
std::vector<VirtualKey> g_virtualKeys;
RoomRestoreCalls g_restoreCalls;
std::vector<std::string> g_debugMessages;
int32_t g_drawFrameCounter = 0;

void PutNumber(IBuffer* buffer, int32_t type, double value) {
  RValue v;
  v.real = value;
  v.flags = 0;
  v.kind = KIND_REAL;
  buffer->Write(type, v);
}

// A read that fails (the stream ended) gives false.
bool GetNumber(IBuffer* buffer, int32_t type, double* out) {
  RValue& v = buffer->m_Scratch;
  if (buffer->Read(type, v) != 0) return false;
  if (v.Kind() == KIND_REAL) {
    *out = v.real;
    return true;
  }
  if (v.Kind() == KIND_INT32) {
    *out = v.i32;
    return true;
  }
  if (v.Kind() == KIND_INT64) {
    *out = static_cast<double>(v.i64);
    return true;
  }
  return false;
}

}  // namespace bw::seams_dispatch_detail

namespace bw {

namespace sdd = seams_dispatch_detail;

std::vector<CRoom*>& RoomTable() {
  static std::vector<CRoom*> table;
  return table;
}

ViewCamera* Camera_Get(int32_t id) {
  for (auto& c : sdd::g_cameras)
    if (c->id == id) return c.get();
  return nullptr;
}

int32_t Camera_Create(float x, float y, float w, float h, float angle) {
  int32_t id = 0;
  for (auto& c : sdd::g_cameras) id = std::max(id, c->id + 1);
  auto camera = std::make_unique<ViewCamera>();
  camera->id = id;
  camera->viewX = x;
  camera->viewY = y;
  camera->viewW = w;
  camera->viewH = h;
  camera->angle = angle;
  camera->dirty = true;
  sdd::g_cameras.push_back(std::move(camera));
  return id;
}

// The inverse view-projection of a view rectangle turned by `angle` degrees about its centre:
// clip x reaches half the width along the turned x axis, clip y half the height along the
// turned y axis.
void Camera_Update(ViewCamera* c) {
  const double a = c->angle * 3.14159265358979 / 180.0;
  const float cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
  const float hw = c->viewW / 2, hh = c->viewH / 2;
  float* m = c->inverseViewProjection;
  for (int i = 0; i < 16; ++i) m[i] = 0;
  m[0] = hw * cs;
  m[1] = hw * sn;
  m[4] = -hh * sn;
  m[5] = hh * cs;
  m[10] = 1;
  m[12] = c->viewX + hw;
  m[13] = c->viewY + hh;
  m[15] = 1;
  c->dirty = false;
  ++c->updates;
}

void CameraRegistry_Clear() { sdd::g_cameras.clear(); }

void CameraRegistry_SaveState(IBuffer* buffer) {
  sdd::PutNumber(buffer, buffer_s32, static_cast<double>(sdd::g_cameras.size()));
  for (auto& c : sdd::g_cameras) {
    sdd::PutNumber(buffer, buffer_s32, c->id);
    sdd::PutNumber(buffer, buffer_s32, c->surviveRoomEnd ? 1 : 0);
    for (float f : {c->viewX, c->viewY, c->viewW, c->viewH, c->angle})
      sdd::PutNumber(buffer, buffer_f64, f);
  }
}

bool CameraRegistry_LoadState(IBuffer* buffer) {
  double count = 0;
  if (!sdd::GetNumber(buffer, buffer_s32, &count) || count < 0) return false;
  std::vector<std::unique_ptr<ViewCamera>> cameras;
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    auto c = std::make_unique<ViewCamera>();
    double id = 0, survive = 0, f[5] = {};
    if (!sdd::GetNumber(buffer, buffer_s32, &id) || !sdd::GetNumber(buffer, buffer_s32, &survive))
      return false;
    for (double& v : f)
      if (!sdd::GetNumber(buffer, buffer_f64, &v)) return false;
    c->id = static_cast<int32_t>(id);
    c->surviveRoomEnd = survive != 0;
    c->viewX = static_cast<float>(f[0]);
    c->viewY = static_cast<float>(f[1]);
    c->viewW = static_cast<float>(f[2]);
    c->viewH = static_cast<float>(f[3]);
    c->angle = static_cast<float>(f[4]);
    c->dirty = true;
    cameras.push_back(std::move(c));
  }
  sdd::g_cameras = std::move(cameras);
  return true;
}

std::vector<VirtualKey>& VirtualKeys() { return sdd::g_virtualKeys; }

void VirtualKeys_SaveState(IBuffer* buffer) {
  sdd::PutNumber(buffer, buffer_s32, static_cast<double>(sdd::g_virtualKeys.size()));
  for (const VirtualKey& k : sdd::g_virtualKeys)
    for (int32_t v : {k.key, k.x, k.y, k.w, k.h}) sdd::PutNumber(buffer, buffer_s32, v);
}

bool VirtualKeys_LoadState(IBuffer* buffer) {
  double count = 0;
  if (!sdd::GetNumber(buffer, buffer_s32, &count) || count < 0) return false;
  std::vector<VirtualKey> keys;
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    double f[5] = {};
    for (double& v : f)
      if (!sdd::GetNumber(buffer, buffer_s32, &v)) return false;
    keys.push_back({static_cast<int32_t>(f[0]), static_cast<int32_t>(f[1]),
                    static_cast<int32_t>(f[2]), static_cast<int32_t>(f[3]),
                    static_cast<int32_t>(f[4])});
  }
  sdd::g_virtualKeys = std::move(keys);
  return true;
}

void Room_FitWindowToViews(CRoom*) { ++sdd::g_restoreCalls.windowFits; }
void CollisionTrees_Rebuild(bool) { ++sdd::g_restoreCalls.treeRebuilds; }
void RoomLayers_AddInstance(CRoom*, CInstance*) { ++sdd::g_restoreCalls.layerPlacements; }
void Instance_RefreshCollision(CInstance* inst) {
  inst->instanceFlags |= INSTANCE_BBOX_DIRTY;
  inst->ComputeBoundingBox(false);
  Instance_QueueCollisionUpdate(inst);
}
void Room_Destroy(CRoom* room) {
  if (room == nullptr) return;
  for (CInstance* list : {room->firstActive, room->firstDeactivated}) {
    for (CInstance* inst = list; inst != nullptr; inst = inst->roomNext)
      if (!inst->HasFlag(INSTANCE_DESTROYED)) PerformEventCatching(inst, inst, 12, 0);
  }
  room->ClearActiveInstances();
  room->ClearDeactivatedInstances();
  delete room;  // the record frees its own texts
}

RoomRestoreCalls& Room_RestoreCalls() { return sdd::g_restoreCalls; }

void Debug_QueueMessage(int32_t, const char* text) { sdd::g_debugMessages.emplace_back(text); }
const std::vector<std::string>& Debug_QueuedMessages() { return sdd::g_debugMessages; }
void Debug_ClearQueuedMessages() { sdd::g_debugMessages.clear(); }

int32_t& Draw_FrameCounter() { return sdd::g_drawFrameCounter; }

}  // namespace bw

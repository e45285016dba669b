// Stand-in until runner/room builds the camera registry (see cameras_standin.h).

#include "runner/room/cameras_standin.h"
#include "runner/value/builtin_variable_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <type_traits>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/main/window_geometry.h"
#include "runner/room/room.h"
#include "runner/value/record_pool.h"

namespace bw::cameras_standin_detail {

// Every room asset's view has a camera, so a large game makes tens of thousands at load: they
// come from one pool, not one heap block each.
RecordPool<ViewCamera>& Cameras() {
  static RecordPool<ViewCamera> pool;
  return pool;
}
// A slot holds its camera or, for a room view's camera that nothing has asked for yet, the view
// rectangle the camera will be made from: a game with thousands of room views then costs a slot
// per view at load, and each camera is made, exactly as it would have been, on first use.
struct Slot {
  ViewCamera* camera = nullptr;
  float x = 0, y = 0, w = 0, h = 0;
  bool pending = false;
  bool Empty() const { return camera == nullptr && !pending; }
};
std::vector<Slot> g_slots;
int32_t g_defaultId = -1;
// Kept as an id: the camera is looked up on use, so a dropped camera is never reached.
int32_t g_activeId = -1;
// No slot below this holds a room clone (SIZE_MAX: there is none). Room clones come after the
// cameras of the room assets, so a room end looks only at the top of the table.
size_t g_cloneFloor = SIZE_MAX;

// The view looks at the centre of its rectangle from in front of the room; the projection is
// orthographic between these planes.
constexpr float kEyeZ = -16000, kNear = 1, kFar = 32000;

int32_t Store(ViewCamera* camera) {
  const auto id = static_cast<int32_t>(g_slots.size());
  camera->id = id;
  g_slots.push_back(Slot{camera});
  return id;
}

ViewCamera* MakePending(Slot& slot, int32_t id) {
  ViewCamera* camera = Cameras().Make();
  camera->id = id;
  camera->viewX = slot.x;
  camera->viewY = slot.y;
  camera->viewW = slot.w;
  camera->viewH = slot.h;
  camera->angle = 0;
  slot.camera = camera;
  slot.pending = false;
  Camera_Update(camera);
  return camera;
}

// Cameras own nothing, so the whole table goes with the pool's blocks, camera by camera
// untouched.
static_assert(std::is_trivially_destructible_v<ViewCamera>);
void DropAll() {
  g_slots.clear();
  Cameras().Release();
}

bool GetFlag(IBuffer* buffer, bool* out) {
  double v = 0;
  if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &v)) return false;
  *out = v != 0;
  return true;
}

bool GetFloat(IBuffer* buffer, float* out) {
  double v = 0;
  if (!bw::Buffer_ReadNumber(buffer, buffer_f32, &v)) return false;
  *out = static_cast<float>(v);
  return true;
}

}  // namespace bw::cameras_standin_detail

namespace bw {

namespace scd = cameras_standin_detail;

ViewCamera* Camera_Get(int32_t id) {
  if (id < 0 || static_cast<size_t>(id) >= scd::g_slots.size()) return nullptr;
  scd::Slot& slot = scd::g_slots[id];
  return slot.pending ? scd::MakePending(slot, id) : slot.camera;
}

bool Camera_Exists(int32_t id) { return Camera_Get(id) != nullptr; }

int32_t Camera_Create(float x, float y, float w, float h, float angle) {
  ViewCamera* camera = scd::Cameras().Make();
  camera->viewX = x;
  camera->viewY = y;
  camera->viewW = w;
  camera->viewH = h;
  camera->angle = angle;
  camera->dirty = true;
  return scd::Store(camera);
}

int32_t Camera_CreateFromView(const RoomView& view) {
  const auto id = static_cast<int32_t>(scd::g_slots.size());
  scd::g_slots.push_back(scd::Slot{nullptr, view.xview, view.yview, view.wview, view.hview, true});
  return id;
}

int32_t Camera_CloneForRoom(int32_t id) {
  const ViewCamera* source = Camera_Get(id);
  if (source == nullptr) return -1;
  ViewCamera* clone = scd::Cameras().Make(*source);
  clone->roomClone = true;
  clone->updates = 0;
  const int32_t cloneId = scd::Store(clone);
  scd::g_cloneFloor = std::min(scd::g_cloneFloor, static_cast<size_t>(cloneId));
  return cloneId;
}

bool Camera_CloneMark(int32_t id) {
  const ViewCamera* c = Camera_Get(id);
  return c != nullptr && c->roomClone;
}

void Camera_ClearCloneMark(int32_t id) {
  if (ViewCamera* c = Camera_Get(id)) c->roomClone = false;
}

void Camera_SetSurvive(int32_t id, bool survive) {
  if (ViewCamera* c = Camera_Get(id)) c->surviveRoomEnd = survive;
}

// With the turned axes ax = (cos a, sin a) and ay = (-sin a, cos a), half sizes hw and hh and
// centre c: room = c + u hw ax + v hh ay, so u = (room - c) . ax / hw and v = (room - c) . ay / hh.
// A view of zero width or height has no forward mapping along that axis: its row stays 0.
void Camera_Update(ViewCamera* c) {
  const double a = c->angle * 3.1415927 / 180.0;
  const double cs = std::cos(a), sn = std::sin(a);
  const double hw = c->viewW / 2.0, hh = c->viewH / 2.0;
  const double cx = c->viewX + hw, cy = c->viewY + hh;
  const double depth = scd::kFar - scd::kNear;

  float* inv = c->inverseViewProjection;
  for (int i = 0; i < 16; ++i) inv[i] = 0;
  inv[0] = static_cast<float>(hw * cs);
  inv[1] = static_cast<float>(hw * sn);
  inv[4] = static_cast<float>(-hh * sn);
  inv[5] = static_cast<float>(hh * cs);
  inv[10] = static_cast<float>(depth);
  inv[12] = static_cast<float>(cx);
  inv[13] = static_cast<float>(cy);
  inv[14] = static_cast<float>(scd::kNear + scd::kEyeZ);
  inv[15] = 1;

  float* m = c->viewProjection;
  for (int i = 0; i < 16; ++i) m[i] = 0;
  if (hw != 0) {
    m[0] = static_cast<float>(cs / hw);
    m[4] = static_cast<float>(sn / hw);
    m[12] = static_cast<float>(-(cx * cs + cy * sn) / hw);
  }
  if (hh != 0) {
    m[1] = static_cast<float>(-sn / hh);
    m[5] = static_cast<float>(cs / hh);
    m[13] = static_cast<float>((cx * sn - cy * cs) / hh);
  }
  m[10] = static_cast<float>(1 / depth);
  m[14] = static_cast<float>(-(scd::kNear + scd::kEyeZ) / depth);
  m[15] = 1;
  c->dirty = false;
  ++c->updates;
}

void ViewCamera::Apply() {
  if (dirty) Camera_Update(this);
}

void ViewCamera::CallBeginScript() {}

ViewCamera* CameraRegistry::GetActiveCamera() { return Camera_Get(scd::g_activeId); }

void CameraRegistry::SetActiveCamera(int32_t id) { scd::g_activeId = Camera_Exists(id) ? id : -1; }

void Camera_SetViewArea(float x, float y, float w, float h, float angle, ViewCamera* camera) {
  if (camera == nullptr) return;
  camera->viewX = x;
  camera->viewY = y;
  camera->viewW = w;
  camera->viewH = h;
  camera->angle = angle;
  Camera_Update(camera);
  camera->Apply();
}

void CameraRegistry_DropRoomCameras() {
  auto& slots = scd::g_slots;
  size_t floor = SIZE_MAX;
  for (size_t i = scd::g_cloneFloor; i < slots.size(); ++i) {
    ViewCamera*& c = slots[i].camera;
    if (c == nullptr || !c->roomClone) continue;
    if (c->surviveRoomEnd)
      floor = std::min(floor, i);
    else {
      if (scd::g_activeId == static_cast<int32_t>(i)) scd::g_activeId = -1;
      scd::Cameras().Drop(c);
      c = nullptr;
    }
  }
  while (!slots.empty() && slots.back().Empty()) slots.pop_back();
  scd::g_cloneFloor = floor;
}

void CameraRegistry_Clear() {
  scd::DropAll();
  scd::g_cloneFloor = SIZE_MAX;
  scd::g_defaultId = -1;
  scd::g_activeId = -1;
}

// With room to spare for the clones of a started room's eight views, so that the first room start
// after a large load does not move the whole table.
void CameraRegistry_ReserveSlots(int64_t more) {
  if (more > 0) scd::g_slots.reserve(scd::g_slots.size() + static_cast<size_t>(more) + 16);
}

// The default camera keeps identity matrices until room drawing sets it up.
void CameraRegistry_ResetForLoad() {
  CameraRegistry_Clear();
  scd::g_defaultId = scd::Store(scd::Cameras().Make());
}

int32_t Camera_DefaultId() { return scd::g_defaultId; }

// The block: the slot count, then per slot a presence flag and, for a camera, its id, survive,
// clone and dirty flags, view rectangle and angle, and both matrices.
void CameraRegistry_SaveState(IBuffer* buffer) {
  bw::Buffer_WriteNumber(buffer, buffer_s32, static_cast<double>(scd::g_slots.size()));
  for (size_t i = 0; i < scd::g_slots.size(); ++i) {
    const ViewCamera* c = Camera_Get(static_cast<int32_t>(i));
    bw::Buffer_WriteNumber(buffer, buffer_s32, c != nullptr ? 1 : 0);
    if (c == nullptr) continue;
    bw::Buffer_WriteNumber(buffer, buffer_s32, c->id);
    for (bool flag : {c->surviveRoomEnd, c->roomClone, c->dirty})
      bw::Buffer_WriteNumber(buffer, buffer_s32, flag ? 1 : 0);
    for (float f : {c->viewX, c->viewY, c->viewW, c->viewH, c->angle})
      bw::Buffer_WriteNumber(buffer, buffer_f32, f);
    for (float f : c->viewProjection) bw::Buffer_WriteNumber(buffer, buffer_f32, f);
    for (float f : c->inverseViewProjection) bw::Buffer_WriteNumber(buffer, buffer_f32, f);
  }
}

// Slots are only added as the stream delivers them, so a count the stream cannot back costs no
// memory; an id that is not its slot's index is a damaged block.
bool CameraRegistry_LoadState(IBuffer* buffer) {
  double count = 0;
  if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &count) || !(count >= 0) || count > INT32_MAX)
    return false;
  // Read into plain values first: a damaged block leaves the registry untouched.
  std::vector<std::optional<ViewCamera>> slots;
  for (int32_t i = 0; i < static_cast<int32_t>(count); ++i) {
    bool present = false;
    if (!scd::GetFlag(buffer, &present)) return false;
    if (!present) {
      slots.emplace_back();
      continue;
    }
    std::optional<ViewCamera> c{std::in_place};
    double id = 0;
    if (!bw::Buffer_ReadNumber(buffer, buffer_s32, &id) || id != i) return false;
    c->id = i;
    if (!scd::GetFlag(buffer, &c->surviveRoomEnd) || !scd::GetFlag(buffer, &c->roomClone) ||
        !scd::GetFlag(buffer, &c->dirty))
      return false;
    for (float* f : {&c->viewX, &c->viewY, &c->viewW, &c->viewH, &c->angle})
      if (!scd::GetFloat(buffer, f)) return false;
    for (float& f : c->viewProjection)
      if (!scd::GetFloat(buffer, &f)) return false;
    for (float& f : c->inverseViewProjection)
      if (!scd::GetFloat(buffer, &f)) return false;
    slots.push_back(std::move(c));
  }
  while (!slots.empty() && !slots.back().has_value()) slots.pop_back();
  scd::DropAll();
  scd::g_cloneFloor = SIZE_MAX;
  scd::g_slots.reserve(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    if (!slots[i].has_value()) {
      scd::g_slots.emplace_back();
      continue;
    }
    if (slots[i]->roomClone && scd::g_cloneFloor == SIZE_MAX) scd::g_cloneFloor = i;
    scd::g_slots.push_back(scd::Slot{scd::Cameras().Make(*slots[i])});
  }
  scd::g_activeId = -1;
  return true;
}

void ViewPorts_Reset() { g_gameVars.viewCurrent = 0; }

void ViewPorts_GetPortScale(float* x, float* y) {
  const WindowState& window = Window_State();
  *x = window.portScaleX;
  *y = window.portScaleY;
}
int32_t& Room_WindowFitCount() {
  static int32_t count = 0;
  return count;
}
void Room_FitWindowToViews(CRoom*) { ++Room_WindowFitCount(); }

}  // namespace bw

void CameraRegistry_Init() { bw::CameraRegistry_Clear(); }

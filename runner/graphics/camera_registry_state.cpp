// The cameras block of a saved game state: the slot count, then per slot a presence flag and,
// for a camera, its id, its six matrices, its view rectangle, speeds, borders and angle, its
// target, its three scripts (a struct or method as -1: it cannot be written) and its 2D and
// dirty flags. Room-copy and persistent-room flags are not kept.

#include <initializer_list>
#include <memory>
#include <vector>

#include "runner/io/buffer.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/camera_registry_slots.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {
namespace {

namespace crd = graphics;

void S32(IBuffer* b, int32_t v) { Io_BufferWriteNumber(b, buffer_s32, v); }
void F32(IBuffer* b, float v) { Io_BufferWriteNumber(b, buffer_f32, v); }

int32_t ScriptNumber(const RValue& v) { return v.Kind() == KIND_OBJECT ? -1 : RValue_ToInt32(&v); }

void WriteCamera(IBuffer* b, const ViewCamera& c) {
  S32(b, c.id);
  for (const Matrix4* m : {&c.projection, &c.view, &c.viewProjection, &c.inverseProjection,
                           &c.inverseView, &c.inverseViewProjection})
    for (float f : m->m) F32(b, f);
  for (float f : {c.viewX, c.viewY, c.viewW, c.viewH, c.speedX, c.speedY, c.borderX, c.borderY,
                  c.angle})
    F32(b, f);
  S32(b, c.target);
  for (const RValue* v : {&c.beginScript, &c.endScript, &c.updateScript}) S32(b, ScriptNumber(*v));
  S32(b, c.is2D ? 1 : 0);
  S32(b, c.dirty ? 1 : 0);
}

bool ReadS32(IBuffer* b, int32_t* out) {
  double v = 0;
  if (!Io_BufferReadNumber(b, buffer_s32, &v)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}
bool ReadF32(IBuffer* b, float* out) {
  double v = 0;
  if (!Io_BufferReadNumber(b, buffer_f32, &v)) return false;
  *out = static_cast<float>(v);
  return true;
}

bool ReadCamera(IBuffer* b, ViewCamera* c) {
  for (Matrix4* m : {&c->projection, &c->view, &c->viewProjection, &c->inverseProjection,
                     &c->inverseView, &c->inverseViewProjection})
    for (float& f : m->m)
      if (!ReadF32(b, &f)) return false;
  for (float* f : {&c->viewX, &c->viewY, &c->viewW, &c->viewH, &c->speedX, &c->speedY,
                   &c->borderX, &c->borderY, &c->angle})
    if (!ReadF32(b, f)) return false;
  if (!ReadS32(b, &c->target)) return false;
  for (RValue* v : {&c->beginScript, &c->endScript, &c->updateScript}) {
    int32_t script = -1;
    if (!ReadS32(b, &script)) return false;
    RValue_InitReal(v, script);
  }
  int32_t is2D = 0, dirty = 0;
  if (!ReadS32(b, &is2D) || !ReadS32(b, &dirty)) return false;
  c->is2D = is2D != 0;
  c->dirty = dirty != 0;
  return true;
}

struct Dropper {
  void operator()(ViewCamera* c) const { crd::FreeCamera(c); }
};

}  // namespace

// A room asset's camera that was never asked for is written as the camera it stands for, without
// making it.
void CameraRegistry::SaveState(IBuffer* buffer) {
  const int32_t capacity = Capacity();
  S32(buffer, capacity);
  for (int32_t i = 0; i < capacity; ++i) {
    const graphics::Slot* slot = graphics::SlotAt(i);
    const bool empty = slot == nullptr || slot->Empty();
    S32(buffer, empty ? 0 : 1);
    if (empty) continue;
    if (const ViewCamera* camera = slot->Camera()) {
      WriteCamera(buffer, *camera);
      continue;
    }
    ViewCamera made;
    graphics::MakeFromPending(&made, *slot, i);
    WriteCamera(buffer, made);
  }
}

// The whole block is read before the registry changes: a block the stream cannot back, or one
// whose camera ids are not their slots, leaves every camera as it was. Cameras are only made as
// the stream delivers them, so a damaged count costs no memory.
bool CameraRegistry::LoadState(IBuffer* buffer) {
  int32_t count = 0;
  if (!ReadS32(buffer, &count) || count < 0) return false;
  std::vector<std::unique_ptr<ViewCamera, Dropper>> read;
  for (int32_t i = 0; i < count; ++i) {
    int32_t present = 0;
    if (!ReadS32(buffer, &present)) return false;
    if (present == 0) continue;
    int32_t id = -1;
    if (!ReadS32(buffer, &id) || id != i) return false;
    std::unique_ptr<ViewCamera, Dropper> camera(MakeCamera());
    camera->id = id;
    if (!ReadCamera(buffer, camera.get())) return false;
    read.push_back(std::move(camera));
  }
  for (int32_t id = 0; id < Capacity(); ++id) DestroyCamera(id);
  for (auto& camera : read) {
    const int32_t id = camera->id;
    InsertCamera(camera.release(), id);
  }
  // The view table pointed at the cameras just replaced.
  RefreshViewCameras();
  return true;
}

}  // namespace bw

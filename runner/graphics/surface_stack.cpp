#include "runner/graphics/surface_stack.h"

#include <vector>

#include "runner/graphics/device_rects.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/graphics_device.h"
#include "runner/graphics/matrix4.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/texture_table.h"
#include "runner/graphics/vertex_batch.h"
#include "runner/graphics/view_area.h"
#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/memory/runtime_error.h"
#include "runner/value/memory/runtime_hooks.h"

namespace bw {
namespace {

constexpr int32_t kStages = 4;
constexpr int32_t kNoCamera = -1;
constexpr int32_t kForgottenCamera = -2;

// What a stage-0 push saves, to be put back by the matching pop.
struct SurfaceStackEntry {
  int32_t viewportX = 0, viewportY = 0, viewportWidth = 0, viewportHeight = 0;
  // The scissor rectangle goes with the viewport: a surface is drawn into whole, whatever part
  // of the frame was clipped to.
  int32_t scissorX = 0, scissorY = 0, scissorWidth = 0, scissorHeight = 0;
  float viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0, viewAngle = 0;
  // The graphics layer's matrices as they were: scripts may have set their own (matrix_set),
  // which a view rectangle alone would not give back.
  Matrix4 view{}, projection{};
  // The culling rectangle as it was, which the view rectangle alone would not give back either:
  // the window's exact one around the pre- and post-draw, the whole room under a perspective
  // camera, the GUI's.
  ViewCullRectangle cull{};
  int32_t cameraId = kNoCamera;
  int32_t stageTargets[kStages] = {-1, -1, -1, -1};
  int32_t depthTarget = -1;
};

struct SurfaceStackState {
  int32_t stageTargets[kStages] = {-1, -1, -1, -1};
  int32_t depthTarget = -1;
  std::vector<SurfaceStackEntry> stack;
  void (*guiViewSetup)() = nullptr;
};
SurfaceStackState& StackState() {
  static SurfaceStackState s;
  return s;
}

bool TargetsDiffer(const SurfaceStackState& s, const SurfaceStackEntry& e) {
  if (s.depthTarget != e.depthTarget) return true;
  for (int32_t i = 0; i < kStages; ++i)
    if (s.stageTargets[i] != e.stageTargets[i]) return true;
  return false;
}

SurfaceStackEntry CurrentView(const SurfaceStackState& s) {
  SurfaceStackEntry e;
  const DeviceViewportRecord& viewport = Graphics_DeviceViewport();
  e.viewportX = viewport.x;
  e.viewportY = viewport.y;
  e.viewportWidth = viewport.w;
  e.viewportHeight = viewport.h;
  const DeviceViewportRecord& scissor = Graphics_DeviceScissor();
  e.scissorX = scissor.x;
  e.scissorY = scissor.y;
  e.scissorWidth = scissor.w;
  e.scissorHeight = scissor.h;
  if (const ViewCamera* camera = CameraRegistry::GetActiveCamera()) {
    e.viewX = camera->viewX;
    e.viewY = camera->viewY;
    e.viewWidth = camera->viewW;
    e.viewHeight = camera->viewH;
    e.viewAngle = camera->angle;
    e.cameraId = camera->id;
  } else {
    const ViewArea& area = Graphics_GetViewArea();
    e.viewX = area.x;
    e.viewY = area.y;
    e.viewWidth = area.width;
    e.viewHeight = area.height;
    e.viewAngle = area.angle;
  }
  Graphics::GetMatrix(kMatrixView, &e.view);
  Graphics::GetMatrix(kMatrixProjection, &e.projection);
  e.cull = Graphics_GetViewCullRect();
  for (int32_t i = 0; i < kStages; ++i) e.stageTargets[i] = s.stageTargets[i];
  e.depthTarget = s.depthTarget;
  return e;
}

// The saved viewport, camera and view back, the matrices and the culling rectangle last so that
// they win over the ones the view rectangle builds.
void RestoreView(const SurfaceStackEntry& e) {
  Graphics_SetViewport(e.viewportX, e.viewportY, e.viewportWidth, e.viewportHeight);
  Graphics_SetScissor(e.scissorX, e.scissorY, e.scissorWidth, e.scissorHeight);
  const bool cameraLives = e.cameraId >= 0 && CameraRegistry::GetCamera(e.cameraId) != nullptr;
  CameraRegistry::SetActiveCamera(cameraLives ? e.cameraId : kNoCamera);
  if (ViewCamera* camera = CameraRegistry::GetActiveCamera()) {
    camera->viewX = e.viewX;
    camera->viewY = e.viewY;
    camera->viewW = e.viewWidth;
    camera->viewH = e.viewHeight;
    camera->angle = e.viewAngle;
    camera->dirty = true;
    camera->Apply();
  }
  GR_SetViewArea(e.viewX, e.viewY, e.viewWidth, e.viewHeight, e.viewAngle);
  Graphics::SetMatrix(kMatrixView, &e.view);
  Graphics::SetMatrix(kMatrixProjection, &e.projection);
  GR_SetViewCullRect(e.cull);
}

}  // namespace
}  // namespace bw

bool bw::Surface_PushTarget(int32_t stage, int32_t id, int32_t depthId) {
  bw::SurfaceStackState& s = bw::StackState();
  const int32_t depth = static_cast<int32_t>(s.stack.size());
  if (stage == 0 && depthId == -1) depthId = id;
  if (stage < 0 || stage >= bw::kStages) {
    bw::Console_DebugPrintf("surface_set_target failing as stage not valid %d %d\n", stage, depth);
    return false;
  }
  const bool changed = id != s.stageTargets[stage] || (stage == 0 && depthId != s.depthTarget);
  if (changed) {
    if (!bw::Graphics_DeviceExists()) {
      bw::Console_DebugPrintf("surface_set_target failing as graphics are not valid %d\n", depth);
      return false;
    }
    Graphics::FlushBatch();
  }
  const SurfaceEntry* surface = Surface_Get(id);
  if (surface == nullptr) {
    bw::Runtime_ReportError("Trying to set a surface target that does not exist.");
    return false;
  }
  if (depthId != -1 && !Surface_Exists(depthId)) {
    bw::Runtime_ReportError("Trying to use a depth buffer of a surface target that does not exist.");
    return false;
  }
  GPUTexture* colour = GR_Texture_GetGPUTexture(surface->texture);
  GPUTexture* depthTexture = depthId != -1 ? bw::Graphics_SurfaceDeviceDepth(depthId) : nullptr;
  if (colour == nullptr) {
    bw::Console_DebugPrintf("surface_set_target failing as texture is NULL\n");
    return false;
  }
  if (depth >= bw::kSurfaceStackLimit) {
    bw::Runtime_ReportError(
        "Surface stack is full - ensure surface_reset_target() is called for each "
        "surface_set_target().");
    return false;
  }
  if (stage != 0) {
    if (!changed) return true;
    s.stageTargets[stage] = id;
    return Graphics::SetRenderTarget(stage, colour, nullptr);
  }
  s.stack.push_back(bw::CurrentView(s));
  if (!changed) return true;
  if (!Graphics::PushRenderTarget()) {
    bw::Runtime_ReportError(
        "surface stack is full - ensure surface_reset_target() is called for each "
        "surface_set_target().");
    return false;
  }
  if (!Graphics::SetRenderTarget(0, colour, depthTexture)) {
    bw::Console_DebugPrintf("surface_set_target failing as SetRenderTarget failed %d\n", depth);
    return false;
  }
  const int32_t width = surface->width, height = surface->height;
  // Through the drawing code's viewport setter, which clips to the viewport and keeps the
  // rectangle that copies into the surface put back.
  Graphics_SetViewport(0, 0, width, height);
  // Drawing into a surface sees the whole surface, one unit per pixel, unturned.
  bw::CameraRegistry::SetActiveCamera(bw::kNoCamera);
  GR_SetViewArea(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
  s.stageTargets[0] = id;
  s.depthTarget = depthId;
  return true;
}

bool bw::Surface_PopTarget() {
  bw::SurfaceStackState& s = bw::StackState();
  const int32_t depth = static_cast<int32_t>(s.stack.size());
  if (s.stack.empty()) {
    bw::Runtime_ReportError(
        "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
    return false;
  }
  const bool changed = bw::TargetsDiffer(s, s.stack.back());
  if (changed) {
    if (!bw::Graphics_DeviceExists()) {
      bw::Console_DebugPrintf("surface_reset_target failing as graphics not valid %d\n", depth);
      return false;
    }
    Graphics::FlushBatch();
    if (!Graphics::PopRenderTarget()) {
      bw::Console_DebugPrintf("surface_reset_target failing as RestoreRenderTarget fails %d\n", depth);
      return false;
    }
  }
  const bw::SurfaceStackEntry e = s.stack.back();
  s.stack.pop_back();
  for (int32_t i = 0; i < bw::kStages; ++i) s.stageTargets[i] = e.stageTargets[i];
  s.depthTarget = e.depthTarget;
  if (s.guiViewSetup != nullptr && s.stack.empty()) {
    s.guiViewSetup();
    return true;
  }
  if (changed) bw::RestoreView(e);
  return true;
}

int32_t bw::Surface_GetTarget() { return bw::StackState().stageTargets[0]; }

int32_t bw::Surface_GetTargetDepth() { return bw::StackState().depthTarget; }

int32_t bw::Surface_GetTargetExt(int32_t stage) {
  return stage >= 0 && stage < bw::kStages ? bw::StackState().stageTargets[stage] : -1;
}

namespace bw {

bool Graphics_SurfaceIsTarget(int32_t id) {
  const SurfaceStackState& s = StackState();
  if (id < 0) return false;
  if (s.depthTarget == id) return true;
  for (const int32_t t : s.stageTargets)
    if (t == id) return true;
  return false;
}

}  // namespace bw

bool bw::Surface_IsInUse(int32_t id) {
  if (id < 0) return false;
  if (bw::Graphics_SurfaceIsTarget(id)) return true;
  for (const bw::SurfaceStackEntry& e : bw::StackState().stack) {
    if (e.depthTarget == id) return true;
    for (const int32_t t : e.stageTargets)
      if (t == id) return true;
  }
  return false;
}

namespace bw {

void Graphics_SurfaceStackLetGo(int32_t id) {
  SurfaceStackState& s = StackState();
  if (id < 0) return;
  for (int32_t stage = 1; stage < kStages; ++stage) {
    if (s.stageTargets[stage] != id) continue;
    s.stageTargets[stage] = -1;
    Graphics::SetRenderTarget(stage, nullptr, nullptr);
  }
  while ((s.stageTargets[0] == id || s.depthTarget == id) && !s.stack.empty())
    if (!Surface_PopTarget()) break;
}

}  // namespace bw

void bw::SurfaceStack_ForgetCamera(int32_t cameraId) {
  for (bw::SurfaceStackEntry& e : bw::StackState().stack)
    if (e.cameraId == cameraId) e.cameraId = bw::kForgottenCamera;
}

namespace bw {

int32_t Graphics_SurfaceStackDepth() { return static_cast<int32_t>(StackState().stack.size()); }

void Graphics_SurfaceStackSetGuiViewSetup(void (*setUp)()) { StackState().guiViewSetup = setUp; }


namespace {
// The registry tells of every camera it destroys (camera_registry.h); the surface table of every
// surface whose textures it releases, and asks whether one is bound here (surface_table.h).
[[maybe_unused]] const bool g_ownerHooksFilled = [] {
  Graphics_CameraRegistryHooks().cameraDestroyed = &SurfaceStack_ForgetCamera;
  Graphics_SurfaceTableHooks().letGo = &Graphics_SurfaceStackLetGo;
  Graphics_SurfaceTableHooks().inUse = &Surface_IsInUse;
  return true;
}();
}  // namespace
}  // namespace bw

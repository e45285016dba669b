#include "runner/graphics/frame_no_raster.h"

#include <algorithm>
#include <vector>

#include "platform/gl_no_raster.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/view_pixel_target.h"

namespace bw {
namespace {
// The surfaces standing in for the frame now: a filter pass or two at a time.
std::vector<int32_t>& StandIns() {
  static std::vector<int32_t> standIns;
  return standIns;
}
}  // namespace

bool Graphics_FrameNoRasterIsFrame(const GPUTexture* texture) {
  if (texture == nullptr) return false;
  if (texture == Graphics_FrameTarget() || Graphics_ViewPixelTargetIs(texture)) return true;
  const int32_t application = Graphics_SurfaceApplication().id;
  if (texture == Graphics_SurfaceDeviceTexture(application) || texture == Graphics_SurfaceDeviceDepth(application)) return true;
  for (const int32_t surface : StandIns())
    if (texture == Graphics_SurfaceDeviceTexture(surface) || texture == Graphics_SurfaceDeviceDepth(surface)) return true;
  return false;
}

void Graphics_FrameNoRasterSetStandIn(int32_t surface, bool on) {
  std::vector<int32_t>& standIns = StandIns();
  standIns.erase(std::remove(standIns.begin(), standIns.end(), surface), standIns.end());
  if (on && surface != -1) standIns.push_back(surface);
}

bool Graphics_FrameNoRasterIsFrameSurface(int32_t surface) {
  if (surface == -1) return true;
  if (!Surface_Exists(surface)) return false;
  return Graphics_FrameNoRasterIsFrame(Graphics_SurfaceDeviceTexture(surface));
}

void Graphics_FrameNoRasterTargetBound(const GPUTexture* colour, const GPUTexture* depth) {
  // Followed even while the frame is drawn: a run may turn the mode on again with this target bound.
  GlNoRaster_SetFrameBound(Graphics_FrameNoRasterIsFrame(colour != nullptr ? colour : depth));
}

bool Graphics_FrameNoRasterRefusesRead(const GPUTexture* texture, const char* what) {
  if (!GlNoRaster_FrameUndrawn() || !Graphics_FrameNoRasterIsFrame(texture)) return false;
  GlNoRaster_RefuseRead(what);
  return true;
}


namespace {
// The textures tell of every target they bind (gpu_texture.h).
[[maybe_unused]] const bool g_frameNoRasterTargetHooksFilled = [] {
  Graphics_GpuTextureHooks().noRasterTargetBound = &Graphics_FrameNoRasterTargetBound;
  return true;
}();
}  // namespace
}  // namespace bw

#include "runner/graphics/frame_no_raster.h"

#include <algorithm>
#include <vector>

#include "platform/gl_no_raster.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/view_pixel_target.h"

namespace bw::frame_no_raster_detail {
// The surfaces standing in for the frame now: a filter pass or two at a time.
std::vector<int32_t>& StandIns() {
  static std::vector<int32_t> standIns;
  return standIns;
}
}  // namespace bw::frame_no_raster_detail

namespace bw {

bool FrameNoRaster_IsFrame(const GPUTexture* texture) {
  if (texture == nullptr) return false;
  if (texture == Graphics_FrameTarget() || ViewPixelTarget_Is(texture)) return true;
  const int32_t application = Surface_Application().id;
  if (texture == Surface_DeviceTexture(application) || texture == Surface_DeviceDepth(application)) return true;
  for (const int32_t surface : frame_no_raster_detail::StandIns())
    if (texture == Surface_DeviceTexture(surface) || texture == Surface_DeviceDepth(surface)) return true;
  return false;
}

void FrameNoRaster_SetStandIn(int32_t surface, bool on) {
  std::vector<int32_t>& standIns = frame_no_raster_detail::StandIns();
  standIns.erase(std::remove(standIns.begin(), standIns.end(), surface), standIns.end());
  if (on && surface != -1) standIns.push_back(surface);
}

bool FrameNoRaster_IsFrameSurface(int32_t surface) {
  if (surface == -1) return true;
  if (!Surface_Exists(surface)) return false;
  return FrameNoRaster_IsFrame(Surface_DeviceTexture(surface));
}

void FrameNoRaster_TargetBound(const GPUTexture* colour, const GPUTexture* depth) {
  // Followed even while the frame is drawn: a run may turn the mode on again with this target bound.
  GlNoRaster_SetFrameBound(FrameNoRaster_IsFrame(colour != nullptr ? colour : depth));
}

bool FrameNoRaster_RefusesRead(const GPUTexture* texture, const char* what) {
  if (!GlNoRaster_FrameUndrawn() || !FrameNoRaster_IsFrame(texture)) return false;
  GlNoRaster_RefuseRead(what);
  return true;
}

}  // namespace bw

namespace bw::frame_no_raster_detail {
// The textures tell of every target they bind (gpu_texture.h).
[[maybe_unused]] const bool g_targetHooksFilled = [] {
  GpuTexture_Hooks().noRasterTargetBound = &FrameNoRaster_TargetBound;
  return true;
}();
}  // namespace bw::frame_no_raster_detail

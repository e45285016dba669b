#include "runner/graphics/frame_no_raster.h"

#include "platform/gl_no_raster.h"
#include "runner/graphics/gpu_texture.h"
#include "runner/graphics/surface_table.h"
#include "runner/graphics/view_pixel_target.h"

namespace bw {

bool FrameNoRaster_IsFrame(const GPUTexture* texture) {
  if (texture == nullptr) return false;
  if (texture == Graphics_FrameTarget() || ViewPixelTarget_Is(texture)) return true;
  const int32_t application = Surface_Application().id;
  return texture == Surface_DeviceTexture(application) || texture == Surface_DeviceDepth(application);
}

void FrameNoRaster_TargetBound(const GPUTexture* colour, const GPUTexture* depth) {
  // Followed even while the frame is drawn: a run may turn the mode on again with this target bound.
  GlNoRaster_SetFrameBound(FrameNoRaster_IsFrame(colour != nullptr ? colour : depth));
}

bool FrameNoRaster_RefusesRead(const GPUTexture* texture, const char* what) {
  if (!GlNoRaster_Enabled() || !FrameNoRaster_IsFrame(texture)) return false;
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

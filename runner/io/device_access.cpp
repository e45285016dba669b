// io's reach into surfaces and vertex buffers through the runtime hook table (see
// device_access.h).
#include "runner/io/device_access.h"

namespace bw::device_access {

bool SurfaceExists(int32_t surface) {
  return Runtime_Hooks().surfaceExists != nullptr && Runtime_Hooks().surfaceExists(surface);
}

bool SurfaceDescribe(int32_t surface, SurfacePixels& out) {
  return Runtime_Hooks().surfaceDescribe != nullptr && Runtime_Hooks().surfaceDescribe(surface, out);
}

bool SurfaceReadPixels(int32_t surface, bool depth, uint8_t* dst, int32_t size) {
  return Runtime_Hooks().surfaceReadPixels != nullptr &&
         Runtime_Hooks().surfaceReadPixels(surface, depth, dst, size);
}

bool SurfaceWritePixels(int32_t surface, bool depth, const uint8_t* src, int32_t size) {
  return Runtime_Hooks().surfaceWritePixels != nullptr &&
         Runtime_Hooks().surfaceWritePixels(surface, depth, src, size);
}

bool VertexBufferDescribe(int32_t index, VertexBufferView& out) {
  return Runtime_Hooks().vertexBufferDescribe != nullptr &&
         Runtime_Hooks().vertexBufferDescribe(index, out);
}

}  // namespace bw::device_access

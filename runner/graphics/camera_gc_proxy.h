#pragma once
// Keeps the objects a camera's script values hold alive for the collector: made when a camera
// first stores a struct or method, held by the global object container until the camera lets
// it go.

#include "runner/value/heap/vx_object.h"

namespace bw {
struct ViewCamera;
}

class Camera_GCProxy : public VxObjectBase {
 public:
  explicit Camera_GCProxy(bw::ViewCamera* camera);
  ~Camera_GCProxy() override = default;
  bool GCMarkTree(uint32_t* bits, int32_t bitCount) override;
  void ReleaseAndDelete(bool keepMap) override;
  void ReleaseDeferred(bool keepMap, GCDeferredRelease* list) override;
  bw::ViewCamera* camera;
};

namespace bw {
// The camera is gone: the proxy forgets it and leaves the global object container.
void Graphics_CameraProxyRelease(Camera_GCProxy* proxy);
}  // namespace bw

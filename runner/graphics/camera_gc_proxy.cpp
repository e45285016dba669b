// The collector proxy of a camera's script values.

#include "runner/graphics/camera_gc_proxy.h"

#include "runner/graphics/view_camera.h"
#include "runner/value/heap/gc.h"
#include "runner/value/heap/object_container.h"

Camera_GCProxy::Camera_GCProxy(bw::ViewCamera* owner) : VxObjectBase(0, KIND_UNSET), camera(owner) {
  RegisterWithCollector();
  objectKind = OBJECT_KIND_CONTAINER;
  bw::GlobalObjectContainer_Add(this);
}

// A false result from the base marking ends the walk before the camera's scripts are reached.
// Without a camera, the base result alone counts.
bool Camera_GCProxy::GCMarkTree(uint32_t* bits, int32_t bitCount) {
  if (!VxObjectBase::GCMarkTree(bits, bitCount)) return false;
  if (camera != nullptr) {
    bw::GC_MarkValue(&camera->beginScript, this);
    bw::GC_MarkValue(&camera->endScript, this);
    bw::GC_MarkValue(&camera->updateScript, this);
  }
  return true;
}

void Camera_GCProxy::ReleaseAndDelete(bool keepMap) {
  // The slots go first, while the object still exists; nothing may use the proxy after this call.
  ReleaseSlots(keepMap, nullptr);
  delete this;
}

void Camera_GCProxy::ReleaseDeferred(bool keepMap, GCDeferredRelease* list) {
  ReleaseSlots(keepMap, list);
  delete this;
}

void bw::Graphics_CameraProxyRelease(Camera_GCProxy* proxy) {
  if (proxy == nullptr) return;
  // Cleared before removal because the proxy can outlive its camera: a later GCMarkTree then skips
  // the scripts.
  proxy->camera = nullptr;
  GlobalObjectContainer_Remove(proxy);
}

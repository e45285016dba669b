// A camera's initial state and its release.

#include "runner/graphics/view_camera.h"

#include <initializer_list>

#include "runner/graphics/camera_gc_proxy.h"
#include "runner/value/heap/rvalue_copy.h"

namespace bw {

void ViewCamera::Init() {
  proxy = nullptr;
  // The identity is its own inverse and its own product, so all six matrices agree and the camera
  // can start with dirty false.
  for (Matrix4* m : {&projection, &view, &viewProjection, &inverseProjection, &inverseView,
                     &inverseViewProjection})
    Graphics_MatrixIdentity(m);
  viewX = viewY = viewW = viewH = 0;
  speedX = speedY = 0;
  borderX = borderY = 0;
  angle = 0;
  target = -1;
  id = -1;
  for (RValue* v : {&beginScript, &endScript, &updateScript}) {
    v->flags = 0;
    RValue_InitReal(v, -1);
  }
  is2D = true;
  dirty = false;
  roomCopy = false;
  persistentRoom = false;
}

// The destructor calls this too, so it can run twice; the null proxy and undefined values leave
// the second run nothing of the first's to release.
void ViewCamera::Release() {
  Graphics_CameraProxyRelease(proxy);
  proxy = nullptr;
  for (RValue* v : {&beginScript, &endScript, &updateScript}) {
    RValue_Release(v);
    Value_InitUndefined(v);
  }
}

}  // namespace bw

// A camera's script values: storing them, validated and kept alive through the camera's
// collector proxy (running one: camera_script_run.cpp).

#include "runner/graphics/camera_gc_proxy.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/heap/gc.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/objects/method.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {

void Camera_ValidateScriptRef(const RValue& value, const char* builtinName) {
  if (!Value_IsScriptValue(value)) Runtime_ReportError("%s :: invalid script reference", builtinName);
}

// An invalid value is reported and still stored, as scripts expect. Any value the collector
// reaches through (a struct, a method, an array) gets the proxy, so that it is never collected
// while the camera holds it.
void Keep(ViewCamera* camera, RValue* field, const RValue& value) {
  const uint32_t kind = value.Kind();
  if ((kind == KIND_OBJECT || kind == KIND_ARRAY) && camera->proxy == nullptr)
    camera->proxy = new Camera_GCProxy(camera);
  Camera_GCProxy* proxy = camera->proxy;
  if (proxy != nullptr) GCRoots_Push(proxy);
  RValue_Assign(field, &value);
  if (kind == KIND_OBJECT) GC_WriteBarrier(proxy, field->obj);
  if (proxy != nullptr) GCRoots_PopOne();
}

// Stored before the report, which may unwind to a script's handler.
void Store(ViewCamera* camera, RValue* field, const RValue& value, const char* builtinName) {
  Keep(camera, field, value);
  Camera_ValidateScriptRef(*field, builtinName);
}

}  // namespace

void ViewCamera::SetBeginScript(const RValue& value) {
  Store(this, &beginScript, value, "camera_set_begin_script");
}
void ViewCamera::SetEndScript(const RValue& value) {
  Store(this, &endScript, value, "camera_set_end_script");
}
void ViewCamera::SetUpdateScript(const RValue& value) {
  Store(this, &updateScript, value, "camera_set_update_script");
}

void ViewCamera::CopyScriptsFrom(const ViewCamera& source) {
  Keep(this, &beginScript, source.beginScript);
  Keep(this, &endScript, source.endScript);
  Keep(this, &updateScript, source.updateScript);
}

}  // namespace bw

// Running a camera's script value with event_object reading the camera's id, as the instance the
// camera registry keeps for camera scripts.

#include "runner/graphics/camera_registry.h"
#include "runner/graphics/view_camera.h"
#include "runner/value/memory/builtin_variable_state.h"
#include "runner/value/heap/rvalue_convert.h"
#include "runner/value/heap/rvalue_copy.h"
#include "runner/value/objects/script_calls.h"
#include "runner/value/objects/scripts.h"

namespace bw {

// Script ids start at 100000 in the function table; a smaller number is a script index.
bool ViewCamera::CallScript(const RValue& value) {
  const int32_t savedEventObject = g_gameVars.eventObject;
  g_gameVars.eventObject = id;
  RValue result;
  result.flags = 0;
  RValue_InitReal(&result, 0);
  if (value.Kind() == KIND_OBJECT) {
    // The value is copied first: the script may replace the camera's own value while it runs.
    RValue method;
    method.flags = 0;
    RValue_InitReal(&method, 0);
    RValue_Assign(&method, &value);
    Method_Invoke(CameraRegistry::ScriptInstance(), &result, &method, 0, nullptr);
    RValue_ReleaseIfRef(&method);
  } else {
    int32_t script = RValue_ToInt32(&value);
    if (script == -1) {
      g_gameVars.eventObject = savedEventObject;
      return false;
    }
    if (script < 100000) script += 100000;
    if (CInstance* self = CameraRegistry::ScriptInstance())
      Script_Run(script, self, self, 0, &result, nullptr);
  }
  RValue_ReleaseIfRef(&result);
  g_gameVars.eventObject = savedEventObject;
  return true;
}

}  // namespace bw

// path_start and path_end: the calling instance starts following a path or leaves its path.

#include "runner/instance/game_group_families.h"
#include "runner/instance/instance_motion.h"
#include "runner/base/instance.h"
#include "runner/base/path_asset.h"
#include "runner/value/entry/arg_readers.h"
#include "runner/value/objects/function_registry.h"
#include "runner/value/memory/handle_type.h"
#include "runner/value/memory/runtime_error.h"

namespace bw {
namespace {


// An empty slot or a path of length 0 makes the instance leave its path.
void F_path_start(RValue&, CInstance* self, CInstance*, int, RValue* args) {
  const int32_t path = Arg_GetHandleInRange(args, 0, kHandlePath, PathAsset_Count(), nullptr, false, false);
  const float speed = Arg_GetFloat(args, 1);
  const int32_t endAction = Arg_GetInt32(args, 2);
  const bool absolute = Arg_GetBool(args, 3);
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("path_start :: function cannot be called from outside the scope of an instance");
    return;
  }
  bw::Instance_StartPath(self, path, speed, 1, 0, !absolute, endAction);
}

void F_path_end(RValue&, CInstance* self, CInstance*, int, RValue*) {
  if (!bw::Value_IsInstanceObject(self)) {
    Runtime_ReportError("path_end :: function cannot be called from outside the scope of an instance");
    return;
  }
  bw::Instance_StartPath(self, -1, 0, 1, 0, false, 0);
}

}  // namespace
}  // namespace bw

void bw::Instance_PathMotionBuiltinsRegister() {
  Function_Add("path_start", bw::F_path_start, 4);
  Function_Add("path_end", bw::F_path_end, 0);
}

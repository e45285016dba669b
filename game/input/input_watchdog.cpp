// The watchdog that keeps the library's controller object: a time source runs it once a step, and
// it brings back an `input_controller_object` that was deactivated or destroyed, keeps it
// persistent and keeps it at its depth, so the library's per-step update never stops. The first
// creation is silent; every repair after it is reported.

#include "game/core/routine.h"
#include "runner/value/heap/vx_object.h"

namespace bw::game::input_watchdog {

constexpr int32_t kInputControllerObject = 362;
constexpr int kControllerDepth = 16001;

BW_VAR(_created);
BW_BUILTIN_VAR(persistent);
BW_BUILTIN_VAR(depth);
BW_FUNCTION(__input_controller_watchdog);
BW_FUNCTION(__input_trace);
BW_FUNCTION(__input_restart_get);
BW_FUNCTION(instance_exists);
BW_FUNCTION(instance_activate_object);
BW_FUNCTION(instance_create_depth);

BW_SCRIPT(__input_controller_watchdog) {
  const Value statics = StaticsOf(__input_controller_watchdog);
  if (statics.IsUndefined()) return;
  const Value object = kInputControllerObject;

  if (!Call(instance_exists, object).Truthy()) {
    Call(instance_activate_object, object);
    if (Call(instance_exists, object).Truthy()) {
      Call(__input_trace,
           "Warning! input_controller_object has been deactivated. Please ensure that input_controller_object is never "
           "deactivated. You may need to use instance_activate_object(input_controller_object)");
    } else {
      const bool created = statics.Raw()->obj->FindMapSlot(_created.Id()) != nullptr && Member(statics, _created).Truthy();
      if (created) {
        if (Call(__input_restart_get).Truthy()) {
          Call(__input_trace,
               "Warning! Please consider an alternative method to reset game state: avoid using \"game_restart()\"");
        } else {
          Call(__input_trace,
               "Warning! input_controller_object has been destroyed. Please ensure that input_controller_object is never "
               "destroyed");
        }
      } else {
        Member(statics, _created) = true;
      }
      Call(instance_create_depth, 0, -kControllerDepth, kControllerDepth, object);
    }
  }

  if (!Member(object, persistent).Truthy()) {
    Call(__input_trace,
         "Warning! input_controller_object has been set as non-persistent. Please ensure that input_controller_object is "
         "always persistent");
    Member(object, persistent) = true;
  }
  const Value found = Member(object, depth);
  if (found != Value(kControllerDepth)) {
    Call(__input_trace, "Warning! input_controller_object depth has been changed (expected ", kControllerDepth, ", got ",
         found, ")\nPlease ensure that input_controller_object is never manually created and depth is not manually set");
    Member(object, depth) = kControllerDepth;
  }
}

}  // namespace bw::game::input_watchdog

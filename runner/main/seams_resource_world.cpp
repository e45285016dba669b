// Stand-ins for the asset built-ins not written yet (world family). Each reports that it is
// missing rather than answering wrongly; its entry goes when the real routine arrives.
#include "runner/main/resource_builtins.h"

#include "runner/value/runtime_error.h"

namespace bw {
// No room table is consulted, so an index that does name a room is reported just like one that
// does not.
void F_room_exists(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_exists: not available in this build"); }
void F_room_get_name(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_get_name: not available in this build"); }
// No struct is built, not even an empty one, so a script cannot mistake missing fields for a room
// without content.
void F_room_get_info(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_get_info: not available in this build"); }
// The room setters leave the room data as it is. A width given here does not show up when the room
// is next started.
void F_room_set_width(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_width: not available in this build"); }
void F_room_set_height(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_height: not available in this build"); }
void F_room_set_persistent(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_persistent: not available in this build"); }
// Only the "colour" spelling is defined here, and the message uses that spelling too.
void F_room_set_background_colour(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_background_colour: not available in this build"); }
void F_room_set_viewport(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_viewport: not available in this build"); }
void F_room_get_viewport(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_get_viewport: not available in this build"); }
void F_room_set_view_enabled(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_view_enabled: not available in this build"); }
// No room is added, so room numbering is unchanged and there is no new index for room_assign or
// room_instance_add to work on.
void F_room_add(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_add: not available in this build"); }
void F_room_duplicate(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_duplicate: not available in this build"); }
void F_room_assign(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_assign: not available in this build"); }
void F_room_instance_add(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_instance_add: not available in this build"); }
void F_room_instance_clear(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_instance_clear: not available in this build"); }
// The getter and setter do not go through the Camera_ functions, so no camera is created, cloned
// or marked by calling them.
void F_room_get_camera(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_get_camera: not available in this build"); }
void F_room_set_camera(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("room_set_camera: not available in this build"); }
}  // namespace bw

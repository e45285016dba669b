// Stand-ins for the asset built-ins not written yet (sprites family). Each reports that it is
// missing rather than answering wrongly; its entry goes when the real routine arrives.
#include "runner/main/resource_builtins.h"

#include "runner/value/runtime_error.h"

namespace bw {
// The text before the colon is the function's name without its "F_" prefix: F_sprite_exists
// reports "sprite_exists". It is a plain literal, so renaming a function does not change its
// message and both need the same edit.
void F_sprite_exists(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_exists: not available in this build"); }
void F_sprite_get_name(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_name: not available in this build"); }
// A made-up 0 could end up as a divisor or a loop limit in a script, far from its cause. The
// report comes at the call itself.
void F_sprite_get_number(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_number: not available in this build"); }
// The sprite argument is not looked at, so a bad index and a good one get the same message. The
// text therefore says nothing about whether the sprite is valid.
void F_sprite_get_width(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_width: not available in this build"); }
void F_sprite_get_height(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_height: not available in this build"); }
// The offsets are read one axis at a time but set together by sprite_set_offset below. None of the
// three stores anything, so a value that is set cannot be read back.
void F_sprite_get_xoffset(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_xoffset: not available in this build"); }
void F_sprite_get_yoffset(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_yoffset: not available in this build"); }
void F_sprite_get_bbox_mode(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_bbox_mode: not available in this build"); }
// Each edge of the box has its own entry and its own message. A script that reads left, right, top
// and bottom in turn meets the report for the left edge first.
void F_sprite_get_bbox_left(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_bbox_left: not available in this build"); }
void F_sprite_get_bbox_right(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_bbox_right: not available in this build"); }
void F_sprite_get_bbox_top(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_bbox_top: not available in this build"); }
void F_sprite_get_bbox_bottom(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_bbox_bottom: not available in this build"); }
// No mask is built or replaced, so whatever collision data a sprite has is the same after the call
// as before it.
void F_sprite_collision_mask(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_collision_mask: not available in this build"); }
void F_sprite_set_cache_size(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_cache_size: not available in this build"); }
void F_sprite_set_cache_size_ext(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_cache_size_ext: not available in this build"); }
// "tpe" is spelled alike in the function name and in the message. Keep the two the same, so that a
// search for the reported text leads to this line.
void F_sprite_get_tpe(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_tpe: not available in this build"); }
void F_sprite_set_offset(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_offset: not available in this build"); }
void F_sprite_set_bbox_mode(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_bbox_mode: not available in this build"); }
// Neither this nor the mode setter above records anything, so their order does not matter here and
// the box getters see no effect from them.
void F_sprite_set_bbox(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_bbox: not available in this build"); }
void F_sprite_set_alpha_from_sprite(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_alpha_from_sprite: not available in this build"); }
// No file is opened and no sprite is made. Since no index is written to any RValue, a caller must
// not take what is in them afterwards for a new sprite.
void F_sprite_add(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_add: not available in this build"); }
void F_sprite_add_ext(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_add_ext: not available in this build"); }
// The surface is neither read nor changed, because the argument array is never touched.
void F_sprite_create_from_surface(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_create_from_surface: not available in this build"); }
void F_sprite_add_from_surface(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_add_from_surface: not available in this build"); }
void F_sprite_replace(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_replace: not available in this build"); }
// Nothing is written to disk, here or in sprite_save below, so a return from the call is no proof
// that a file exists.
void F_sprite_save_strip(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_save_strip: not available in this build"); }
// The sprite is not freed and its index stays as it was, so code that counts on the memory coming
// back gets the report instead.
void F_sprite_delete(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_delete: not available in this build"); }
void F_sprite_duplicate(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_duplicate: not available in this build"); }
void F_sprite_assign(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_assign: not available in this build"); }
// Duplicate, assign and merge differ in meaning but not in effect here: no sprite is created and
// none is altered.
void F_sprite_merge(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_merge: not available in this build"); }
void F_sprite_save(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_save: not available in this build"); }
// Loading ahead gives a script no picture or number to misread, yet it is reported like the rest.
// The body keeps no "already reported" mark, so a call in every frame makes a report in every
// frame.
void F_sprite_prefetch(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_prefetch: not available in this build"); }
void F_sprite_prefetch_multi(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_prefetch_multi: not available in this build"); }
void F_sprite_flush(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_flush: not available in this build"); }
// The multi forms do not walk their list, so one call gives one report however many sprites were
// passed, and an empty list is reported too.
void F_sprite_flush_multi(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_flush_multi: not available in this build"); }
// Speed and speed type have separate getters but no stored pair behind them, so neither can be
// made to answer without the other's data.
void F_sprite_set_speed(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_speed: not available in this build"); }
void F_sprite_get_speed_type(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_speed_type: not available in this build"); }
void F_sprite_get_speed(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_speed: not available in this build"); }
void F_sprite_get_nineslice(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_get_nineslice: not available in this build"); }
void F_sprite_set_nineslice(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_set_nineslice: not available in this build"); }
// No nine-slice object comes out of this call, so there is none to hand to sprite_set_nineslice
// above.
void F_sprite_nineslice_create(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sprite_nineslice_create: not available in this build"); }
// The sequence built-ins follow the same pattern as the sprites. No sequence is allocated, so
// destroy, get and exists below have no table to search.
void F_sequence_create(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_create: not available in this build"); }
void F_sequence_destroy(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_destroy: not available in this build"); }
void F_sequence_get(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_get: not available in this build"); }
void F_sequence_exists(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_exists: not available in this build"); }
// The keyframe, keyframe data and track calls each report on their own. A script that builds a
// sequence from parts meets the message of the first part it asks for.
void F_sequence_keyframe_new(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_keyframe_new: not available in this build"); }
void F_sequence_keyframedata_new(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_keyframedata_new: not available in this build"); }
void F_sequence_track_new(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_track_new: not available in this build"); }
void F_sequence_get_objects(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_get_objects: not available in this build"); }
// No override is kept for later use, so the call has no delayed effect on a sequence that is
// already playing.
void F_sequence_instance_override_object(RValue&, CInstance*, CInstance*, int, RValue*) { Runtime_ReportError("sequence_instance_override_object: not available in this build"); }
}  // namespace bw

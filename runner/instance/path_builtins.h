/*
 * Declares the routines through which scripts create, query, edit and delete paths. They share one
 * signature so that they can be called alike: args holds the script's arguments, with the path
 * index first where a path is named, and result takes the answer. The instances and argc are not
 * used by these routines, so args must already hold as many values as the routine reads. Path
 * state lives in the shared path table, and an edit is seen by the next query.
 */
#pragma once
// The path built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

// Only pointers to it appear below, so the full class is not needed.
class CInstance;

namespace bw {
// The queries down to the speed getter change nothing.
void F_path_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_length(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_kind(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_closed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_precision(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_number(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// The point getters take a control point number counted from 0.
void F_path_get_point_x(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_point_y(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_point_speed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// These three take a fraction along the path's length, so on a smooth path the answer need not be
// a control point.
void F_path_get_x(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_y(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_get_speed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// From here on, routines that have nothing to return leave result as it was.
void F_path_set_kind(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_set_closed(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_set_precision(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Takes no arguments.
void F_path_add(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_duplicate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_assign(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_append(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_delete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Arguments are path, x, y, speed; inserting and changing put the point number between path and x.
void F_path_add_point(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_insert_point(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_change_point(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_delete_point(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_clear_points(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_reverse(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_mirror(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_flip(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_rotate(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_rescale(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_path_shift(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw

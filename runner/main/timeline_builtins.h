/*
 * Declares the routines through which game code creates, edits and queries timelines, all with one
 * signature so that a single table can hold them. Answers go out through result, and the timeline
 * is named by an index in args[0], except when adding. None of them looks at self, other or argc.
 */
#pragma once
// The timeline built-ins of the "Resource.." registration group, which
// runner/main/resource_builtins_register.cpp registers in the order that fixes their indices.
#include "runner/value/heap/rvalue.h"

class CInstance;

namespace bw {
void F_timeline_exists(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_get_name(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_add(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
// Later timelines move down one place, so indices held for them must be lowered too.
void F_timeline_delete(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_moment_clear(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_clear(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_moment_add_script(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_size(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
void F_timeline_max_moment(RValue& result, CInstance* self, CInstance* other, int argc, RValue* args);
}  // namespace bw

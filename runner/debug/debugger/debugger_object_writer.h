#pragma once
// The IDE's view of objects: members of structs, instances and locals, the global variables, the
// instance block with the built-in variables, and the instance list of the current room.
//
// Lists are counted: a u32 count placeholder, the entries, then the real count written over the
// placeholder. A list that is not asked for is the placeholder alone (0).
//
// A variable travels by number when the IDE knows its name (the ids below
// Debug_VariableNameThreshold, set when the name table is sent), else as -1 and its name.

#include <cstdint>

class CInstance;
class VxObjectBase;

namespace bw {

class DebugReply;

// 100000 plus the variable names the IDE was sent (none yet: 100000).
extern int32_t Debug_VariableNameThreshold;

// Every member of the object's own map: s32 id, then the value. (The locals of interpreter runs.)
void Debug_WriteObjectMembers(DebugReply& reply, VxObjectBase* object, bool enabled);
// The object's members and those of its prototypes: name, then the value as a script reads it
// (an accessor gives its getter's result).
void Debug_WriteStructMembers(DebugReply& reply, VxObjectBase* object, bool enabled);
// The instance's own variables that are set: variable reference, then the value.
void Debug_WriteInstanceVariables(DebugReply& reply, CInstance* instance, bool enabled);
// The global struct's user variables that hold something the IDE can show.
void Debug_WriteGlobals(DebugReply& reply, bool enabled);
// The instance's built-in variables in their fixed order, then its own variables.
void Debug_WriteInstance(DebugReply& reply, CInstance* instance);
// u32 id and u32 object index of every instance of the current room's list.
void Debug_WriteInstanceList(DebugReply& reply, bool enabled);
// Self or other of a run: u32 instance id for an instance, else 0xFFFFFFFF and the object as a
// struct value (unset when null).
void Debug_WriteSelfOrOther(DebugReply& reply, VxObjectBase* object);


// The argument, as is.
void* Debug_ReturnFirstArgument(void* x);
}  // namespace bw

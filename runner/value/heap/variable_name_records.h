#pragma once
// String records for variable names handed out as values. A struct's names read as strings
// (the names of its members, for a copy or a walk by name) name the same few members again and
// again; each name has one constant record over a copy of its text, kept for the run and handed
// out for as long as the name tables stand, so a walk makes no record per member, and a read or
// write by that record finds the name's id by the text's address
// (Value_VariableFindReadIdOfLastingText).

#include <cstdint>

#include "runner/value/strings/shared_string.h"

namespace bw {

// The record kept for the name of id `id` (Variable_GetName's text), made the first time this
// thread asks since the name tables last changed. The caller adds a count for its value as for
// any record. Null when no record can be made.
SharedString* Value_VariableNameRecord(int32_t id);

}  // namespace bw

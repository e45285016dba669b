#pragma once
// String records for variable names handed out as values. A struct's names read as strings
// (the names of its members, for a copy or a walk by name) name the same few members again and
// again; each name keeps one constant record over a copy of its text for as long as the name
// tables stand, so a walk makes no record per member, and a read or write by that record finds
// the name's id by the text's address (Variable_FindReadIdOfLastingText).

#include <cstdint>

#include "runner/value/shared_string.h"

namespace bw {

// The record kept for the name of id `id` (Variable_GetName's text), made the first time this
// thread asks since the name tables last changed; the table keeps one count of it, and the caller
// adds a count of its own for its value. Null when no record can be made.
SharedString* Variable_NameRecord(int32_t id);

}  // namespace bw

#pragma once
// String records for the program's own literal texts. Compiled routines name members, keys and
// messages by literal texts, and make a string value of one on every call; a literal never
// changes and lives for the run, so one constant record over it serves every call: no copy of the
// text and no record made and freed per call.

#include "runner/value/strings/shared_string.h"

namespace bw {

// The record kept for `text` when it lies in the program's read-only image (a literal), made the
// first time this thread asks and kept for the run (its counts no longer change); null for any
// other text, which the caller copies as before. The caller adds a count for its value as for
// any record.
SharedString* Value_LiteralStringsFind(const char* text);

}  // namespace bw

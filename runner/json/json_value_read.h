#pragma once
// JSON text read straight into script values, without building a json-c tree first.
//
// It reads plain standard JSON only: whitespace of spaces, tabs and line ends; lower-case
// literals; numbers with no leading zero and no more than eighteen integer digits; strings with
// no control character, no escaped NUL and no lone surrogate; objects without a repeated key;
// nesting up to 30 deep; nothing after the value. Whatever else the text holds (a fault, a
// lenient form json-c takes, a top-level null) makes it give up, and the caller reads the text
// the general way, which makes the same values of what both read and words every error.

#include <cstddef>
#include <string>

#include "runner/value/heap/rvalue.h"

namespace bw {

// The text's value in *out (overwritten without release), with the marker strings decoded when
// `markers`; false, *out undefined, when the text must be read the general way.
bool Json_ValueReadPlain(const char* text, size_t length, bool markers, RValue* out);

// A value as text, kind by kind (exact bits of numbers, string bytes, members by name), so that
// two reads of the same JSON can be compared.
std::string Json_ValueReadDescribe(const RValue& value);

}  // namespace bw
